#pragma once
// WifiManager ("MiniTask/RebootWifiPopup"): hold the power button for maxTimeHoldInButton whole
// seconds; the bar fills meanwhile and the three signal segments light at a third, two thirds and
// the whole of the time. Letting go earlier shows "ERORR!!!!" and starts over from zero. Seconds on
// real time, the bar tween on game time.
#include <string>

#include "game/tasks/task_popup.h"

namespace ng::ui {
class Image;
class RectTransform;
class Text;
}  // namespace ng::ui
class HoldButton;

class WifiManager : public TaskPopup {
  public:
    static constexpr const char* kIdentifier = "MiniTask/RebootWifiPopup";
    static constexpr float kBarWidth = 335;

    int32_t maxTimeHoldInButton = 3;
    int32_t secondMouseDown = 0;
    bool check = true;
    ng::ui::RectTransform* pointerTranslate = nullptr;
    ng::ui::Image* vach1Image = nullptr;
    ng::ui::Image* vach2Image = nullptr;
    ng::ui::Image* vach3Image = nullptr;
    ng::ui::Image* powerImage = nullptr;
    ng::ui::Text* infoMissionText = nullptr;
    ng::ui::Image* buttonImage = nullptr;
    HoldButton* powerButton = nullptr;
    std::string buttonOn = "tasks/ui/power_on", buttonOff = "tasks/ui/power_off";

    WifiManager() { missionIngameName = MissionIngameName::RebootWifi; }

    void MouseDown();
    void MouseUp();
    void DoneMouseDown();
    void resetColorVach();
    void SetWidthProgress(float width);

    static ng::GameObject* BuildTemplate(ng::Engine& e);

  protected:
    void DumpPuzzle(nlohmann::ordered_json& out) const override;
    void OnFirstStart() override;

  private:
    ng::Routine TimeUp();
    ng::Routine Flicker();
    std::string Instruction() const;
    void Light(ng::ui::Image* segment);
};
