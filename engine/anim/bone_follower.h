#pragma once
// BoneFollower: keeps its object on a bone of a SkeletonRenderer (a hand that ropes start from, a
// monster's catch point, a ray origin), at the late step and after the skeleton is posed. Children
// of the object ride along. The follower holds the renderer weakly; when it is gone the object stays
// where it was.
#include <string>

#include "engine/anim/skeleton_data.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace ng::anim {

class SkeletonRenderer;

class BoneFollower : public Component {
  public:
    void SetTarget(SkeletonRenderer* skeleton, std::string bone);
    const std::string& boneName() const { return bone_; }
    bool followRotation = false;

    // Moves the object onto the bone now; false when the skeleton or the bone is missing.
    bool Follow();
    void OnLateUpdate() override { Follow(); }

  private:
    Handle<SkeletonRenderer> skeleton_;
    std::string bone_;
    SkeletonDataPtr resolvedFor_;  // the data boneIndex_ was looked up in
    int boneIndex_ = -1;
};

}  // namespace ng::anim
