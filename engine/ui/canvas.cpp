/*
 * Registers canvases with the UI system and turns window size, scale and safe area into layout
 * numbers. A canvas attaches itself to its RectTransform on creation; enabling, disabling, a
 * destroy request and a real screen change all bump the shared layout epoch. SetScreen stores the
 * values that rootRect and, through the root canvas, SafeAreaFitter::Apply later read.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

namespace ng::ui {

void Canvas::OnCreate() {
    EnsureRect(gameObject()).AddPart(RectTransform::Part::Canvas, this);
}

void Canvas::OnEnable() {
    Transform::BumpLayoutEpoch();
    if (auto* ui = engine().GetSystem<UISystem>()) ui->RegisterCanvas(this);
}

void Canvas::OnDisable() {
    Transform::BumpLayoutEpoch();
}

void Canvas::OnDestroyRequested() {
    Transform::BumpLayoutEpoch();
}

Canvas* Canvas::parentCanvas() const {
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = c->parentCanvas()) c = p;
    return c;
}

void Canvas::SetScreen(Vec2 windowPixels, float scaleFactor, Insets safeArea) {
    const float scale = scaleFactor > 0 ? scaleFactor : 1;
    // Compared before the fields are overwritten, so that repeated calls with the same screen do
    // not count as a layout change.
    if (!(screen_ == windowPixels) || scale_ != scale || !(safe_ == safeArea)) Transform::BumpLayoutEpoch();
    screen_ = windowPixels;
    scale_ = scale;
    safe_ = safeArea;
    if (auto* r = gameObject().GetComponent<RectTransform>()) r->Refresh();
}

Rect Canvas::rootRect() const {
    const Vec2 size{screen_.x / scale_, screen_.y / scale_};
    // A 1280x720 window at scale 2 gives {-320, -180, 640, 360}; x and y are the lower-left
    // corner, since y runs up.
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

float CanvasScaler::ScaleFor(Vec2 window) const {
    if (window.x <= 0 || window.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float sx = window.x / referenceResolution.x;
    const float sy = window.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blend in log space so that doubling and halving weigh the same.
            const float t = math::Clamp01(matchWidthOrHeight);
            // With sx 2, sy 0.5 and t 0.5 the logs are 1 and -1, so the result is 2^0 = 1, where a
            // plain average would give 1.25.
            return std::pow(2.0f, math::Lerp(std::log2(sx), std::log2(sy), t));
        }
    }
    return 1;
}

void SafeAreaFitter::Apply() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (!canvas) return;
    canvas = canvas->rootCanvas();
    const Vec2 s = canvas->screenSize();
    if (s.x <= 0 || s.y <= 0) return;
    const Insets in = canvas->safeArea();
    // Anchors are fractions of the parent, which for a direct child of the canvas is the screen.
    const Vec2 mn{in.left / s.x, in.bottom / s.y};
    const Vec2 mx{1 - in.right / s.x, 1 - in.top / s.y};
    // Apply runs every late update, so a rectangle that already fits is left untouched.
    if (rt->anchorMin() == mn && rt->anchorMax() == mx && rt->sizeDelta() == Vec2{} &&
        rt->anchoredPosition() == Vec2{})
        return;
    rt->SetAnchors(mn, mx);
    rt->SetAnchoredPosition({});
    rt->SetSizeDelta({});
}

}  // namespace ng::ui
