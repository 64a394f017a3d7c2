#pragma once
// Slider: a value between minValue and maxValue set by pressing or dragging along the slider's
// rectangle; the fill rectangle stretches and the handle moves to match.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace ng::ui {

class Slider : public Selectable, public IDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    Direction direction = Direction::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnLateUpdate() override;

  private:
    float Clean(float v) const;
    void FromPointer(Vec2 world);
    void UpdateVisuals();
    float value_ = 0;
};

}  // namespace ng::ui
