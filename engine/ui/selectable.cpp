/*
 * Keeps two flags from pointer events, pressed_ and inside_, and derives the look of the target
 * graphic from them and the interactable state. ApplyLook works from the current fields and also
 * runs in late update, so a changed colour or canvas group shows without a call.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace ng::ui {

void Selectable::OnCreate() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // Clears a press in progress, so it does not show again after re-enabling.
    pressed_ = inside_ = false;
    ApplyLook();
}

bool Selectable::IsInteractable() const {
    return interactable && GroupStateOf(gameObject()).interactable;
}

void Selectable::OnPointerDown(PointerEventData&) {
    // Only the press is refused; release and exit still clear their flags if the widget is
    // switched off meanwhile.
    if (!IsInteractable()) return;
    pressed_ = inside_ = true;
    ApplyLook();
}
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyLook();
}
void Selectable::OnPointerEnter(PointerEventData&) {
    inside_ = true;
    ApplyLook();
}
void Selectable::OnPointerExit(PointerEventData&) {
    // pressed_ stays set, so sliding back in brings the pressed look back.
    inside_ = false;
    ApplyLook();
}

void Selectable::ApplyLook() {
    if (!targetGraphic || !targetGraphic->IsAlive()) return;
    const bool on = IsInteractable();
    const bool down = on && pressed_ && inside_;
    if (transition == Transition::ColorTint) {
        targetGraphic->stateTint = !on ? disabledColor : down ? pressedColor : normalColor;
    } else if (transition == Transition::SpriteSwap) {
        if (auto* img = dynamic_cast<Image*>(targetGraphic)) {
            // Game code may change the picture itself (gray and normal looks): that is the new normal.
            if (!haveNormalSprite_ || (img->sprite != pressedSprite && img->sprite != disabledSprite)) {
                // Without the test above, a pressed picture set by an earlier call would be stored
                // as normal and stay after release.
                normalSprite_ = img->sprite;
                haveNormalSprite_ = true;
            }
            const std::string& want = !on && !disabledSprite.empty()   ? disabledSprite
                                      : down && !pressedSprite.empty() ? pressedSprite
                                                                       : normalSprite_;
            img->sprite = want;
            // Without a disabled picture, the normal one is dimmed with disabledColor instead.
            targetGraphic->stateTint = on || !disabledSprite.empty() ? Color::White() : disabledColor;
        }
    } else {
        targetGraphic->stateTint = Color::White();
    }
}

}  // namespace ng::ui
