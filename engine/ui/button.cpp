/*
 * Turns pointer clicks into button presses and toggle flips, which are ignored unless the widget
 * is active, enabled and interactable.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"

namespace ng::ui {

std::vector<std::function<void(Button&)>>& Button::globalClickHooks() {
    static std::vector<std::function<void(Button&)>> hooks;
    return hooks;
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // A hook may destroy this button, so the token is held locally and checked before each call.
    // The hook list is copied so that hooks can change it meanwhile.
    auto token = Token();
    auto hooks = globalClickHooks();
    for (auto& h : hooks)
        if (h && token->alive) h(*this);
    if (token->alive) onClick.Invoke();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    if (graphic) graphic->gameObject().SetActive(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    if (graphic) graphic->gameObject().SetActive(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

// Keeps the graphic matching isOn_ even when it was assigned or switched elsewhere since the last
// change.
void Toggle::OnLateUpdate() {
    Selectable::OnLateUpdate();
    if (graphic && graphic->gameObject().activeSelf() != isOn_) graphic->gameObject().SetActive(isOn_);
}

}  // namespace ng::ui
