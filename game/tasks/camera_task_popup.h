#pragma once
// CameraTaskPopup ("MiniTask/CameraTaskPopup"): ten buttons show the numbers 1 to 10, shuffled once
// at the first start; pressing them in ascending order lights each, and the 10 closes the popup
// 0.25 s of game time later. A wrong number fades every light out over 0.25 s (the buttons ignore
// presses meanwhile) and the count starts again from 1.
#include <array>
#include <vector>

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

    ng::GameObject* buttonHolder = nullptr;
    std::vector<ButtonCameraTask*> listBtn;
    std::array<int32_t, 10> listId{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int32_t count = 0;

    CameraTaskPopup() { missionIngameName = MissionIngameName::Camera; }

    bool CheckClick(int32_t number);

    static ng::GameObject* BuildTemplate(ng::Engine& e);

  protected:
    void DumpPuzzle(nlohmann::ordered_json& out) const override;
    void OnFirstStart() override;

  private:
    ng::Routine WaitClose();
};
