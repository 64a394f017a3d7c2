#include "game/tasks/task_controls.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"

void HoldButton::OnPointerDown(ng::ui::PointerEventData& e) {
    ng::ui::Button::OnPointerDown(e);
    if (held_ || !IsInteractable()) return;
    held_ = true;
    onDown.Invoke();
}

void HoldButton::OnPointerUp(ng::ui::PointerEventData& e) {
    ng::ui::Button::OnPointerUp(e);
    if (!held_) return;
    held_ = false;
    onUp.Invoke();
}

void HoldButton::OnDisable() {
    ng::ui::Button::OnDisable();
    if (!held_) return;
    held_ = false;
    onUp.Invoke();
}

namespace taskfx {

void TintTo(ng::ui::Image* image, ng::Color to, float seconds) {
    if (!image) return;
    ng::tween::To(
        image->engine(), [image] { return image->color; }, [image](ng::Color c) { image->color = c; }, to,
        seconds)
        .SetEase(ng::Ease::Linear)
        .SetTarget(image, image->Token());
}

void FillTo(ng::ui::Image* image, float to, float seconds, std::function<void()> done) {
    if (!image) return;
    ng::tween::To(
        image->engine(), [image] { return image->fillAmount; }, [image](float f) { image->SetFillAmount(f); },
        to, seconds)
        .SetEase(ng::Ease::Linear)
        .SetTarget(image, image->Token())
        .OnComplete(std::move(done));
}

void Kill(ng::ui::Image* image) {
    if (image) image->engine().tweens().Kill(image);
}

}  // namespace taskfx
