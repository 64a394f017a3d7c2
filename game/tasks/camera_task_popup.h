#pragma once
// CameraTaskPopup ("MiniTask/CameraTaskPopup"): ten buttons show the numbers 1 to 10, shuffled once
// at the first start; pressing them in ascending order lights each, and the 10 closes the popup
// 0.25 s of game time later. A wrong number fades every light out over 0.25 s (the buttons ignore
// presses meanwhile) and the count starts again from 1; the wrong one flashes red as it fades and the
// line under the board says so.
#include <array>
#include <vector>

#include "engine/core/math.h"
#include "game/tasks/task_popup.h"

namespace ng::ui {
class Button;
class Image;
class Text;
}  // namespace ng::ui

class ButtonCameraTask : public ng::Component {
  public:
    static constexpr float kFadeSeconds = 0.25f;

    ng::ui::Button* numberBtn = nullptr;
    ng::ui::Image* turnOnImg = nullptr;
    ng::ui::Text* numberTxt = nullptr;
    int32_t id = 0;

    bool Clicked() const { return clicked; }
    void SetClicked(bool c) { clicked = c; }
    void Init(int32_t number);
    void Click();
    void TurnOff();
    void OnStart() override;

  private:
    bool clicked = false;
    bool wired_ = false;
};

class CameraTaskPopup : public SingletonUIBase<CameraTaskPopup, TaskPopup> {
  public:
    static constexpr const char* kIdentifier = "MiniTask/CameraTaskPopup";
    static constexpr float kCloseDelay = 0.25f;

    static constexpr const char* kInfo = "PRESS THE NUMBERS FROM 1 UP TO 10";
    static constexpr const char* kWrongInfo = "WRONG ORDER! START AGAIN FROM 1";

    ng::GameObject* buttonHolder = nullptr;
    ng::ui::Text* infoText = nullptr;
    std::vector<ButtonCameraTask*> listBtn;
    std::array<int32_t, 10> listId{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int32_t count = 0;

    CameraTaskPopup() { missionIngameName = MissionIngameName::Camera; }

    bool CheckClick(int32_t number);

    static ng::GameObject* BuildTemplate(ng::Engine& e);

  protected:
    void DumpPuzzle(nlohmann::ordered_json& out) const override;
    void OnFirstStart() override;
    void OnReopened() override;

  private:
    ng::Routine WaitClose();
    void SetInfo(const char* text, ng::Color color);
};
