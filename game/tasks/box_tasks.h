#pragma once
// The box tasks, both dragged in an area drawn at half size (its numbers are the layouts' own).
//   PutBoxManager ("MiniTask/PutBox"): drag each of three boxes onto its own shelf; a box let go
//   within 2 units of its drop point (1.2 units above the shelf) snaps there; the third closes.
//   CloseBoxManager ("MiniTask/CloseBox"): press a lid to close the lids, then drag the tape onto the
//   seam; a tape let go within 2.5 units of the seam after the lids are closed completes.
#include <vector>

#include "game/tasks/task_popup.h"

namespace ng::ui {
class Button;
class Image;
class RectTransform;
class UIAnimator;
}  // namespace ng::ui
class TaskDragItem;

class BoxItemTaskController : public ng::Component {
  public:
    int32_t boxIndex = 0;
    TaskDragItem* drag = nullptr;
};

class PutBoxManager : public SingletonUIBase<PutBoxManager, TaskPopup> {
  public:
    static constexpr const char* kIdentifier = "MiniTask/PutBox";
    static constexpr float kAreaScale = 0.5f;
    static constexpr float kDropRaise = 1.2f, kDropReach = 2.0f, kSnapSeconds = 0.25f;

    std::vector<ng::ui::RectTransform*> listProgress;  // the shelves
    std::vector<BoxItemTaskController*> listBox;
    int32_t donePutBox = 0;

    PutBoxManager() { missionIngameName = MissionIngameName::PutBox; }

    // The shelf's drop point, in the area's units.
    ng::Vec2 DropPoint(size_t shelf) const;
    // A box let go at a position (area units); true when it was taken.
    bool CheckSuccess(int32_t boxIndex, ng::Vec2 boxPos);
    void DealShelves();

    void OnCreate() override;
    static ng::GameObject* BuildTemplate(ng::Engine& e);

  protected:
    void DumpPuzzle(nlohmann::ordered_json& out) const override;
    void OnFirstStart() override;
};

class CloseBoxManager : public SingletonUIBase<CloseBoxManager, TaskPopup> {
  public:
    static constexpr const char* kIdentifier = "MiniTask/CloseBox";
    static constexpr float kTapeReach = 2.5f;

    std::vector<ng::ui::Button*> listLidOpen;
    std::vector<ng::ui::Image*> listLidClose;
    ng::GameObject* zoneTapeLine = nullptr;
    ng::GameObject* tapeLine = nullptr;
    ng::ui::RectTransform* targetPos = nullptr;
    TaskDragItem* tape = nullptr;
    bool canCheck = false;

    CloseBoxManager() { missionIngameName = MissionIngameName::CloseBox; }

    void OnClickLidButton();
    // The tape let go: true when it completed the task.
    bool CheckSuccess();

    static ng::GameObject* BuildTemplate(ng::Engine& e);

  protected:
    void DumpPuzzle(nlohmann::ordered_json& out) const override;
    void OnFirstStart() override;
};
