/*
 * Hooks a click listener to the button on the same object and plays the sound through
 * AudioManager, and sets a toggle there from the saved settings on each enable. Hooking is tried
 * on enable and again on start, and undone on destroy.
 */
#include "game/feedback/button_click_sound.h"

#include "engine/ui/button.h"
#include "game/data/game_data.h"
#include "game/feedback/audio_manager.h"

void ButtonSound::HookButton() {
    // Keeps the two calls from adding two listeners; only one id is stored, so OnDestroy could not
    // remove the other.
    if (button_.Get()) return;
    ng::ui::Button* button = GetComponent<ng::ui::Button>();
    if (!button) return;
    button_ = ng::Handle<ng::ui::Button>(button);
    listenerId_ = button->onClick.AddListener([this] { OnClick(); });
}

void ButtonSound::OnEnable() {
    // The button may be added after this component; OnStart tries again.
    HookButton();
    if (ng::ui::Toggle* toggle = GetComponent<ng::ui::Toggle>())
        if (std::optional<bool> on = ToggleStateFromSettings()) toggle->SetIsOnWithoutNotify(*on);
}

void ButtonSound::OnStart() {
    HookButton();
}

void ButtonSound::OnDestroy() {
    if (ng::ui::Button* button = button_.Get()) button->onClick.RemoveListener(listenerId_);
    button_.Reset();
}

void ButtonSound::OnClick() {
    if (AudioManager::Exists()) AudioManager::Instance()->Shot(kClickSound);
}

std::optional<bool> ButtonSound::ToggleStateFromSettings() const {
    if (isVibrate) return std::nullopt;
    // Without a record the fresh defaults apply: sound and music on.
    GameData* data = GameData::I();
    const bool music = data ? data->Music() : true;
    const bool soundFx = data ? data->SoundFX() : true;
    if (isAll) return music && soundFx;
    return isMusic ? music : soundFx;
}
