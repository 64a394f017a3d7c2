/*
 * Keeps a skeleton and its animation state on the same data asset and turns tracks into bone
 * transforms. Update only advances the tracks; Pose then applies them to the skeleton and computes
 * world transforms from the result, in that order. Without data there is no skeleton, and both do
 * nothing.
 */
#include "engine/anim/skeleton_player.h"

namespace ng::anim {

SkeletonPlayer::SkeletonPlayer() : state_(nullptr) {}

SkeletonPlayer::~SkeletonPlayer() = default;

void SkeletonPlayer::SetData(SkeletonDataPtr data) {
    state_.SetData(data);
    // The old skeleton lives until this call returns, so that its placement and colour can be
    // copied; with null data it is simply dropped.
    std::unique_ptr<Skeleton> old = std::move(skeleton_);
    data_ = std::move(data);
    if (!data_) return;
    skeleton_ = std::make_unique<Skeleton>(data_);
    if (old) {
        skeleton_->x = old->x;
        skeleton_->y = old->y;
        skeleton_->scaleX = old->scaleX;
        skeleton_->scaleY = old->scaleY;
        skeleton_->color = old->color;
    }
    skeleton_->SetSkin(data_->defaultSkin());
    skeleton_->SetToSetupPose();
    skeleton_->UpdateWorldTransform();
}

void SkeletonPlayer::Update(float delta) {
    if (skeleton_) state_.Update(delta);
}

void SkeletonPlayer::Pose() {
    if (!skeleton_) return;
    state_.Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

void SkeletonPlayer::Pose(const BoneMask& mask) {
    if (!skeleton_) return;
    state_.Apply(*skeleton_, mask);
    skeleton_->UpdateWorldTransform(mask);
}

bool SkeletonPlayer::HasAnimation(const std::string& name) const {
    return data_ && data_->FindAnimation(name) != nullptr;
}

float SkeletonPlayer::GetDuration(const std::string& name) const {
    const Animation* a = data_ ? data_->FindAnimation(name) : nullptr;
    return a ? a->duration : 0.0f;
}

}  // namespace ng::anim
