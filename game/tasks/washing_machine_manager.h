#pragma once
// WashingMachineManager ("MiniTask/WashingMachinePopup"): open the door, drag the clothes into the
// drum, close the door, then water, timer and start, in that order. A press out of order does
// nothing but blink the instruction; the door opens and closes freely until the clothes are in
// ("Don't close the door" when it is closed empty) and no longer moves once they are.
//
// Whether the clothes are still to be loaded is process-wide (true when the program starts); a new
// machine (a new popup object) re-arms it, so its own clothes must be loaded again.
#include <string>
#include <vector>

#include "game/tasks/task_popup.h"

namespace ng::ui {
class Button;
class RectTransform;
class Text;
}  // namespace ng::ui
class TaskDragItem;
class WashingMachineManager;

// The clothes: hidden, and loaded, when they touch the drum zone (the object named "Zone").
class ClothesItem : public ng::Component {
  public:
    WashingMachineManager* manager = nullptr;
    using ng::Component::OnTriggerEnter;  // the physics overload stays visible
    void OnTriggerEnter(ng::GameObject& other);
};

class WashingMachineManager : public TaskPopup {
  public:
    static constexpr const char* kIdentifier = "MiniTask/WashingMachinePopup";
    static constexpr float kBlinkSeconds = 0.5f, kClothesBackSeconds = 0.25f;

    bool openOrClose = false;                    // the door is open
    std::vector<ng::ui::Button*> buttonManager;  // [0] shown while open, [1] while closed
    // Step gates: 2 clothes in and door closed, 3 water chosen, 4 time chosen.
    std::vector<bool> listButtonOff = std::vector<bool>(5, false);
    static inline bool clothesActive = true;  // the clothes are not in the drum yet
    ng::ui::RectTransform* clothesRct = nullptr;
    TaskDragItem* clothesDrag = nullptr;
    ng::Vec2 clothesRest{};
    ng::GameObject* zoneObject = nullptr;
    ng::ui::Text* notifyText = nullptr;
    ng::ui::Text* waterLevelText = nullptr;
    ng::ui::Text* timeSetText = nullptr;
    ng::ui::Button* waterBtn = nullptr;
    ng::ui::Button* timerBtn = nullptr;
    ng::ui::Button* startBtn = nullptr;
    std::string buttonDown = "tasks/ui/wash_btn_down";
    std::vector<ng::GameObject*> loadedLooks;  // the clothes seen in the drum once loaded

    WashingMachineManager() { missionIngameName = MissionIngameName::WashingMachine; }

    void OnClickOpenOrCloseDoor();
    void OnClidkWateraBTN();
    void OnClidkTimeraBTN();
    void OnlickStartBTN();
    // The clothes follow the finger (a point in their parent's anchored space).
    void DragClothes(ng::Vec2 to);
    void OnClothesLoaded();

    void OnCreate() override;
    // Left mid-drag: clothes not in the drum go back to the basket.
    void OnDisable() override;
    static ng::GameObject* BuildTemplate(ng::Engine& e);

  protected:
    void DumpPuzzle(nlohmann::ordered_json& out) const override;
    void OnFirstStart() override;

  private:
    void ShowDoor();
    void Notify(const std::string& text);
    void Pressed(ng::ui::Button* control);
    // A press out of order: the instruction blinks red.
    void Blink();
    void OnClothesReleased();
};
