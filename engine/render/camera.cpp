/*
 * Converts between world, screen and viewport coordinates for an orthographic view. The
 * conversions all start from position() and orthographicSize: the screen ones scale by
 * pixelsPerUnit() about the middle of pixelRect(), the viewport ones work with the view's extent
 * in world units. The component is registered with the RenderSystem while it is enabled.
 */
#include "engine/render/camera.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace ng::render {

void Camera::SetScreenSize(int width, int height) {
    // A size of 0 becomes 1, so a full-screen viewport keeps a height and pixelsPerUnit(), a
    // divisor in ScreenToWorld, stays above 0.
    screenW_ = std::max(1, width);
    screenH_ = std::max(1, height);
}

RectF Camera::pixelRect() const {
    float w = viewportRect.w * screenW_, h = viewportRect.h * screenH_;
    float x = viewportRect.x * screenW_;
    // Moves the origin from bottom-left to top-left: with y 0.5 and h 0.5 on a 720 pixel high
    // screen, (1 - 0.5 - 0.5) * 720 = 0, the top half.
    float y = (1.0f - viewportRect.y - viewportRect.h) * screenH_;
    return {x, y, w, h};
}

float Camera::aspect() const {
    RectF r = pixelRect();
    return r.h > 0 ? r.w / r.h : 1.0f;
}

// Size 5 on 720 pixels of height gives 720 / 10 = 72. The floor on the size avoids a division by
// zero.
float Camera::pixelsPerUnit() const {
    float size = std::max(orthographicSize, 1e-4f);
    return pixelRect().h / (2.0f * size);
}

// A set override replaces the transform for the conversions and ViewBounds() alike.
Vec2 Camera::position() const {
    return positionOverride_ ? *positionOverride_ : transform().position().xy();
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
    RectF r = pixelRect();
    float ppu = pixelsPerUnit();
    Vec2 c = position();
    return {r.x + r.w * 0.5f + (world.x - c.x) * ppu, r.y + r.h * 0.5f - (world.y - c.y) * ppu};
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
    RectF r = pixelRect();
    float ppu = pixelsPerUnit();
    Vec2 c = position();
    return {c.x + (screen.x - (r.x + r.w * 0.5f)) / ppu, c.y - (screen.y - (r.y + r.h * 0.5f)) / ppu, 0};
}

Vec2 Camera::WorldToViewport(Vec3 world) const {
    Vec2 c = position();
    float halfH = std::max(orthographicSize, 1e-4f), halfW = halfH * aspect();
    return {0.5f + (world.x - c.x) / (2 * halfW), 0.5f + (world.y - c.y) / (2 * halfH)};
}

Vec3 Camera::ViewportToWorld(Vec2 v) const {
    Vec2 c = position();
    float halfH = std::max(orthographicSize, 1e-4f), halfW = halfH * aspect();
    return {c.x + (v.x - 0.5f) * 2 * halfW, c.y + (v.y - 0.5f) * 2 * halfH, 0};
}

Bounds2 Camera::ViewBounds() const {
    float halfH = std::max(orthographicSize, 1e-4f), halfW = halfH * aspect();
    return Bounds2::FromCenterSize(position(), {2 * halfW, 2 * halfH});
}

void Camera::OnEnable() {
    if (auto* rs = engine().GetSystem<RenderSystem>()) rs->RegisterCamera(this);
}

void Camera::OnDisable() {
    if (auto* rs = engine().GetSystem<RenderSystem>()) rs->UnregisterCamera(this);
}

}  // namespace ng::render
