/*
 * Drives one SkeletonPlayer for a world object and makes poses lazily, by frame number.
 * posedFrame_ marks the full pose and partialFrame_ the pose of the followed bones; both are
 * compared with the engine's frameCount, and ~0 means not posed. Queries pose only when this
 * frame's pose is lacking, while Draw, DrawSilhouette and UpdateNow always pose again. Aim targets
 * are read just before the tracks are applied, and the bounds are kept until the next full pose.
 */
#include "engine/anim/skeleton_renderer.h"

#include "engine/anim/skeleton_afterimage.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace ng::anim {

void SkeletonRenderer::SetSkeletonData(SkeletonDataPtr data) {
    player_.SetData(std::move(data));
    posedFrame_ = ~0ull;
    Pose();
}

void SkeletonRenderer::UpdateNow(float delta) {
    player_.Update(delta * timeScale);
    Pose();
}

void SkeletonRenderer::EnsurePosed() {
    if (posedFrame_ != engine().time().frameCount) Pose();
}

void SkeletonRenderer::EnsureBonePosed(int bone) {
    const uint64_t frame = engine().time().frameCount;
    Skeleton* s = skeleton();
    if (posedFrame_ == frame || !s) return;
    // Bone indexes belong to one data asset, so the followed list and its mask start again when
    // the data changes.
    if (maskFor_ != &s->data()) {
        maskFor_ = &s->data();
        followed_.clear();
        mask_ = {};
        partialFrame_ = ~0ull;
    }
    if (bone < 0 || static_cast<size_t>(bone) >= s->bones().size()) return;
    // The mask may already hold the bone because a followed bone hangs on it; then nothing is
    // rebuilt.
    if (!mask_.Has(bone)) {
        followed_.push_back(bone);
        s->BuildMask(followed_, mask_);
        // A partial pose made earlier this frame lacks the new bone. If bone 5 was posed in frame
        // 100 and bone 9 is asked for in the same frame, the reset makes the pose run again with
        // both.
        partialFrame_ = ~0ull;
    }
    if (partialFrame_ == frame) return;
    partialFrame_ = frame;
    ReadAimTargets(*s);
    player_.Pose(mask_);
}

// Keeps at most one binding per constraint. A target replaces the bound one, and null removes the
// binding and clears the skeleton's own target too. Erasing invalidates the iterator, hence the
// return straight after it.
void SkeletonRenderer::SetAimTarget(const std::string& constraint, GameObject* target) {
    for (auto it = aimTargets_.begin(); it != aimTargets_.end(); ++it) {
        if (it->constraint != constraint) continue;
        if (target) {
            it->target = Handle<GameObject>(target);
            return;
        }
        aimTargets_.erase(it);
        if (Skeleton* s = skeleton()) s->ClearAimTarget(constraint);
        return;
    }
    if (target) aimTargets_.push_back({constraint, Handle<GameObject>(target)});
}

Affine2 SkeletonRenderer::SkeletonToWorld() const {
    return transform().LocalToWorld();
}

void SkeletonRenderer::ReadAimTargets(Skeleton& s) {
    if (aimTargets_.empty()) return;
    Affine2 toLocal = SkeletonToWorld().Inverse();
    for (const AimBinding& b : aimTargets_) {
        // Constraints work in skeleton space, so the world position goes through the inverse
        // transform: with the figure merely moved to x = 10, a target at x = 13 is handed over as
        // 3. When the handle yields no object the aim is cleared, but the binding stays and is
        // tried again at the next pose.
        if (GameObject* o = b.target.Get())
            s.SetAimTarget(b.constraint, toLocal.Apply(o->transform().position().xy()));
        else
            s.ClearAimTarget(b.constraint);
    }
}

void SkeletonRenderer::Pose() {
    posedFrame_ = engine().time().frameCount;
    Skeleton* s = skeleton();
    boundsStale_ = true;
    if (!s) return;
    ReadAimTargets(*s);
    player_.Pose();
}

const render::Bounds2& SkeletonRenderer::PosedBounds() const {
    // Posed when first asked for: a const query of a lazily made value.
    const_cast<SkeletonRenderer*>(this)->EnsurePosed();
    if (!boundsStale_) return bounds_;
    // Worked out when asked (culling, visibility listeners): a headless night never asks.
    boundsStale_ = false;
    bounds_ = render::Bounds2::Empty();
    Vec2 lo, hi;
    if (const Skeleton* s = skeleton(); s && s->GetBounds(lo, hi)) {
        Affine2 xf = SkeletonToWorld();
        // All four corners are needed, since a rotated transform can make any of them the
        // outermost: a unit square turned by 45 degrees spans about 1.41 each way.
        for (Vec2 p : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}}) bounds_.Encapsulate(xf.Apply(p));
    }
    return bounds_;
}

bool SkeletonRenderer::GetBoneWorld(const std::string& bone, Vec2& position, float& rotation) const {
    const SkeletonDataPtr& data = skeletonData();
    return data && GetBoneWorld(data->FindBone(bone), position, rotation);
}

const Bone* SkeletonRenderer::BoneAt(int bone) const {
    const Skeleton* s = skeleton();
    if (!s || bone < 0 || static_cast<size_t>(bone) >= s->bones().size()) return nullptr;
    // This frame's partial pose is enough if it covers the bone; otherwise the whole skeleton is
    // posed.
    if (!(partialFrame_ == engine().time().frameCount && mask_.Has(bone)))
        const_cast<SkeletonRenderer*>(this)->EnsurePosed();
    return &s->bones()[static_cast<size_t>(bone)];
}

bool SkeletonRenderer::GetBoneWorld(int bone, Vec2& position, float& rotation) const {
    const Bone* b = BoneAt(bone);
    if (!b) return false;
    Affine2 xf = SkeletonToWorld();
    position = xf.Apply(b->worldPosition());
    // The bone's x axis is taken through the object's transform as a direction, so the angle
    // includes the object's rotation and mirroring but not its position.
    Vec2 axis = xf.ApplyVector({b->world.a, b->world.c});
    rotation = math::AngleDeg(axis);
    return true;
}

bool SkeletonRenderer::GetBoneWorldPosition(int bone, Vec2& position) const {
    const Bone* b = BoneAt(bone);
    if (!b) return false;
    position = SkeletonToWorld().Apply(b->worldPosition());
    return true;
}

void SkeletonRenderer::CollectWorldQuads(std::vector<SkeletonQuad>& out) const {
    const_cast<SkeletonRenderer*>(this)->EnsurePosed();
    if (const Skeleton* s = skeleton()) CollectQuads(*s, SkeletonToWorld(), color, out);
}

bool SkeletonRenderer::GetWorldBounds(render::Bounds2& out) const {
    out = render::Bounds2::Empty();
    // A hidden or fully transparent figure adds no box and is not posed for it, yet its trail can
    // still give the object bounds.
    if (showSkeleton && color.a > 0 && skeleton() && skeleton()->color.a > 0) out = PosedBounds();
    render::Bounds2 trail;
    if (auto* a = GetComponent<SkeletonAfterimage>(); a && a->enabled() && a->GetBounds(trail))
        out.Encapsulate(trail);
    return !out.IsEmpty();
}

void SkeletonRenderer::Draw(render::RenderContext& ctx) {
    if (auto* a = GetComponent<SkeletonAfterimage>(); a && a->enabled()) a->Draw(ctx);
    Skeleton* s = skeleton();
    if (!s || !showSkeleton) return;
    Pose();
    DrawSkeleton(ctx.graphics, ctx.textures, *s, WorldToScreenOf(ctx.camera) * SkeletonToWorld(), color);
}

bool SkeletonRenderer::DrawSilhouette(render::Graphics& g, render::TextureCache& textures,
                                      const render::Camera& camera, float mapScale, Color colour) {
    Skeleton* s = skeleton();
    if (!s || !showSkeleton) return true;
    Pose();
    // The list is a member so that its storage is reused from call to call.
    silhouetteQuads_.clear();
    CollectQuads(*s, SkeletonToWorld(), color, silhouetteQuads_);
    DrawSilhouetteQuads(g, textures, silhouetteQuads_, WorldToScreenOf(camera), mapScale, colour);
    return true;
}

void SkeletonRenderer::OnUpdate() {
    if (!valid()) return;
    const Time& t = engine().time();
    player_.Update((useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime) * timeScale);
}

}  // namespace ng::anim
