/*
 * Keeps a polygon in local space and derives its world points and box on demand: setters only mark
 * the shape dirty, and both world getters go through Refresh, which recalculates when the shape or
 * the transform has changed.
 */
#include "engine/render/shadow_caster2d.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"

namespace ng::render {

void ShadowCaster2D::SetShape(std::vector<Vec2> localPoints) {
    // Too few points leave an empty shape, so Refresh yields no world points and an empty box.
    if (localPoints.size() < 2) {
        log::Warning("ShadowCaster2D on " + gameObject().name() + ": a shape needs at least 2 points");
        localPoints.clear();
    }
    shape_ = std::move(localPoints);
    dirty_ = true;
}

void ShadowCaster2D::SetBox(Vec2 size, Vec2 offset) {
    // Size {2, 1} without an offset gives the corners (-1, -0.5), (1, -0.5), (1, 0.5), (-1, 0.5).
    Vec2 h = size * 0.5f;
    SetShape({offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y},
              offset + Vec2{-h.x, h.y}});
}

void ShadowCaster2D::Refresh() const {
    Affine2 xf = transform().LocalToWorld();
    bool same = xf.a == cachedXf_.a && xf.b == cachedXf_.b && xf.c == cachedXf_.c && xf.d == cachedXf_.d &&
                xf.tx == cachedXf_.tx && xf.ty == cachedXf_.ty;
    if (same && !dirty_) return;
    cachedXf_ = xf;
    dirty_ = false;
    world_.resize(shape_.size());
    bounds_ = Bounds2::Empty();
    for (size_t i = 0; i < shape_.size(); ++i) {
        world_[i] = xf.Apply(shape_[i]);
        bounds_.Encapsulate(world_[i]);
    }
}

// The reference is to the cached vector, which a later Refresh overwrites in place.
const std::vector<Vec2>& ShadowCaster2D::WorldShape() const {
    Refresh();
    return world_;
}

Bounds2 ShadowCaster2D::WorldBounds() const {
    Refresh();
    return bounds_;
}

void ShadowCaster2D::OnEnable() {
    if (auto* rs = engine().GetSystem<RenderSystem>()) rs->RegisterCaster(this);
}

void ShadowCaster2D::OnDisable() {
    if (auto* rs = engine().GetSystem<RenderSystem>()) rs->UnregisterCaster(this);
}

}  // namespace ng::render
