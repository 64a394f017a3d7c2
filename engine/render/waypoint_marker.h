#pragma once
// WaypointMarker: a screen-space arrow for an objective. While its object is active it is drawn
// over the lit world (under the UI): above the target, pointing down at it, while the target is on
// screen; at the screen edge, pointing towards it, while the target is off screen. The target is
// the marker's parent object unless one is set. Sizes are in pixels of a 720-pixel-high screen and
// scale with the output.
#include <span>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/graphics.h"

namespace ng::render {

class Camera;

class WaypointMarker : public Component {
  public:
    static constexpr int kOverlayOrder = -100;  // below the UI's passes

    std::string art = "objects/waypoint_arrow";  // points right
    Color color = Color::White();
    float sizePx = 56;          // the arrow's length
    float edgeMarginPx = 44;    // distance kept from the screen edge
    Vec2 worldOffset{0, 1.2f};  // where the arrow sits over an on-screen target
    float bobPx = 6;            // up-and-down motion over an on-screen target

    void SetTarget(GameObject* target) { target_ = Handle<GameObject>(target); }
    GameObject* target() const;

    struct Placement {
        Vec2 screen;     // centre of the arrow, in pixels
        float angleDeg;  // the arrow's direction on screen, counter-clockwise from +x (y up)
        bool onScreen;   // the target is inside the margin
    };
    // Where the arrow goes for this camera (false when there is no target). An edge arrow that
    // would sit in one of the keep-out rectangles (output pixels) moves along its edge, out of it
    // towards the middle of the screen.
    bool ComputePlacement(const Camera& camera, Placement& out, std::span<const RectF> keepOut = {}) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    Handle<GameObject> target_;
    int overlayId_ = 0;
};

}  // namespace ng::render
