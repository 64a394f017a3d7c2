/*
 * Turns one finger's press, drags and release into a direction vector, and moves the background
 * and knob to match. OnStart measures the layout and sets `ready_`, which pointer handling needs.
 * OnPointerDown records the owner, OnDrag computes the input and may shift the background through
 * MovePivotTo, and SetPointerUp clears everything and ends in ApplyNow. Settings meet at ApplyNow
 * as well: those arriving while the stick is held wait in `pending_` until the release. Positions
 * are stored for the lower-right pivot, in layout units, while zone limits and finger positions
 * are in window pixels.
 */
#include "game/match/single_joystick.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "game/data/game_data.h"

using ng::Vec2;
using ng::Vec3;

void SingleJoystick::OnStart() {
    bgImage = gameObject().GetComponent<ng::ui::Image>();
    joystickKnobImage = nullptr;
    if (!gameObject().children().empty())
        joystickKnobImage = gameObject().children().front()->GetComponent<ng::ui::Image>();
    if (!bgImage) {
        ng::log::Error("There is no joystick image attached to this script.");
        return;
    }
    if (!joystickKnobImage) {
        ng::log::Error("There is no joystick handle image attached to this script.");
        return;
    }
    ng::ui::RectTransform& bg = bgImage->rectTransform();
    bg.transform().SetAsLastSibling();
    Vec3 corners[4];
    bg.GetWorldCorners(corners);
    for (int i = 0; i < 4; ++i) fourCornersArray[i] = corners[i];
    bgImageStartPosition = corners[1].xy();  // lower-right
    // OnDrag, MovePivotTo and the resizing in ApplyNow all count on this pivot.
    bg.SetPivotKeepPlace({1, 0});
    Vec3 p = bg.transform().localPosition();
    bg.transform().SetLocalPosition({p.x, p.y, 0});
    // Read after the pivot change, because the anchored position depends on the pivot.
    home_ = bg.anchoredPosition();
    baseSize_ = bg.size();
    baseKnobSize_ = joystickKnobImage->rectTransform().size();
    // Must come before ApplyNow, which skips sizing and placing while this is false.
    ready_ = true;
    if (followSettings) {
        if (GameData* data = GameData::I()) settings_ = StickSettings::FromSave(data->Data);
    }
    ApplyNow();
}

void SingleJoystick::OnUpdate() {
    if (!ready_ || held() || !followSettings) return;
    GameData* data = GameData::I();
    if (!data) return;
    const StickSettings now = StickSettings::FromSave(data->Data);
    // Applying also sends the stick home, so it is done only when the saved settings really
    // differ.
    if (!(now == settings_)) ApplySettings(now);
}

void SingleJoystick::ApplySettings(const StickSettings& s) {
    // While the stick is held a later call overwrites an earlier one, so only the last settings
    // are taken at release.
    pending_ = s;
    hasPending_ = true;
    if (!held()) ApplyNow();
}

void SingleJoystick::ApplyNow() {
    const bool changed = hasPending_ || !applied_;
    if (hasPending_) settings_ = pending_;
    hasPending_ = false;
    applied_ = true;
    // The mode decides the fixed-position switch whenever settings arrive (not on every release, so
    // a stick set up by hand keeps its switch).
    if (changed) joystickStaysInFixedPosition = settings_.mode == JoystickMode::Fixed;
    if (zone)
        if (auto* img = zone->gameObject().GetComponent<ng::ui::Image>())
            img->raycastTarget = settings_.mode == JoystickMode::Floating;
    if (!ready_) return;
    // A new size keeps the home centre where the layout put it (the pivot is the lower-right corner).
    ng::ui::RectTransform& bg = bgImage->rectTransform();
    const Vec2 oldSize = bg.size();
    // Scaled from the size measured at start, not the current one, so repeated changes do not
    // multiply up.
    const Vec2 newSize = baseSize_ * settings_.size;
    if (oldSize != newSize) {
        // Growing from 200x200 to 300x300 moves the lower-right pivot by (50, -50), half the
        // growth each way, which leaves the centre in place.
        home_ += Vec2{(newSize.x - oldSize.x) * 0.5f, -(newSize.y - oldSize.y) * 0.5f};
        bg.SetSize(newSize);
        joystickKnobImage->rectTransform().SetSize(baseKnobSize_ * settings_.size);
    }
    GoHome();
}

Vec3 SingleJoystick::GetInput() const {
    if (away) return {};
    // The held() test matters in the dead zone: a resting thumb gives a zero vector there, and the
    // keys must not take over.
    if (inputVector.x == 0 && inputVector.y == 0 && !held()) {
        if (auto* input = engine().GetSystem<ng::InputSystem>()) {
            Vec2 keys{input->GetAxisRaw("Horizontal"), input->GetAxisRaw("Vertical")};
            // Two keys give (1, 1), length 1.41, which is cut to about (0.71, 0.71). A half-tilted
            // gamepad stick keeps its shorter length.
            if (keys.Length() > 1) keys = keys.Normalized();
            return {keys.x, keys.y, 0};
        }
    }
    return {inputVector.x, inputVector.y, 0};
}

bool SingleJoystick::shown() const {
    return !group_ || group_->alpha > 0;
}

void SingleJoystick::SetShown(bool show) {
    if (!show && !group_) return;
    if (!group_) {
        group_ = gameObject().GetComponent<ng::ui::CanvasGroup>();
        if (!group_) group_ = gameObject().AddComponent<ng::ui::CanvasGroup>();
    }
    group_->alpha = show ? 1.0f : 0.0f;
    group_->blocksRaycasts = show;
}

Vec2 SingleJoystick::WorldCentre() const {
    return ready_ ? bgImage->rectTransform().WorldCenter() : transform().position().xy();
}

Vec2 SingleJoystick::HomeWorldCentre() const {
    if (!ready_) return transform().position().xy();
    const ng::ui::RectTransform& bg = bgImage->rectTransform();
    // The distance home is in layout units, so it is multiplied by the scale to become pixels: 10
    // units at scale 2 are 20 pixels.
    const Vec2 offset = home_ - bg.anchoredPosition();
    const Vec3 scale = bg.transform().lossyScale();
    return bg.WorldCenter() + Vec2{offset.x * scale.x, offset.y * scale.y};
}

void SingleJoystick::GoHome() {
    if (!ready_) return;
    bgImage->rectTransform().SetAnchoredPosition(home_);
    SetShown(settings_.mode != JoystickMode::Floating || held());
}

// Gives the lower-left and upper-right limits in window pixels. Without a zone or a parent canvas
// it returns false and leaves both untouched, and MovePivotTo then does not move.
bool SingleJoystick::ZoneBounds(Vec2& min, Vec2& max) const {
    if (zone) {
        Vec3 c[4];
        zone->GetWorldCorners(c);
        min = c[0].xy();
        max = c[2].xy();
        return true;
    }
    auto* canvas = gameObject().GetComponentInParent<ng::ui::Canvas>();
    if (!canvas) return false;
    min = {};
    max = canvas->rootCanvas()->screenSize();
    return true;
}

void SingleJoystick::MovePivotTo(Vec2 to) {
    ng::ui::RectTransform& bg = bgImage->rectTransform();
    Vec2 lo, hi;
    if (!ZoneBounds(lo, hi)) return;
    // Limits are in window pixels, so the stick's own size is taken in pixels too.
    const Vec3 scale = bg.transform().lossyScale();
    const Vec2 px{bg.size().x * scale.x, bg.size().y * scale.y};
    // The stick extends left and up from its pivot. In a 1000x600 zone at the origin, a 200-pixel
    // stick may have its pivot at x 200 to 1000 and y 0 to 400. The max() keeps the range valid
    // when the zone is smaller than the stick, which then lines up with the left and bottom edges.
    to.x = ng::math::Clamp(to.x, lo.x + px.x, std::max(lo.x + px.x, hi.x));
    to.y = ng::math::Clamp(to.y, lo.y, std::max(lo.y, hi.y - px.y));
    const Vec2 from = bg.transform().position().xy();
    ng::Transform* parent = bg.transform().parent();
    // Both points go into the parent's space and only their difference is used, so the anchor's
    // own offset cancels out.
    const Vec3 a = parent ? parent->InverseTransformPoint(Vec3(from, 0)) : Vec3(from, 0);
    const Vec3 b = parent ? parent->InverseTransformPoint(Vec3(to, 0)) : Vec3(to, 0);
    bg.SetAnchoredPosition(bg.anchoredPosition() + (b - a).xy());
}

void SingleJoystick::OnDrag(ng::ui::PointerEventData& e) {
    if (!ready_ || e.pointerId != owner_) return;
    ng::ui::RectTransform& bg = bgImage->rectTransform();
    Vec2 local;
    if (!bg.WorldToLocal(e.position, local)) return;
    const Vec2 size = bg.size();
    if (size.x == 0 || size.y == 0) return;
    const Vec2 uv{local.x / size.x, local.y / size.y};
    // With the pivot at the lower right, local x runs from -width to 0 and y from 0 to height. For
    // a 200x200 stick, (-100, 100) gives (0, 0) and (0, 100) gives (1, 0).
    unNormalizedInput = {2 * uv.x + 1, 2 * uv.y - 1, 0};
    const Vec3 limited = unNormalizedInput.Length() > 1 ? unNormalizedInput.Normalized() : unNormalizedInput;
    // The knob shows where the thumb is; the dead zone only silences what the character reads.
    inputVector = limited.Length() < settings_.deadZone ? Vec3{} : limited;
    // A distance of 0 would divide by zero and is treated as 1. With size 200 and distance 4 the
    // knob travels at most 50 units.
    const float d = joystickHandleDistance != 0 ? static_cast<float>(joystickHandleDistance) : 1.0f;
    joystickKnobImage->rectTransform().SetAnchoredPosition({limited.x * size.x / d, limited.y * size.y / d});

    if (joystickStaysInFixedPosition || unNormalizedInput.Length() <= limited.Length()) return;
    // The finger left the circle: the background follows it, staying inside its zone.
    MovePivotTo(bg.transform().position().xy() + e.delta);
}

void SingleJoystick::OnPointerDown(ng::ui::PointerEventData& e) {
    if (!ready_ || held()) return;  // a second finger on the stick does nothing
    // Set before the OnDrag call below, which ignores events from a finger that is not the owner.
    owner_ = e.pointerId;
    if (settings_.mode == JoystickMode::Floating) {
        // The stick comes to the thumb: its centre under the finger, as far as the zone allows.
        ng::ui::RectTransform& bg = bgImage->rectTransform();
        const Vec3 scale = bg.transform().lossyScale();
        // From the centre to the lower-right pivot is half a width right and half a height down:
        // for a 200-pixel stick and a thumb at (300, 300) the pivot goes to (400, 200).
        MovePivotTo(e.position + Vec2{bg.size().x * scale.x * 0.5f, -bg.size().y * scale.y * 0.5f});
        SetShown(true);
    }
    // With canDrag the press itself already gives input; otherwise the input waits for the first
    // drag.
    if (canDrag) OnDrag(e);
}

void SingleJoystick::OnPointerUp(ng::ui::PointerEventData& e) {
    if (e.pointerId != owner_) return;
    SetPointerUp();
}

void SingleJoystick::SetPointerUp() {
    inputVector = {};
    unNormalizedInput = {};
    // Released before ApplyNow, because GoHome asks held() when it decides whether a floating
    // stick is shown.
    owner_ = kNoFinger;
    if (joystickKnobImage) joystickKnobImage->rectTransform().SetAnchoredPosition({});
    ApplyNow();  // settings changed while held; home again unless fixed (where it never left)
}

void JoystickTouchZone::OnPointerDown(ng::ui::PointerEventData& e) {
    // Only the press is filtered by mode. Drags and releases are passed on as they come, since the
    // stick drops those of a finger that does not own it.
    if (stick && stick->mode() == JoystickMode::Floating) stick->OnPointerDown(e);
}

void JoystickTouchZone::OnDrag(ng::ui::PointerEventData& e) {
    if (stick) stick->OnDrag(e);
}

void JoystickTouchZone::OnPointerUp(ng::ui::PointerEventData& e) {
    if (stick) stick->OnPointerUp(e);
}
