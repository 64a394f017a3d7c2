#pragma once
// Skeleton: one posable instance of a SkeletonData: bones with a local pose and a world transform,
// slots showing attachments of the current skin, aim constraints, and the skeleton's own position,
// scale (x scale -1 mirrors) and colour.
//
// "Skeleton space" is the space of the object that draws it: the root bone sits at (x, y) scaled by
// (scaleX, scaleY). Attachments are found in the current skin first, then in the data's "default"
// skin. The data is shared and must outlive nothing: the skeleton holds a reference to it.
// Not thread-safe; main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/core/transform.h"

namespace ng::anim {

struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local pose
    Affine2 world;                                             // bone to skeleton space

    void SetToSetupPose();
    Vec2 worldPosition() const { return {world.tx, world.ty}; }
    // Direction of the bone's local +x axis, degrees CCW.
    float worldRotation() const;
};

class Slot {
  public:
    const SlotData* data = nullptr;
    Color color;
    const std::string& attachmentName() const { return attachmentName_; }
    // Null while nothing is shown (no name, or no attachment of that name in the skins).
    const Attachment* attachment() const { return attachment_; }

  private:
    friend class Skeleton;
    std::string attachmentName_;
    const Attachment* attachment_ = nullptr;
};

// The part of a skeleton that a partial pose keeps exact: some bones, every bone they hang from, and
// every aim constraint (with its bones, tip and target) that can turn one of them. Made by
// Skeleton::BuildMask; the other bones and every slot are left as they were.
struct BoneMask {
    std::vector<uint8_t> bones;  // per bone: posed
    std::vector<uint8_t> aims;   // per aim constraint: applied
    bool Has(int bone) const {
        return bone >= 0 && static_cast<size_t>(bone) < bones.size() && bones[static_cast<size_t>(bone)];
    }
};

struct AimConstraint {
    const AimConstraintData* data = nullptr;
    float mix = 0;
    bool hasTargetPoint = false;
    Vec2 targetPoint;  // skeleton space
};

class Skeleton {
  public:
    explicit Skeleton(SkeletonDataPtr data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *data_; }
    const SkeletonDataPtr& dataPtr() const { return data_; }

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    // In draw order.
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    std::vector<AimConstraint>& aims() { return aims_; }
    const std::vector<AimConstraint>& aims() const { return aims_; }
    Bone* FindBone(const std::string& name);
    const Bone* FindBone(const std::string& name) const;
    Slot* FindSlot(const std::string& name);
    AimConstraint* FindAim(const std::string& name);

    // --- skins ---
    // The skin to dress in (null: the default skin alone). Slots keep their attachment names and
    // show the new skin's attachments for them.
    void SetSkin(SkinPtr skin);
    // A skin of the data by name; false (skin unchanged) when there is none.
    bool SetSkin(const std::string& name);
    const SkinPtr& skin() const { return skin_; }
    const Attachment* GetAttachment(int slot, const std::string& name) const;
    // Shows the named attachment on the slot (empty name: nothing). An AnimationState rebuilds the
    // pose from the setup pose at every Apply, so on an animated skeleton this lasts until the next
    // pose: show things from code with a skin (or an animation) instead.
    void SetAttachment(Slot& slot, const std::string& name);
    bool SetAttachment(const std::string& slotName, const std::string& name);

    // --- pose ---
    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    // World transforms of every bone, then the aim constraints.
    void UpdateWorldTransform();
    // The mask that keeps `bones` (indices into bones()) exact; indices out of range are skipped.
    void BuildMask(const std::vector<int>& bones, BoneMask& out) const;
    // The setup pose of the mask's bones and of every constraint's mix; slots are left alone.
    void SetBonesToSetupPose(const BoneMask& mask);
    // World transforms and constraints of the mask only: the same values a full update gives them.
    void UpdateWorldTransform(const BoneMask& mask);
    // Aim at a point in skeleton space instead of the constraint's target bone.
    bool SetAimTarget(const std::string& constraint, Vec2 point);
    void ClearAimTarget(const std::string& constraint);

    float x = 0, y = 0, scaleX = 1, scaleY = 1;
    Color color = Color::White();

    // The four corners of an attachment on a bone, in skeleton space (bottom-left, bottom-right,
    // top-right, top-left of the picture).
    static void AttachmentCorners(const Bone& bone, const Attachment& attachment, Vec2 out[4]);
    // Box around every shown attachment, in skeleton space; false when nothing is shown.
    bool GetBounds(Vec2& min, Vec2& max) const;

  private:
    Affine2 RootParent() const;
    const Affine2& ParentWorld(const Bone& bone, const Affine2& root) const;
    void ComputeWorld(const Affine2& root, const BoneMask* mask = nullptr);
    void ApplyAim(AimConstraint& aim, const Affine2& root);

    SkeletonDataPtr data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<AimConstraint> aims_;
    SkinPtr skin_;
    // Per slot: the shown attachment's offset matrix, worked out again only when the offset
    // changes (bounds are asked every frame; a sine and cosine per attachment add up).
    struct AttachmentOffset {
        float x = 0, y = 0, rotation = 0;
        Affine2 matrix;
    };
    mutable std::vector<AttachmentOffset> offsets_;
};

}  // namespace ng::anim
