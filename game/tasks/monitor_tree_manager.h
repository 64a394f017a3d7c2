#pragma once
// MonitorTreeManager ("MiniTask/MonitorTreePopup"): drag four sliders (0 to 455) to their marks.
// A slider within 3 of its mark turns green and locks; the fourth match closes the popup. Dealt
// when the popup is created, never with all four already on their marks.
#include <vector>

#include "game/tasks/task_popup.h"

namespace ng::ui {
class Image;
class RectTransform;
class Slider;
}  // namespace ng::ui

class MonitorTreeManager : public TaskPopup {
  public:
    static constexpr const char* kIdentifier = "MiniTask/MonitorTreePopup";
    static constexpr int kRange = 455;
    static constexpr float kTolerance = 3;

    std::vector<ng::ui::Slider*> listSlide;
    std::vector<int32_t> listValue;
    std::vector<ng::ui::RectTransform*> listProgressNeededTransforms;
    std::vector<ng::ui::Image*> listLiningColorImage;
    std::vector<ng::ui::Image*> listProgressNeededImage;
    int32_t progressNumber = 0;

    MonitorTreeManager() { missionIngameName = MissionIngameName::MonitorTree; }

    void Deal();
    void ChangeValue();
    bool Matched(size_t i) const;

    void OnCreate() override;
    static ng::GameObject* BuildTemplate(ng::Engine& e);

  protected:
    void DumpPuzzle(nlohmann::ordered_json& out) const override;
    void OnFirstStart() override;
};
