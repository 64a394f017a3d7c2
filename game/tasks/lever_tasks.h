#pragma once
// The two lever tasks: pull the lever down past its mark (or press its button) and the machine
// shakes for 2 s, then the popup closes.
//   EmptyGarbageTaskPopup ("MiniTask/EmptyGarbageTaskPopup"): leaves fall into the bin when the
//   popup first starts, and jump out of it when the lever is pulled.
//   ConveyorBeltPopup ("MiniTask/ConveyorBeltTaskPopup"): the belt's switch.
// A lever released above its mark snaps back and no longer drags; the button still completes.
#include <vector>

#include "game/tasks/task_popup.h"

namespace ng::ui {
class Button;
class Image;
class RectTransform;
}  // namespace ng::ui
class TaskDragItem;

class LeverTaskPopup : public TaskPopup {
  public:
    static constexpr float kSwitchSeconds = 0.25f, kShakeSeconds = 2;

    ng::ui::Button* switchBtn = nullptr;
    ng::ui::RectTransform* switch1 = nullptr;  // the lever's top, flipped when switched
    ng::ui::RectTransform* switch2 = nullptr;  // the lever's moving part (dragged)
    float pos = 0;                             // the height switch2 moves to
    float switchFake2 = 0;                     // the height the lever must reach
    ng::Vec2 originPos{};
    bool switched = false;
    ng::ui::RectTransform* content = nullptr;
    TaskDragItem* lever = nullptr;

    void CheckSuccess();

  protected:
    void DumpPuzzle(nlohmann::ordered_json& out) const override;
    void OnFirstStart() override;
    // The garbage's leaves jump out as the switch lands.
    virtual void OnSwitched() {}
    // Builds the lever and its button into a frame (shared by both layouts).
    static void BuildLever(ng::Engine& e, ng::GameObject* parent, LeverTaskPopup* p, ng::Vec2 at);
};

class EmptyGarbageTaskPopup : public LeverTaskPopup {
  public:
    static constexpr const char* kIdentifier = "MiniTask/EmptyGarbageTaskPopup";

    ng::GameObject* leavesPosPar = nullptr;
    std::vector<ng::ui::RectTransform*> listLeavesPos;
    std::vector<ng::ui::RectTransform*> listLeaves;

    EmptyGarbageTaskPopup() { missionIngameName = MissionIngameName::EmptyGarbage; }

    void SpawnLeaves();
    static ng::GameObject* BuildTemplate(ng::Engine& e);

  protected:
    void OnFirstStart() override;
    void OnSwitched() override;
};

class ConveyorBeltPopup : public LeverTaskPopup {
  public:
    static constexpr const char* kIdentifier = "MiniTask/ConveyorBeltTaskPopup";

    ConveyorBeltPopup() { missionIngameName = MissionIngameName::ConveyorBelt; }

    static ng::GameObject* BuildTemplate(ng::Engine& e);
};
