#pragma once
// What the end-of-match popups share: paying a reward, going home, the night's statistics, sounds
// and haptics, and the pieces their templates are built from (the dimmed root with its popup
// animator, the framed body, the ribbon title, the click blocker).
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "game/data/enums.h"
#include "game/data/game_data_save.h"

namespace ng {
class Engine;
class GameObject;
}  // namespace ng
namespace ng::ui {
class Image;
class Text;
}  // namespace ng::ui
class PopupAnimatorController;

namespace results {

// Pays a reward with the standard reward call (10 icons, Type2, ...). Like that call, a value of 0
// or less pays nothing and never calls done. Without the reward effect (a bare match in tests) the
// balance is credited at once and done runs kPaySeconds of real time later.
inline constexpr float kPaySeconds = 2.2f;
void PayReward(ng::Engine& engine, ItemResourceType type, int32_t value, std::function<void()> done);

// Back to the home scene through the scene loader (the match scene and its screens go away).
void LoadSceneHome(ng::Engine& engine);

// Pushes a popup of another room when its template exists; logs and skips it otherwise.
bool PushIfRegistered(ng::Engine& engine, const std::string& identifier);

// The night being played, and a change to its statistics record (saved at once).
ModeGameType Night();
void UpdateNightRecord(const std::function<void(NightGamePlayData&)>& change);
// The per-night analytics event ("Win_Mode_" + night index).
std::string NightEvent(const std::string& stem);

// Numbers as the currency labels show them (1.5K, 2.5M).
std::string Abbreviate(int64_t n);

void PlaySound(const std::string& name);
void HapticMedium();

// --- template pieces ---
struct Frame {
    ng::GameObject* root = nullptr;  // stretched, dims the match and takes its touches
    ng::GameObject* body = nullptr;  // "Main": the framed body the animator grows in
    PopupAnimatorController* animator = nullptr;
    ng::ui::Image* background = nullptr;
};
Frame BuildFrame(ng::Engine& e, const std::string& name, ng::Vec2 bodySize, ng::Vec2 bodyPos = {0, 0});
// A title ribbon across the top of the body with its words ("titleText") over it.
ng::ui::Image* Ribbon(ng::Engine& e, ng::GameObject* body, const std::string& name, const std::string& sprite,
                      const std::string& title, float y, ng::Vec2 size);
// A full-screen transparent blocker, hidden; shown while the popup must not take taps.
ng::GameObject* ClickBlocker(ng::Engine& e, ng::GameObject* root);

}  // namespace results
