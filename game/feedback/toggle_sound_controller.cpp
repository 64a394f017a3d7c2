/*
 * Flips a button's picture between two art names and changes nothing else.
 */
#include "game/feedback/toggle_sound_controller.h"

#include "engine/ui/image.h"

void SoundController::OnClickSound() {
    if (!image) image = GetComponent<ng::ui::Image>();
    if (!image) return;
    // A sprite that matches neither name becomes SoundOn.
    image->SetSprite(image->sprite == SoundOn ? SoundOff : SoundOn);
}
