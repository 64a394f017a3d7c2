/*
 * Runs one task row through its life: Create builds it, one of the LoadData calls sets a total and
 * the opening text, and the matching Update call moves the count forward by one. The three kinds
 * of task keep separate counters but share one label and one done flag, so a row is meant for a
 * single kind. The Update calls all go through Advance, which hands over to ShowDone when the
 * total is reached.
 */
#include "game/match/task_slot.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/game_data.h"
#include "game/match/hud_builder.h"

namespace {
std::string Progress(const std::string& stem, int32_t current, int32_t total) {
    return stem + "(" + std::to_string(current) + "/" + std::to_string(total) + ")";
}
}  // namespace

TaskSlot* TaskSlot::Create(ng::Engine& e, ng::GameObject* parent) {
    ng::GameObject* root = hud::Node(e, parent, "TaskSlot", {{0, 1}, {0, 1}, {}, {470, 40}});
    auto* bg = root->AddComponent<ng::ui::Image>();
    bg->color = ng::Color::Hex(0x2b2340, 0.55f);
    bg->raycastTarget = false;
    auto* row = root->AddComponent<TaskSlot>();
    row->txtTaskDes = hud::Label(e, root, "txtTaskDes", "", 22, {{0, 0.5f}, {0, 0.5f}, {14, 0}, {446, 38}},
                                 ng::ui::TextAnchor::MiddleLeft);
    // The label stays on one line, so a long description shrinks from size 22 towards 14 instead
    // of wrapping.
    row->txtTaskDes->bestFit = true;
    row->txtTaskDes->minSize = 14;
    row->txtTaskDes->maxSize = 22;
    row->txtTaskDes->wrap = false;
    return row;
}

void TaskSlot::LoadDataMiniGame(MissionIngameName kind, int32_t processValue) {
    mission = kind;
    idTask = static_cast<int32_t>(kind);
    processPipkinCurrent = 0;
    processPipkinTotal = processValue;
    // Cleared first so that a kind without a data row shows its bare count, such as "(0/3)", and
    // not the text of an earlier load.
    description_.clear();
    GameData* data = GameData::I();
    const auto k = static_cast<size_t>(kind);
    if (data && k < data->missionIngameData.missionIngameInfo.size()) {
        description_ = data->missionIngameData.missionIngameInfo[k].description;
    } else {
        ng::log::Warning(std::string("TaskSlot: no mini-task row for ") + ToString(kind));
    }
    if (txtTaskDes) txtTaskDes->text = Progress(description_, 0, processValue);
}

void TaskSlot::LoadDataCharMonster(int32_t total) {
    processMonsterCurrent = 0;
    processMonsterTotal = total;
    if (txtTaskDes) txtTaskDes->text = Progress("Kill all characters ", 0, total);
}

void TaskSlot::LoadDataTaskMachine(int32_t total) {
    processMachineCurrent = 0;
    processMachineTotal = total;
    if (txtTaskDes) txtTaskDes->text = Progress("Touch to machine ", 0, total);
}

void TaskSlot::UpdateTaskPipkin() {
    Advance(processPipkinCurrent, processPipkinTotal, description_);
}
void TaskSlot::UpdateTaskMonster() {
    Advance(processMonsterCurrent, processMonsterTotal, "Kill all characters ");
}
void TaskSlot::UpdateTaskMachine() {
    Advance(processMachineCurrent, processMachineTotal, "Touch to machine ");
}

// With a total of 3, the first two calls show 1/3 and 2/3, the third shows 3/3 and starts the done
// effect, and a fourth returns at once, so ShowDone cannot run twice for one count. A total of 0
// returns on the first call, so such a row never becomes done.
void TaskSlot::Advance(int32_t& current, int32_t total, const std::string& stem) {
    if (current + 1 > total) return;
    current += 1;
    if (txtTaskDes) txtTaskDes->text = Progress(stem, current, total);
    if (current == total) ShowDone();
}

void TaskSlot::ShowDone() {
    done_ = true;
    if (txtTaskDes) txtTaskDes->color = hud::kDoneYellow;
    // Older tweens on this object are killed and the scale is put back to 1, so the pulse starts
    // from the row's normal size.
    engine().tweens().Kill(&gameObject());
    transform().SetLocalScale({1, 1, 1});
    tweenAnim = ng::tween::Scale(transform(), 1.06f, 0.25f)
                    .SetLoops(-1, ng::LoopType::Yoyo)
                    .SetEase(ng::Ease::InOutQuad)
                    .handle();
    transform().SetAsFirstSibling();
    // The loop count of -1 gives the pulse no end of its own; this routine pauses it after the
    // configured delay.
    StopRoutine("StopPulse");
    StartRoutine(StopPulseLater(), "StopPulse");
}

ng::Routine TaskSlot::StopPulseLater() {
    co_await GameData::DelayColorDoneMission.Wait();
    if (auto t = tweenAnim.lock()) t->Pause();
}
