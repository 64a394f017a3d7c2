#pragma once
// The press-and-find tasks.
//   CameraTiviManager ("MiniTask/CameraTivi"): switch on all eight screens; screens stay on.
//   FindBearManager ("MiniTask/FindBear"): open cabinets until one holds a bear; eight of the
//   cabinets do, dealt once per popup object; at most one cabinet is open at a time.
#include <string>
#include <vector>

#include "game/tasks/task_popup.h"

namespace ng::ui {
class Button;
}

class CameraTiviManager : public TaskPopup {
  public:
    static constexpr const char* kIdentifier = "MiniTask/CameraTivi";
    static constexpr int kScreens = 8;

    std::vector<ng::ui::Button*> listTiviButton;
    std::vector<std::string> listScreenTiviSprite;
    int32_t progressButtonOpen = 0;

    CameraTiviManager() { missionIngameName = MissionIngameName::CameraTivi; }

    void OnClickButton(int id);
    static ng::GameObject* BuildTemplate(ng::Engine& e);

  protected:
    void DumpPuzzle(nlohmann::ordered_json& out) const override;
    void OnFirstStart() override;
};

class FindBearManager : public TaskPopup {
  public:
    static constexpr const char* kIdentifier = "MiniTask/FindBear";
    static constexpr int kBears = 8;
    static constexpr ng::Vec2 kClosed{424, 197}, kOpenBear{424, 297}, kOpenEmpty{424, 291};

    std::vector<ng::ui::Button*> listButton;
    std::vector<bool> listButtonHaveBear;
    std::vector<bool> listButtonOnOrOff;
    std::string cabinetHaveBear = "tasks/ui/cabinet_bear", cabinetDontHaveBear = "tasks/ui/cabinet_empty",
                buttonOff = "tasks/ui/cabinet_closed";
    // Cabinets are drawn at this fraction of their layout size (424 units wide).
    float layoutScale = 0.5f;

    FindBearManager() { missionIngameName = MissionIngameName::FindBear; }

    void Deal();
    void OnClickButton(int index);
    void OnCreate() override;
    static ng::GameObject* BuildTemplate(ng::Engine& e);

  protected:
    void DumpPuzzle(nlohmann::ordered_json& out) const override;
    void OnFirstStart() override;

  private:
    void Show(size_t i, const std::string& sprite, ng::Vec2 size, bool open);
};
