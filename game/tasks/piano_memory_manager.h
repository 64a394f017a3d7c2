#pragma once
// PianoMemoryManager ("MiniTask/PianoMemory"): the start control plays a tune of maxPianoKeyOn + 1
// keys, one every 0.7 s, each lit 0.4 s; the player replays it key by key. A wrong key turns red,
// and a new tune starts by itself 1.7 s later. Timings on real time.
#include <string>
#include <vector>

#include "game/tasks/task_popup.h"

namespace ng::ui {
class Button;
class Image;
class Text;
}  // namespace ng::ui

class PianoMemoryManager : public TaskPopup {
  public:
    static constexpr const char* kIdentifier = "MiniTask/PianoMemory";
    static constexpr float kKeyStep = 0.7f, kKeyLit = 0.4f, kRetryPause = 1.0f;

    std::vector<ng::ui::Button*> listButton;
    std::vector<std::string> listPianoKeyOn, listPianoKeyOff;
    std::vector<int32_t> listID;
    int32_t maxPianoKeyOn = 3;
    int32_t progress = 0;
    int32_t press = 0;
    int32_t id = 0;
    ng::GameObject* panel = nullptr;
    ng::GameObject* randomButtonObject = nullptr;
    ng::ui::Text* infoText = nullptr;

    PianoMemoryManager() { missionIngameName = MissionIngameName::PianoMemory; }

    void RandomButton();
    void OnClickButton(int key);

    static ng::GameObject* BuildTemplate(ng::Engine& e);

  protected:
    void DumpPuzzle(nlohmann::ordered_json& out) const override;
    void OnFirstStart() override;
    void OnLeft() override;

  private:
    ng::Routine DelayRandom();
    ng::Routine CloseButton();
    ng::Routine OpenButtonRandom();
    ng::Routine CloseButtunInChoose(int key);
    ng::Routine RandomAfterFail(int key);
    void SetLit(int key, bool lit);
    ng::ui::Image* KeyImage(int key) const;
    bool demonstrating_ = false;
    bool retrying_ = false;  // a wrong key: a new tune is on its way
    int red_ = -1;
};
