#pragma once
// SingleJoystick: the on-screen stick. A background image (on this object) and a knob image (on
// its first child). Dragging over the background gives an input of length at most 1; the knob
// follows at most size / joystickHandleDistance from the centre; unless the stick stays in a fixed
// position, a finger outside the circle pulls the background along, kept on screen.
//
// Characters read GetInput() once a frame. With no finger on the stick, the keyboard's and the
// gamepad's raw axes stand in (desktop play); they read zero on a phone.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_events.h"

namespace ng::ui {
class Image;
}

class SingleJoystick : public ng::Component,
                       public ng::ui::IPointerDownHandler,
                       public ng::ui::IDragHandler,
                       public ng::ui::IPointerUpHandler {
  public:
    bool joystickStaysInFixedPosition = false;
    int32_t joystickHandleDistance = 4;
    ng::ui::Image* bgImage = nullptr;
    ng::ui::Image* joystickKnobImage = nullptr;
    ng::Vec3 inputVector;
    ng::Vec3 unNormalizedInput;
    ng::Vec3 fourCornersArray[4];
    ng::Vec2 bgImageStartPosition;
    bool canDrag = false;

    void OnStart() override;

    ng::Vec3 GetInput() const;
    void SetPointerUp();

    void OnPointerDown(ng::ui::PointerEventData& e) override;
    void OnDrag(ng::ui::PointerEventData& e) override;
    void OnPointerUp(ng::ui::PointerEventData& e) override;

    bool ready() const { return ready_; }

  private:
    bool ready_ = false;
};
