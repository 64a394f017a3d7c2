#pragma once
// SingleJoystick: the on-screen stick. A background image (on this object) and a knob image (on
// its first child). Dragging over the background gives an input of length at most 1 (centre 0,
// edges ±1); the knob follows at most size / joystickHandleDistance from the centre.
//
// Modes (stick_settings.h): fixed never moves; follow lets a finger outside the circle pull the
// background along, kept inside `zone` (the screen without one), and sends it home on release;
// floating hides the stick until a thumb lands in `zone` (through a JoystickTouchZone there), puts
// it under the thumb and hides it again on release. Inputs shorter than the dead zone read zero.
//
// One finger owns the stick from its press to its release: other fingers pressing the stick are
// ignored, and the owner's drags never reach another control (the UI routes each finger to what
// it pressed). Characters read GetInput() once a frame. With no finger on the stick, the
// keyboard's and the gamepad's raw axes stand in (desktop play); they read zero on a phone.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_events.h"
#include "game/match/stick_settings.h"

namespace ng::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace ng::ui

class SingleJoystick : public ng::Component,
                       public ng::ui::IPointerDownHandler,
                       public ng::ui::IDragHandler,
                       public ng::ui::IPointerUpHandler {
  public:
    static constexpr int kNoFinger = -1000;

    bool joystickStaysInFixedPosition = false;
    int32_t joystickHandleDistance = 4;
    ng::ui::Image* bgImage = nullptr;
    ng::ui::Image* joystickKnobImage = nullptr;
    ng::Vec3 inputVector;
    ng::Vec3 unNormalizedInput;
    ng::Vec3 fourCornersArray[4];
    ng::Vec2 bgImageStartPosition;
    bool canDrag = false;

    // Where the stick may move and where a floating thumb lands (null: the whole screen).
    ng::ui::RectTransform* zone = nullptr;
    // Reads the player's settings from the progress record each frame it is not held.
    bool followSettings = false;
    // Taken away (the tutorial holds the player still): the stick reads zero, keys and gamepad too.
    bool away = false;

    void OnStart() override;
    void OnUpdate() override;

    ng::Vec3 GetInput() const;
    void SetPointerUp();

    void OnPointerDown(ng::ui::PointerEventData& e) override;
    void OnDrag(ng::ui::PointerEventData& e) override;
    void OnPointerUp(ng::ui::PointerEventData& e) override;

    // Mode, dead zone and size; a held stick takes them at its release.
    void ApplySettings(const StickSettings& settings);
    const StickSettings& settings() const { return settings_; }
    JoystickMode mode() const { return settings_.mode; }

    bool ready() const { return ready_; }
    bool held() const { return owner_ != kNoFinger; }
    int owner() const { return owner_; }
    // Drawn and touchable (a floating stick only while a thumb is on it).
    bool shown() const;
    // The background's centre now and at home, in world (window pixels, y up).
    ng::Vec2 WorldCentre() const;
    ng::Vec2 HomeWorldCentre() const;

  private:
    void ApplyNow();
    void GoHome();
    void SetShown(bool shown);
    // Moves the background's lower-right pivot to a world point, kept inside the zone.
    void MovePivotTo(ng::Vec2 world);
    bool ZoneBounds(ng::Vec2& min, ng::Vec2& max) const;

    bool ready_ = false;
    int owner_ = kNoFinger;
    StickSettings settings_{JoystickMode::Follow, 0, 1};
    StickSettings pending_{JoystickMode::Follow, 0, 1};
    bool hasPending_ = false;
    bool applied_ = false;
    ng::Vec2 home_;  // anchored position of the pivot at home, at the current size
    ng::Vec2 baseSize_, baseKnobSize_;
    ng::ui::CanvasGroup* group_ = nullptr;
};

// The left part of the match screen where a floating stick's thumb lands: it hands its finger's
// press, drags and release to the stick. Takes touches only while the stick floats.
class JoystickTouchZone : public ng::Component,
                          public ng::ui::IPointerDownHandler,
                          public ng::ui::IDragHandler,
                          public ng::ui::IPointerUpHandler {
  public:
    SingleJoystick* stick = nullptr;

    void OnPointerDown(ng::ui::PointerEventData& e) override;
    void OnDrag(ng::ui::PointerEventData& e) override;
    void OnPointerUp(ng::ui::PointerEventData& e) override;
};
