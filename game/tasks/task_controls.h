#pragma once
// Controls the task layouts share.
#include "engine/ui/button.h"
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

namespace taskfx {
// Tweens an image's colour (game time); the tween dies with the image.
void TintTo(ng::ui::Image* image, ng::Color to, float seconds);
// Tweens an image's fill amount (game time), calling done at the end.
void FillTo(ng::ui::Image* image, float to, float seconds, std::function<void()> done = {});
// Stops the tweens on an image.
void Kill(ng::ui::Image* image);
}  // namespace taskfx
