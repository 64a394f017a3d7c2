#pragma once
// SkeletonData: the immutable description of one skeleton, loaded from content/skeletons/<name>.json
// (see skeleton_json.h and docs/content-formats.md "Skeletons"): bones with a setup pose, slots in draw
// order, skins of attachments, aim constraints, named events and animations.
//
// Ownership: a SkeletonData is shared (SkeletonDataPtr) by every skeleton made from it and never
// changes after loading, so any number of skeletons may use one at once. Skins are shared the same
// way; a mixed skin (Skin::AddSkin) is a new object owned by whoever made it.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/math.h"

namespace ng::anim {

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // index into SkeletonData::bones, always lower than index; -1 for the root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local setup pose, degrees CCW
};

// A picture placed on a bone: art (an art name under content/art), its size in skeleton units,
// the pivot (0..1 across the picture from its bottom-left) placed at (x, y) in bone space, turned by
// rotation degrees.
struct Attachment {
    std::string name;
    std::string art;
    float width = 0, height = 0;
    float pivotX = 0.5f, pivotY = 0.5f;
    float x = 0, y = 0, rotation = 0;
    Color color = Color::White();
};
using AttachmentPtr = std::shared_ptr<const Attachment>;

struct SlotData {
    std::string name;
    int index = 0;  // draw order: lower first
    int bone = 0;
    std::string attachment;  // setup attachment name; empty: nothing shown
    Color color = Color::White();
};

// Attachments by slot and attachment name. Mixing copies attachments in: later skins override
// earlier ones where they share a slot and attachment name.
class Skin {
  public:
    explicit Skin(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    void SetAttachment(int slot, const std::string& name, AttachmentPtr attachment);
    // Null when the skin has nothing for that slot and name.
    const Attachment* GetAttachment(int slot, const std::string& name) const;
    // Copies every attachment of other into this skin, replacing those with the same key.
    void AddSkin(const Skin& other);
    size_t attachmentCount() const;
    // Whether the skin has any attachment on the slot.
    bool HasSlot(int slot) const;

    struct Entry {
        std::string name;
        AttachmentPtr attachment;
    };
    const std::vector<std::vector<Entry>>& entries() const { return slots_; }

  private:
    std::string name_;
    std::vector<std::vector<Entry>> slots_;  // by slot index
};
using SkinPtr = std::shared_ptr<const Skin>;

// Turns one bone (or two: upper and lower, with tip marking the end of the lower one) so that its
// axis reaches towards a target: the target bone's position, or a point set by the game
// (Skeleton::SetAimTarget). mix 0 leaves the animated pose, 1 aims fully.
struct AimConstraintData {
    std::string name;
    std::vector<int> bones;  // one or two bone indices, parent first
    int tip = -1;            // two bones: a child bone of the lower one at its far end
    int target = -1;         // bone whose position is the default target
    float mix = 1;
    float axis = 0;  // one bone: the local direction (degrees) that points at the target
    bool bendPositive = true;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class SkeletonData {
  public:
    std::string name;
    float height = 1;      // figure height in units, for fitting it into a UI rectangle
    float defaultMix = 0;  // cross-fade seconds between animations without a listed mix
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::shared_ptr<Skin>> skins;  // "default" first when present
    std::vector<AimConstraintData> aims;
    std::vector<EventData> events;
    std::vector<Animation> animations;

    int FindBone(const std::string& name) const;
    int FindSlot(const std::string& name) const;
    int FindAim(const std::string& name) const;
    const EventData* FindEvent(const std::string& name) const;
    // Null when the data has no animation or skin of that name.
    const Animation* FindAnimation(const std::string& name) const;
    SkinPtr FindSkin(const std::string& name) const;
    // The skin named "default", or null.
    SkinPtr defaultSkin() const { return defaultSkin_; }

    float GetMix(const std::string& from, const std::string& to) const;
    void SetMix(const std::string& from, const std::string& to, float seconds);

    // Builds the name indices; the loader calls it once everything is in place.
    void Finish();

  private:
    std::unordered_map<std::string, int> boneIndex_, slotIndex_, animationIndex_, skinIndex_;
    std::unordered_map<std::string, float> mixes_;  // "from\nto"
    SkinPtr defaultSkin_;
};
using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

}  // namespace ng::anim
