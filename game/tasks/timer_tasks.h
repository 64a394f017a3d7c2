#pragma once
// The two one-press timer tasks: press once, then wait. Nothing in the popup stops them once
// pressed; leaving the popup pauses the wait, and it goes on from there when the popup opens again.
//   UploadManager ("MiniTask/UploadFilePopup"): the upload runs timeMaxEstimate seconds, counting
//   the seconds left down on real time; the progress fill is a game-time tween.
//   ReplaceWaterJug ("MiniTask/ReplaceWaterJug"): the new jug fills and the dispenser empties over
//   timeCooldown seconds (game-time tweens); the end of the dispenser's tween closes the popup.
#include "game/tasks/task_popup.h"

namespace ng::ui {
class Button;
class Image;
class Text;
class UIAnimator;
}  // namespace ng::ui

class UploadManager : public TaskPopup {
  public:
    static constexpr const char* kIdentifier = "MiniTask/UploadFilePopup";

    int32_t timeMaxEstimate = 4;
    int32_t timeProgressEstimate = 0;
    ng::ui::Image* pointerTranslate = nullptr;
    ng::GameObject* uploadObject = nullptr;
    ng::GameObject* progressObject = nullptr;
    ng::GameObject* timeObject = nullptr;
    ng::ui::Text* timeText = nullptr;
    ng::ui::Text* infoProgressText = nullptr;
    ng::ui::UIAnimator* anim = nullptr;
    ng::ui::Button* uploadButton = nullptr;

    UploadManager() { missionIngameName = MissionIngameName::UploadFile; }

    void OnClickUpload();

    static ng::GameObject* BuildTemplate(ng::Engine& e);

  protected:
    void DumpPuzzle(nlohmann::ordered_json& out) const override;
    void OnFirstStart() override;
    void OnLeft() override;
    void OnReopened() override;

  private:
    ng::Routine TimeRemain();
    // The fill to the end and the countdown, over the seconds still left.
    void Run();
    bool uploading_ = false;
};

class ReplaceWaterJug : public TaskPopup {
  public:
    static constexpr const char* kIdentifier = "MiniTask/ReplaceWaterJug";

    int32_t timeCooldown = 3;
    ng::ui::Image* fill1 = nullptr;
    ng::ui::Image* fill2 = nullptr;
    ng::ui::Button* replaceBtn = nullptr;
    ng::GameObject* blockClick = nullptr;

    ReplaceWaterJug() { missionIngameName = MissionIngameName::ReplaceWaterJug; }

    void ClickReplaceButton();
    void FillWaterJug();

    static ng::GameObject* BuildTemplate(ng::Engine& e);

  protected:
    void DumpPuzzle(nlohmann::ordered_json& out) const override;
    void OnFirstStart() override;
    void OnLeft() override;
    void OnReopened() override;

  private:
    // Both fills to their ends over `seconds`; the dispenser's end closes the popup.
    void Fill(float seconds);
    bool filling_ = false;
};
