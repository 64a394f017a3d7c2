#pragma once
// BeverageTaskPopup ("MiniTask/BeverageTaskPopup"): swipe the card down through the reader one to
// three times (drawn when the popup first starts); a swipe that stops short shows the warning. After
// the last swipe a bottle shakes and drops, then the popup closes. The card returns in 0.5 s after
// each swipe and cannot be dragged meanwhile.
#include <vector>

#include "game/tasks/task_popup.h"

namespace ng::ui {
class RectTransform;
class Text;
}  // namespace ng::ui
class TaskDragItem;

enum class BeverageCardCheckStatus : int32_t { SwipeSuccess = 0, Win = 1 };

class BeverageTaskPopup : public SingletonUIBase<BeverageTaskPopup, TaskPopup> {
  public:
    static constexpr const char* kIdentifier = "MiniTask/BeverageTaskPopup";
    static constexpr float kReturnSeconds = 0.5f, kShakeDelay = 0.5f, kShakeSeconds = 1, kFallSpeed = 10;

    int32_t checkCount = 0;
    TaskDragItem* card = nullptr;
    float cardStartPos = 0, cardEndPos = 0;  // the card's rest height and the bottom of the reader
    ng::ui::Text* notiTxt = nullptr;
    ng::GameObject* warning = nullptr;
    ng::GameObject* bottlePar = nullptr;
    std::vector<ng::ui::RectTransform*> listBottle;
    ng::ui::RectTransform* fakeBottlePos = nullptr;
    float bottleFallPos = 0;

    BeverageTaskPopup() { missionIngameName = MissionIngameName::Beverage; }

    void SetupStart();
    void ShowNoti(BeverageCardCheckStatus status, int swipeCount);
    void ResetCardPos(bool showNoti);
    void CheckSuccess();
    static ng::GameObject* BuildTemplate(ng::Engine& e);

  protected:
    void DumpPuzzle(nlohmann::ordered_json& out) const override;
    void OnFirstStart() override;
    void OnReopened() override;

  private:
    void OnCardEnd();
    ng::Routine DropBottle(ng::ui::RectTransform* bottle);
};
