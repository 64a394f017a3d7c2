#pragma once
// TemperatureManager ("MiniTask/ChangeTemperaturePopup"): step the current temperature to the
// target with the up and down controls. A tap steps once; holding repeats every 0.2 s (real time).
// The number shown is written before each step, so it trails the stored value by one step, and the
// popup closes on the step whose display reads the target. Dealt when the popup is created.
#include "game/tasks/task_popup.h"

namespace ng::ui {
class Text;
}
class HoldButton;

class TemperatureManager : public TaskPopup {
  public:
    static constexpr const char* kIdentifier = "MiniTask/ChangeTemperaturePopup";
    static constexpr float kRepeatSeconds = 0.2f;

    int32_t minTemperature = 5, maxTemperature = 35;
    int32_t temperatureRandom = 0;
    int32_t progressTemperatureRandom = 0;
    ng::ui::Text* temperatureText = nullptr;
    ng::ui::Text* progressTemperatureText = nullptr;
    ng::ui::Text* temperatureRatingText = nullptr;
    ng::ui::Text* timeText = nullptr;
    bool check1 = true, check2 = true;
    HoldButton* upButton = nullptr;
    HoldButton* downButton = nullptr;

    TemperatureManager() { missionIngameName = MissionIngameName::ChangeTemperature; }

    // Deals the target and the start value (done at creation).
    void Deal();
    void OnClickButtonUp();
    void OnClickButtonDown();
    void ButtonDown2();
    void ButtonUp2();
    void ButtonDown1();
    void ButtonUp1();

    void OnCreate() override;
    static ng::GameObject* BuildTemplate(ng::Engine& e);

  protected:
    void DumpPuzzle(nlohmann::ordered_json& out) const override;
    void OnFirstStart() override;

  private:
    // Shows the value, closes on the target, else steps; true when it closed.
    bool Step(int direction);
    ng::Routine Repeat(int direction);
};
