/*
 * Turns pointer drags, and the glide after them, into shifts of the content's anchoredPosition.
 * Dragging, gliding and SetNormalizedPosition all end in MoveContent, which asks Bounds for the
 * permitted shift, clamps to it and raises onValueChanged. Bounds measures from where the content
 * is now, so its result is out of date after a move.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace ng::ui {

RectTransform* ScrollRect::View() const {
    return viewport ? viewport : gameObject().GetComponent<RectTransform>();
}

// Works in the view's local space. A view from -50 to 50 with content from -250 to 50 gives y
// shifts of 0 to 200: the top is showing and the content can rise by 200.
void ScrollRect::Bounds(Vec2& minShift, Vec2& maxShift) const {
    minShift = maxShift = {};
    RectTransform* view = View();
    if (!content || !view) return;
    const Rect v = view->rect();
    const Rect c0 = content->rect();
    const Vec3 p = content->transform().localPosition();
    const Rect c{c0.x + p.x, c0.y + p.y, c0.width, c0.height};
    // Larger than the view: it may move until an edge meets the view's edge. Smaller: its left (top)
    // edge sticks to the view's left (top) edge.
    if (c.width > v.width) {
        minShift.x = v.max().x - c.max().x;
        maxShift.x = v.x - c.x;
    } else {
        minShift.x = maxShift.x = v.x - c.x;
    }
    if (c.height > v.height) {
        minShift.y = v.max().y - c.max().y;
        maxShift.y = v.y - c.y;
    } else {
        minShift.y = maxShift.y = v.max().y - c.max().y;
    }
}

void ScrollRect::MoveContent(Vec2 delta) {
    if (!content) return;
    // A locked axis still passes through the clamp below, so its zero turns into a correction if
    // the content lies out of bounds.
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vec2 mn, mx;
    Bounds(mn, mx);
    const Vec2 d{math::Clamp(delta.x, std::min(mn.x, mx.x), std::max(mn.x, mx.x)),
                 math::Clamp(delta.y, std::min(mn.y, mx.y), std::max(mn.y, mx.y))};
    if (d.x == 0 && d.y == 0) return;
    content->SetAnchoredPosition(content->anchoredPosition() + d);
    onValueChanged.Invoke(normalizedPosition());
}

// An axis without travel reports 1; without content or view both are 0.
Vec2 ScrollRect::normalizedPosition() const {
    RectTransform* view = View();
    if (!content || !view) return {};
    Vec2 mn, mx;
    Bounds(mn, mx);
    // Current position within the travel: shift 0 lies between min and max.
    auto frac = [](float lo, float hi) { return hi - lo > 1e-4f ? math::Clamp01(-lo / (hi - lo)) : 0.0f; };
    return {1 - frac(mn.x, mx.x), 1 - frac(mn.y, mx.y)};
}

// With y shifts of 0 to 200, p.y = 0.25 moves the content by 150; the range is then -150 to 50,
// which reads back as 0.25.
void ScrollRect::SetNormalizedPosition(Vec2 p) {
    Vec2 mn, mx;
    Bounds(mn, mx);
    // A shift d leaves the position at 1 - (d - min) / (max - min).
    MoveContent({mn.x + (1 - p.x) * (mx.x - mn.x), mn.y + (1 - p.y) * (mx.y - mn.y)});
}

void ScrollRect::OnPointerDown(PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    velocity_ = {};
    lastDragDelta_ = {};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = View();
    if (!view) return;
    // Dividing by the scale gives view units: at scale 2, a delta of 10 moves the content by 5.
    const Vec3 s = view->transform().lossyScale();
    const Vec2 d{s.x != 0 ? e.delta.x / s.x : 0, s.y != 0 ? e.delta.y / s.y : 0};
    MoveContent(d);
    const float dt = engine().time().unscaledDeltaTime;
    // Averaging with the previous speed smooths uneven frames: a steady 1000 units per second
    // reads 500, 750, 875.
    if (dt > 0) velocity_ = Vec2::Lerp(velocity_, d / dt, 0.5f);
    lastDragTime_ = engine().time().unscaledTime;
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    // A finger that rested before lifting throws nothing.
    if (engine().time().unscaledTime - lastDragTime_ > 0.1) velocity_ = {};
    if (!inertia) velocity_ = {};
}

void ScrollRect::OnLateUpdate() {
    if (dragging_ || (velocity_.x == 0 && velocity_.y == 0)) return;
    const float dt = engine().time().unscaledDeltaTime;
    if (dt <= 0) return;
    // The power makes the slowdown independent of frame rate: at 0.135, a speed of 1000 is 135
    // after one second.
    velocity_ *= std::pow(decelerationRate, dt);
    // Decay alone would approach zero without reaching it.
    if (velocity_.Length() < 1) {
        velocity_ = {};
        return;
    }
    // MoveContent does not report how far it got after clamping, so the move is measured here.
    const Vec2 before = content ? content->anchoredPosition() : Vec2{};
    MoveContent(velocity_ * dt);
    const Vec2 moved = content ? content->anchoredPosition() - before : Vec2{};
    // Hitting an end stops the glide on that axis.
    if (std::fabs(moved.x) < 1e-4f) velocity_.x = 0;
    if (std::fabs(moved.y) < 1e-4f) velocity_.y = 0;
}

}  // namespace ng::ui
