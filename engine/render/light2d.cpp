#include "engine/render/light2d.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace ng::render {

float Light2D::Falloff(float distance) const {
    float inner = std::max(0.0f, innerRadius), outer = std::max(outerRadius, inner);
    if (distance <= inner) return 1.0f;
    if (distance >= outer) return 0.0f;
    float t = (distance - inner) / (outer - inner);
    float s = 1.0f - t;
    // Smooth at both ends: no ring at the inner radius, no edge at the outer one.
    return s * s * (3.0f - 2.0f * s);
}

Bounds2 Light2D::WorldBounds() const {
    float r = std::max(outerRadius, innerRadius);
    return Bounds2::FromCenterSize(position(), {2 * r, 2 * r});
}

void Light2D::OnEnable() {
    if (auto* rs = engine().GetSystem<RenderSystem>()) rs->RegisterLight(this);
}

void Light2D::OnDisable() {
    if (auto* rs = engine().GetSystem<RenderSystem>()) rs->UnregisterLight(this);
}

}  // namespace ng::render
