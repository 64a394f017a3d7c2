#pragma once
// Controls the task layouts share.
#include "engine/tween/ease.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace ng::ui {
class Image;
}

// A button that also tells when it is pressed and released (the hold tasks). Released means the
// finger lifted, wherever it is then, or the button went away.
class HoldButton : public ng::ui::Button {
  public:
    ng::ui::UiEvent<> onDown;
    ng::ui::UiEvent<> onUp;

    void OnPointerDown(ng::ui::PointerEventData& e) override;
    void OnPointerUp(ng::ui::PointerEventData& e) override;
    void OnDisable() override;
    bool held() const { return held_; }

  private:
    bool held_ = false;
};

// A piece the player drags inside its parent's rectangle (the parent's pivot at its centre; the piece
// anchored at the parent's centre). Positions are the piece's anchored position, in canvas units. The
// piece keeps the offset between the finger and itself taken where the finger went down; the first
// movement only arms the drag, the piece follows from the second on. canCheck off ignores drags.
class TaskDragItem : public ng::Component,
                     public ng::ui::IBeginDragHandler,
                     public ng::ui::IDragHandler,
                     public ng::ui::IEndDragHandler {
  public:
    // Canvas units of one world unit of the task layouts (a 720-unit screen is ten units tall).
    static constexpr float kUnit = 72;

    bool canCheck = true;
    bool dragging = false;
    ng::Vec2 offset{};
    bool lockX = false;  // moves only up and down
    ng::ui::UiEvent<> onBegin;
    ng::ui::UiEvent<ng::Vec2> onMove;  // where the piece would go; the handler places it
    ng::ui::UiEvent<> onEnd;

    ng::ui::RectTransform& rect() const;
    void OnBeginDrag(ng::ui::PointerEventData& e) override;
    void OnDrag(ng::ui::PointerEventData& e) override;
    void OnEndDrag(ng::ui::PointerEventData& e) override;

  private:
    bool PointerInParent(ng::Vec2 world, ng::Vec2& out) const;
    bool began_ = false;
};

namespace taskfx {
// Shakes a rectangle about where it stands for `seconds` (fading out), then calls done.
void Shake(ng::ui::RectTransform* rect, float seconds, ng::Vec2 strength, std::function<void()> done = {});
// Tweens a rectangle's anchored position (game time), then calls done.
void MoveTo(ng::ui::RectTransform* rect, ng::Vec2 to, float seconds, ng::Ease ease,
            std::function<void()> done = {});
// Tweens an image's colour (game time); the tween dies with the image.
void TintTo(ng::ui::Image* image, ng::Color to, float seconds);
// Tweens an image's fill amount (game time), calling done at the end.
void FillTo(ng::ui::Image* image, float to, float seconds, std::function<void()> done = {});
// Stops the tweens on an image.
void Kill(ng::ui::Image* image);
}  // namespace taskfx
