/*
 * Converts a pointer position to a value and the value to anchors for the fill and handle. Input
 * runs from FromPointer through SetNormalizedValue to SetValue, which cleans the value, updates
 * the visuals and then notifies. The visuals are also reapplied in late update, so changes to the
 * range or direction show up.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace ng::ui {

// Sorting the limits lets a range run backwards: from 10 to 0, a normalised 0.25 gives 7.5, or 8
// with wholeNumbers.
float Slider::Clean(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = math::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // Equal limits would divide zero by zero.
    return maxValue == minValue ? 0 : math::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetValue(float v) {
    v = Clean(v);
    // Compared after cleaning, so dragging within one whole step raises no event.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clean(v);
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base call ignores a press on a disabled widget but cannot stop this method, hence the
    // second check.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FromPointer(e.position);
}

void Slider::FromPointer(Vec2 world) {
    // Measured along the fill's parent (the fill area) when there is one, else the slider itself.
    RectTransform* area = fillRect && fillRect->parentRect() ? fillRect->parentRect()
                                                             : gameObject().GetComponent<RectTransform>();
    if (!area) return;
    Vec2 local;
    if (!area->WorldToLocal(world, local)) return;
    // The local point is relative to the pivot, and r.x is the left edge. With width 200 and a
    // centred pivot, local.x = 50 gives (50 + 100) / 200 = 0.75, or 0.25 from right to left.
    const Rect r = area->rect();
    float t = 0;
    switch (direction) {
        case Direction::LeftToRight:
            t = r.width > 0 ? (local.x - r.x) / r.width : 0;
            break;
        case Direction::RightToLeft:
            t = r.width > 0 ? 1 - (local.x - r.x) / r.width : 0;
            break;
        case Direction::BottomToTop:
            t = r.height > 0 ? (local.y - r.y) / r.height : 0;
            break;
        case Direction::TopToBottom:
            t = r.height > 0 ? 1 - (local.y - r.y) / r.height : 0;
            break;
    }
    // Dragging past an end holds the end value.
    SetNormalizedValue(math::Clamp01(t));
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    if (fillRect) {
        Vec2 mn{0, 0}, mx{1, 1};
        if (horizontal) {
            if (reversed)
                mn.x = 1 - t;
            else
                mx.x = t;
        } else {
            if (reversed)
                mn.y = 1 - t;
            else
                mx.y = t;
        }
        fillRect->SetAnchors(mn, mx);
    }
    if (handleRect) {
        // Both handle anchors share p along the slider, so its length there comes from sizeDelta
        // alone. At t = 0.25 reversed, the fill spans 0.75 to 1 and the handle sits at 0.75.
        const float p = reversed ? 1 - t : t;
        Vec2 mn = horizontal ? Vec2{p, 0} : Vec2{0, p};
        Vec2 mx = horizontal ? Vec2{p, 1} : Vec2{1, p};
        handleRect->SetAnchors(mn, mx);
    }
}

void Slider::OnLateUpdate() {
    Selectable::OnLateUpdate();
    UpdateVisuals();
}

}  // namespace ng::ui
