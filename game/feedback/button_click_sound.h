#pragma once
// ButtonSound: the click sound of a button, and the sound toggles kept in step with the settings.
//
// On an object with an ng::ui::Button it plays "button" on every click. On an object with an
// ng::ui::Toggle it sets the toggle, each time it is enabled, from the saved Music (isMusic) or
// SoundFX (otherwise), or from both (isAll: on only when both are on); a vibration toggle
// (isVibrate) is left alone. Setting the toggle does not raise its onValueChanged: reading the
// settings into the screen must not write them back.
// Widgets other than Button can call OnClick() themselves.
#include <optional>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace ng::ui {
class Button;
class Toggle;
}  // namespace ng::ui

class ButtonSound : public ng::Component {
  public:
    bool isMusic = false;
    bool isAll = false;
    bool isVibrate = false;

    static constexpr const char* kClickSound = "button";

    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;

    // Plays the click sound (when the audio manager exists).
    void OnClick();
    // The state a toggle with this component shows now; none for a vibration toggle.
    std::optional<bool> ToggleStateFromSettings() const;

  private:
    void HookButton();

    ng::Handle<ng::ui::Button> button_;
    int listenerId_ = 0;
};

// Marks a button that plays a sound of its own, so the game-wide click sound skips it.
class SilentButton : public ng::Component {};
