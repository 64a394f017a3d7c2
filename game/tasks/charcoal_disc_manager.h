#pragma once
// CharcoalDiscManager ("MiniTask/CharcoalDisc"): hold the lever down while the disc plays; the
// record player's arm turns and the music plays. After maxTimeRepare seconds of holding, the next
// second closes the popup. Letting go earlier stops the music and puts the lever back. Seconds on
// real time, the arm's tween on game time. The line under the deck says when a hold ended too soon.
#include "engine/core/math.h"
#include "game/tasks/task_popup.h"

namespace ng::ui {
class RectTransform;
class Text;
}  // namespace ng::ui
class HoldButton;
class RotateImg;

class CharcoalDiscManager : public TaskPopup {
  public:
    static constexpr const char* kIdentifier = "MiniTask/CharcoalDisc";
    static constexpr ng::Vec2 kLeverHome{271, 12}, kLeverHeld{150, 80};
    static constexpr float kLeverHeldAngle = -25, kPointerTurn = 240, kDiscSpeed = -200;

    int32_t maxTimeRepare = 3;
    int32_t secondMouseDown = 0;
    bool check = true;
    ng::ui::RectTransform* pointerRotate = nullptr;
    ng::ui::RectTransform* leverRotate = nullptr;
    HoldButton* repareButton = nullptr;
    RotateImg* discSpin = nullptr;  // the record turns while the music plays
    ng::ui::Text* infoText = nullptr;
    static constexpr const char* kInfo = "HOLD THE LEVER UNTIL THE SONG ENDS";
    static constexpr const char* kHeldInfo = "KEEP HOLDING...";
    static constexpr const char* kTooSoonInfo = "TOO SOON! HOLD IT UNTIL THE SONG ENDS";

    CharcoalDiscManager() { missionIngameName = MissionIngameName::CharcoalDisc; }

    void MouseDown();
    void MouseUp();
    void Close() override;

    static ng::GameObject* BuildTemplate(ng::Engine& e);

  protected:
    void DumpPuzzle(nlohmann::ordered_json& out) const override;
    void OnFirstStart() override;

  private:
    ng::Routine TimeUp();
    static void StopShot();
    void SetInfo(const char* text, ng::Color color);
};
