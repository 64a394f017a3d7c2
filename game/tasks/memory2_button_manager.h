#pragma once
// Memory2ButtonManager ("MiniTask/MemoButtonPopup2"): one key lights for 0.2 s; hitting it counts
// ("n/4") and the next key lights 0.5 s later; four hits in a row win. A miss shows the fail panel,
// resets the count to "0/4" and lights a new key 1.5 s later. The target stays the target until the
// next draw. Timings on real time.
#include <vector>

#include "game/tasks/task_popup.h"

namespace ng::ui {
class Button;
class Image;
class Text;
class UIAnimator;
}  // namespace ng::ui

class Memory2ButtonManager : public TaskPopup {
  public:
    static constexpr const char* kIdentifier = "MiniTask/MemoButtonPopup2";
    static constexpr float kLitSeconds = 0.2f, kNextSeconds = 0.5f, kFailSeconds = 1.0f;
    static constexpr int kHits = 4;

    std::vector<ng::ui::Button*> listButton;
    std::vector<bool> listButtonOpen;
    int32_t id = -1;
    int32_t progress = 0;
    ng::ui::Text* progressText = nullptr;
    ng::GameObject* failPanel = nullptr;
    ng::ui::UIAnimator* animator = nullptr;
    ng::GameObject* panelImage = nullptr;
    ng::GameObject* randomButtonObject = nullptr;

    Memory2ButtonManager() { missionIngameName = MissionIngameName::Memory2Button; }

    void RandomButton();
    void OnClickButton(int key);

    static ng::GameObject* BuildTemplate(ng::Engine& e);

  protected:
    void DumpPuzzle(nlohmann::ordered_json& out) const override;
    void OnFirstStart() override;
    void OnLeft() override;

  private:
    ng::Routine CloseButton(int key);
    ng::Routine DelayTimeRandom();
    ng::Routine AnimAndActive(int key);
    ng::ui::Image* Light(int key) const;
    int draws_ = 0;
};
