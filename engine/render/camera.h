#pragma once
// Camera: an orthographic 2D camera on its object's transform (x, y; z is kept but not used).
// orthographicSize is half the view's height in world units; the width follows the aspect of the
// camera's pixel rectangle. Screen coordinates are pixels, origin top-left, y down; viewport
// coordinates are 0..1 across the camera's rectangle, origin bottom-left, y up.
//
// The RenderSystem keeps the screen size up to date (SetScreenSize) each frame; without one the
// camera assumes 1280x720. The first enabled camera becomes the RenderSystem's camera unless
// another was set with RenderSystem::SetCamera.
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/bounds.h"
#include "engine/render/graphics.h"

namespace ng::render {

class Camera : public Component {
  public:
    float orthographicSize = 5.0f;
    Color backgroundColor = Color::Hex(0x1b1730);
    // Part of the screen the camera draws into, normalised (x, y from the bottom-left).
    RectF viewportRect{0, 0, 1, 1};

    void SetScreenSize(int width, int height);
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    // The camera's rectangle on screen, in pixels (top-left origin).
    RectF pixelRect() const;
    float aspect() const;
    // Screen pixels per world unit.
    float pixelsPerUnit() const;

    Vec2 position() const;
    Vec2 WorldToScreen(Vec3 world) const;
    // z of the result is 0.
    Vec3 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToViewport(Vec3 world) const;
    Vec3 ViewportToWorld(Vec2 viewport) const;
    // The world area the camera sees.
    Bounds2 ViewBounds() const;
    bool IsVisible(const Bounds2& worldBounds) const { return ViewBounds().Overlaps(worldBounds); }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class StaticLayerCache;  // looks through the camera from a chunk's centre while it builds one
    int screenW_ = 1280, screenH_ = 720;
    std::optional<Vec2> positionOverride_;
};

}  // namespace ng::render
