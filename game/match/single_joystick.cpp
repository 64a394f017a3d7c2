#include "game/match/single_joystick.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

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
    bg.SetPivotKeepPlace({1, 0});
    Vec3 p = bg.transform().localPosition();
    bg.transform().SetLocalPosition({p.x, p.y, 0});
    ready_ = true;
}

Vec3 SingleJoystick::GetInput() const {
    if (inputVector.x == 0 && inputVector.y == 0) {
        if (auto* input = engine().GetSystem<ng::InputSystem>()) {
            Vec2 keys{input->GetAxisRaw("Horizontal"), input->GetAxisRaw("Vertical")};
            if (keys.Length() > 1) keys = keys.Normalized();
            return {keys.x, keys.y, 0};
        }
    }
    return {inputVector.x, inputVector.y, 0};
}

void SingleJoystick::OnDrag(ng::ui::PointerEventData& e) {
    if (!ready_) return;
    ng::ui::RectTransform& bg = bgImage->rectTransform();
    Vec2 local;
    if (!bg.WorldToLocal(e.position, local)) return;
    const Vec2 size = bg.size();
    if (size.x == 0 || size.y == 0) return;
    const Vec2 uv{local.x / size.x, local.y / size.y};
    unNormalizedInput = {2 * uv.x + 1, 2 * uv.y - 1, 0};
    inputVector = unNormalizedInput.Length() > 1 ? unNormalizedInput.Normalized() : unNormalizedInput;
    const float d = joystickHandleDistance != 0 ? static_cast<float>(joystickHandleDistance) : 1.0f;
    joystickKnobImage->rectTransform().SetAnchoredPosition(
        {inputVector.x * size.x / d, inputVector.y * size.y / d});

    if (joystickStaysInFixedPosition || unNormalizedInput.Length() <= inputVector.Length()) return;
    // The finger left the circle: the background follows it, staying on screen. Limits are in
    // window pixels, so the stick's own size is taken in pixels too.
    auto* canvas = gameObject().GetComponentInParent<ng::ui::Canvas>();
    if (!canvas) return;
    const Vec2 screen = canvas->rootCanvas()->screenSize();
    const Vec3 scale = bg.transform().lossyScale();
    const Vec2 px{size.x * scale.x, size.y * scale.y};
    const Vec2 from = bg.transform().position().xy();
    Vec2 to = from + e.delta;
    to.x = ng::math::Clamp(to.x, px.x, std::max(px.x, screen.x));
    to.y = ng::math::Clamp(to.y, 0, std::max(0.0f, screen.y - px.y));
    ng::Transform* parent = bg.transform().parent();
    const Vec3 a = parent ? parent->InverseTransformPoint(Vec3(from, 0)) : Vec3(from, 0);
    const Vec3 b = parent ? parent->InverseTransformPoint(Vec3(to, 0)) : Vec3(to, 0);
    bg.SetAnchoredPosition(bg.anchoredPosition() + (b - a).xy());
}

void SingleJoystick::OnPointerDown(ng::ui::PointerEventData& e) {
    if (canDrag) OnDrag(e);
}

void SingleJoystick::OnPointerUp(ng::ui::PointerEventData&) {
    SetPointerUp();
}

void SingleJoystick::SetPointerUp() {
    inputVector = {};
    if (joystickKnobImage) joystickKnobImage->rectTransform().SetAnchoredPosition({});
}
