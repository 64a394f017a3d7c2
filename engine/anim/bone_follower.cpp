/*
 * Copies a bone's world position, and its rotation if asked, to the object's transform, caching
 * the bone index per skeleton data.
 */
#include "engine/anim/bone_follower.h"

#include "engine/anim/skeleton_renderer.h"

namespace ng::anim {

void BoneFollower::SetTarget(SkeletonRenderer* skeleton, std::string bone) {
    skeleton_ = Handle<SkeletonRenderer>(skeleton);
    bone_ = std::move(bone);
    // Forces a new lookup even when the new target shares the old one's data, since the bone name
    // may differ.
    resolvedFor_.reset();
}

bool BoneFollower::Follow() {
    SkeletonRenderer* r = skeleton_.Get();
    if (!r || !r->valid()) return false;
    // The bone's index is looked up once per skeleton data, not by name every frame.
    if (r->skeletonData() != resolvedFor_) {
        resolvedFor_ = r->skeletonData();
        boneIndex_ = resolvedFor_ ? resolvedFor_->FindBone(bone_) : -1;
    }
    r->EnsureBonePosed(boneIndex_);
    Vec2 p;
    float rot = 0;
    if (followRotation ? !r->GetBoneWorld(boneIndex_, p, rot) : !r->GetBoneWorldPosition(boneIndex_, p))
        return false;
    Transform& t = transform();
    // The bone supplies only x and y; the object keeps its own depth.
    t.SetPosition({p, t.position().z});
    if (followRotation) t.SetRotation(rot);
    return true;
}

}  // namespace ng::anim
