#pragma once
// MemoButtonManager ("MiniTask/MemoButtonPopup"): the start control deals a pattern (each key lit
// with chance 1 in 5, at most maxLightOpen keys), shows it 1.1 s and flashes it twice; then the
// player presses every lit key. A wrong key shows the fail panel, tints lamp and key red and deals a
// new pattern 1.1 s later. Timings on real time.
#include <string>
#include <vector>

#include "game/tasks/task_popup.h"

namespace ng::ui {
class Button;
class Image;
class Text;
class UIAnimator;
}  // namespace ng::ui

class MemoButtonManager : public TaskPopup {
  public:
    static constexpr const char* kIdentifier = "MiniTask/MemoButtonPopup";
    static constexpr float kShowSeconds = 1.0f, kFlashSeconds = 0.1f, kFailSeconds = 1.1f;
    static constexpr int kFlashes = 3;

    std::vector<ng::ui::Button*> listButton;
    std::vector<ng::ui::Image*> listImageButton;
    std::vector<bool> listButtonOpen;
    std::string buttonOpenSprite = "tasks/ui/memo_key_on", buttonCloseSprite = "tasks/ui/memo_key";
    int32_t maxLightOpen = 3;
    int32_t available = 0;
    int32_t progress = 0;
    int32_t flashingLightNumber = 0;
    ng::GameObject* panelButton = nullptr;
    ng::GameObject* failPanel = nullptr;
    ng::ui::UIAnimator* animator = nullptr;
    ng::ui::Image* lampImage = nullptr;
    ng::GameObject* randomButtonObject = nullptr;

    MemoButtonManager() { missionIngameName = MissionIngameName::MemoryButton; }

    void RandomButton();
    void OnClickButton(int key);

    static ng::GameObject* BuildTemplate(ng::Engine& e);

  protected:
    void DumpPuzzle(nlohmann::ordered_json& out) const override;
    void OnFirstStart() override;
    void OnLeft() override;

  private:
    ng::Routine OpenFlashLights();
    ng::Routine FlashingLights();
    ng::Routine AnimAndActive();
    void LitKeysSprite(const std::string& sprite);
    std::vector<bool> dealt_;  // the whole pattern of the last deal, found keys included
    int red_ = -1;
};
