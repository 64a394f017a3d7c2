#include "game/meta/feedback_hookup.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/button_click_sound.h"
#include "game/feedback/vibration_manager.h"
#include "game/meta/game_scenes.h"

namespace {

constexpr const char* kMusicTrack = "BGGameplay";

// Buttons that make a sound of their own (the skin shop's cells) carry this instead.
bool HasOwnSound(ng::ui::Button& button) {
    return button.GetComponent<SilentButton>() != nullptr;
}

}  // namespace

void InstallFeedbackHookup(ng::Engine& engine) {
    // One hook for every button of every screen, so a screen built later clicks too. A button that
    // also carries a ButtonSound plays once: the sound's own window drops the second start.
    static bool clickHooked = false;  // the hooks are process-wide; engines come and go in tests
    if (!clickHooked) {
        clickHooked = true;
        ng::ui::Button::globalClickHooks().push_back([](ng::ui::Button& button) {
            if (HasOwnSound(button)) return;
            if (AudioManager::Exists()) AudioManager::Instance()->Shot(ButtonSound::kClickSound);
        });
    }
    engine.sceneLoaded.push_back([&engine](const std::string& scene) {
        // A night left from its pause menu is still paused: every scene starts at normal speed.
        engine.time().timeScale = 1;
        if (scene == kBootScene) return;
        if (!engine.FindObjectOfType<VibrationManager>(true)) {
            ng::GameObject* haptics = engine.CreateObject("VibrationManager");
            engine.DontDestroyOnLoad(haptics);
            haptics->AddComponent<VibrationManager>();
        }
        // One night theme for the whole run; asking again does not restart it, so a run started
        // straight in a scene has its music too.
        // The splash starts it itself, after its first wait.
        if (scene != kSplashScene && AudioManager::Exists()) AudioManager::Instance()->PlayMusic(kMusicTrack);
    });
}
