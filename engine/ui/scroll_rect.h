#pragma once
// ScrollRect: drags its content inside a viewport, keeps it within bounds and lets it glide on
// after the finger lifts (inertia: the speed falls to decelerationRate of itself each second).
// The content must be a direct child of the viewport. Buttons inside stay tappable: a drag that
// starts on one takes the press away from it (see pointer_events.h).
//
// RectMask: its descendants are drawn and touched only inside its rectangle.
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace ng::ui {

class RectMask : public Component {
  public:
    void OnCreate() override { EnsureRect(gameObject()).AddPart(RectTransform::Part::RectMask, this); }
};

class ScrollRect : public Component,
                   public IPointerDownHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // defaults to this object's rectangle
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;
    UiEvent<Vec2> onValueChanged;  // normalised position

    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    // 0..1 on each axis: x 0 = left end, y 1 = top end shown.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnLateUpdate() override;

  private:
    RectTransform* View() const;
    // How far content may travel from where it is on each axis (in viewport units): min and max shifts.
    void Bounds(Vec2& minShift, Vec2& maxShift) const;
    void MoveContent(Vec2 delta);

    bool dragging_ = false;
    Vec2 velocity_;
    Vec2 lastDragDelta_;
    double lastDragTime_ = 0;
};

}  // namespace ng::ui
