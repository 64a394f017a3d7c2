#include "engine/anim/bone_follower.h"

#include "engine/anim/skeleton_renderer.h"

namespace ng::anim {

void BoneFollower::SetTarget(SkeletonRenderer* skeleton, std::string bone) {
    skeleton_ = Handle<SkeletonRenderer>(skeleton);
    bone_ = std::move(bone);
}

bool BoneFollower::Follow() {
    SkeletonRenderer* r = skeleton_.Get();
    if (!r || !r->valid()) return false;
    r->EnsurePosed();
    Vec2 p;
    float rot = 0;
    if (!r->GetBoneWorld(bone_, p, rot)) return false;
    Transform& t = transform();
    t.SetPosition({p, t.position().z});
    if (followRotation) t.SetRotation(rot);
    return true;
}

}  // namespace ng::anim
