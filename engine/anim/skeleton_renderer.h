#pragma once
// SkeletonRenderer: a skeleton-animated figure in the world (a world renderer like SpriteRenderer:
// sorted and culled by the RenderSystem). Skeleton units are world units; the skeleton is drawn
// through its object's transform.
//
// Each frame: OnUpdate advances the animation state by the frame's game time (real time with
// useUnscaledTime) times timeScale, which is when events and completion calls arrive. The pose is
// made from that state when something first needs it after the update: culling and drawing, bounds,
// quads and bone queries pose the whole skeleton, a bone follower only the bones it follows (so a
// figure nobody looks at, a headless one or one off screen, costs its followed bones). Draw poses
// again, so changes made after the late step still show. Aim targets bound to objects are read at
// every pose. skeleton() gives the last pose as it stands.
//
// showSkeleton false hides the figure but keeps it animating (a disabled component does neither).
// A SkeletonAfterimage on the same object draws its trail behind the figure.
// The component owns its SkeletonPlayer; skeleton() and state() pointers stay valid until the next
// SetSkeletonData.
#include <string>
#include <vector>

#include "engine/anim/skeleton_draw.h"
#include "engine/anim/skeleton_player.h"
#include "engine/core/handle.h"
#include "engine/render/renderer.h"

namespace ng::anim {

class SkeletonRenderer final : public render::Renderer {
  public:
    // Makes the skeleton from the data (null: no skeleton). Tracks are cleared; listeners stay.
    void SetSkeletonData(SkeletonDataPtr data);
    const SkeletonDataPtr& skeletonData() const { return player_.data(); }
    // The skeleton exists (has data).
    bool valid() const { return player_.valid(); }
    Skeleton* skeleton() { return player_.skeleton(); }
    const Skeleton* skeleton() const { return player_.skeleton(); }
    AnimationState& state() { return player_.state(); }
    SkeletonPlayer& player() { return player_; }

    float timeScale = 1;
    bool useUnscaledTime = false;
    bool showSkeleton = true;
    Color color = Color::White();  // multiplies the skeleton's own colour

    // Advances by delta seconds and poses at once ("update by 0" shows a change this frame).
    void UpdateNow(float delta);
    // Poses now unless already posed this frame.
    void EnsurePosed();
    // Makes this frame's pose of one bone (an index of the data) exact, posing no more than the
    // bones followed so far and what they hang on; the bone is followed from now on.
    void EnsureBonePosed(int bone);

    // The constraint aims at the object's world position, read at every pose; null clears it.
    void SetAimTarget(const std::string& constraint, GameObject* target);
    void ClearAimTarget(const std::string& constraint) { SetAimTarget(constraint, nullptr); }

    // Skeleton space to world.
    Affine2 SkeletonToWorld() const;
    // World position and rotation (degrees) of a bone; false when there is no such bone.
    bool GetBoneWorld(const std::string& bone, Vec2& position, float& rotation) const;
    // The same by the bone's index in the skeleton's data (SkeletonData::FindBone); false when
    // out of range.
    bool GetBoneWorld(int bone, Vec2& position, float& rotation) const;
    // Only the position (no angle to work out).
    bool GetBoneWorldPosition(int bone, Vec2& position) const;
    // The shown attachments in world space, in draw order.
    void CollectWorldQuads(std::vector<SkeletonQuad>& out) const;

    bool GetWorldBounds(render::Bounds2& out) const override;
    void Draw(render::RenderContext& ctx) override;
    bool DrawSilhouette(render::Graphics& g, render::TextureCache& textures, const render::Camera& camera,
                        float mapScale, Color colour) override;
    void OnUpdate() override;

  private:
    void Pose();
    void ReadAimTargets(Skeleton& s);
    // The last pose's box in world space.
    const render::Bounds2& PosedBounds() const;
    // The bone at an index of the skeleton's data; null when there is none.
    const Bone* BoneAt(int bone) const;

    SkeletonPlayer player_;
    struct AimBinding {
        std::string constraint;
        Handle<GameObject> target;
    };
    std::vector<AimBinding> aimTargets_;
    uint64_t posedFrame_ = ~0ull;    // the whole skeleton
    uint64_t partialFrame_ = ~0ull;  // the followed bones only
    std::vector<int> followed_;
    BoneMask mask_;
    const SkeletonData* maskFor_ = nullptr;
    mutable render::Bounds2 bounds_ = render::Bounds2::Empty();
    mutable bool boundsStale_ = true;
    std::vector<SkeletonQuad> silhouetteQuads_;
};

}  // namespace ng::anim
