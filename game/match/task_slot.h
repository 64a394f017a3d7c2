#pragma once
// TaskSlot: one row of the match screen's task list: a mini-task to solve, the survivors to catch
// or the machine stages to work, with its progress "(current/total)". A finished row turns yellow,
// pulses for a moment and moves to the top of the list.
// Lives on its object under the task list; its routine and tweens die with it.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "game/data/enums.h"

namespace ng::ui {
class Text;
}

class TaskSlot : public ng::Component {
  public:
    ng::ui::Text* txtTaskDes = nullptr;
    ng::TweenHandle tweenAnim;  // the done pulse while it plays
    int32_t idTask = 0;
    MissionIngameName mission = MissionIngameName::None;
    int32_t processPipkinCurrent = 0, processPipkinTotal = 0;
    int32_t processMonsterCurrent = 0, processMonsterTotal = 0;
    int32_t processMachineCurrent = 0, processMachineTotal = 0;

    // The row's template, under parent.
    static TaskSlot* Create(ng::Engine& engine, ng::GameObject* parent);

    void LoadDataMiniGame(MissionIngameName kind, int32_t processValue);
    void UpdateTaskPipkin();
    void LoadDataCharMonster(int32_t total);
    void UpdateTaskMonster();
    void LoadDataTaskMachine(int32_t total);
    void UpdateTaskMachine();

    bool done() const { return done_; }

  private:
    // current += 1 and the text follows, unless it already reached total.
    void Advance(int32_t& current, int32_t total, const std::string& stem);
    void ShowDone();
    ng::Routine StopPulseLater();
    std::string description_;
    bool done_ = false;
};
