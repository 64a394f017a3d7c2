/*
 * Keeps a queue of world-space quad copies, each with its own age, taken from the SkeletonRenderer
 * on the same object. The late step ages the queue, drops what has expired and may add one copy at
 * the back; drawing and bounds only read it. Enabling and disabling both empty it.
 */
#include "engine/anim/skeleton_afterimage.h"

#include "engine/anim/skeleton_renderer.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace ng::anim {

void SkeletonAfterimage::OnEnable() {
    images_.clear();
    // The first copy is taken on the first late step.
    sinceLast_ = interval;
}

void SkeletonAfterimage::OnDisable() {
    images_.clear();
}

void SkeletonAfterimage::OnLateUpdate() {
    const Time& t = engine().time();
    float dt = useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime;
    for (Image& im : images_) im.age += dt;
    while (!images_.empty() && images_.front().age >= lifetime) images_.pop_front();
    sinceLast_ += dt;
    if (sinceLast_ < interval) return;
    // Cleared before the renderer checks, so a hidden figure is tried again a full interval later.
    // One step adds at most one copy, however long it was.
    sinceLast_ = 0;
    auto* r = GetComponent<SkeletonRenderer>();
    if (!r || !r->valid() || !r->showSkeleton) return;
    r->EnsurePosed();
    Image im;
    r->CollectWorldQuads(im.quads);
    if (im.quads.empty()) return;
    images_.push_back(std::move(im));
    while (static_cast<int>(images_.size()) > std::max(0, maxImages)) images_.pop_front();
}

void SkeletonAfterimage::Draw(render::RenderContext& ctx) const {
    if (images_.empty()) return;
    Affine2 toScreen = WorldToScreenOf(ctx.camera);
    for (const Image& im : images_) {
        // At lifetime 0.25 a copy aged 0.1 keeps 0.6 of the tint's alpha.
        float fade = lifetime > 0 ? math::Clamp01(1 - im.age / lifetime) : 0.0f;
        Color c = color;
        c.a *= fade;
        if (c.a <= 0.002f) continue;
        DrawQuads(ctx.graphics, ctx.textures, im.quads, toScreen, c);
    }
}

bool SkeletonAfterimage::GetBounds(render::Bounds2& out) const {
    out = render::Bounds2::Empty();
    for (const Image& im : images_)
        for (const SkeletonQuad& q : im.quads)
            for (Vec2 p : q.corners) out.Encapsulate(p);
    return !out.IsEmpty();
}

}  // namespace ng::anim
