#pragma once
// SlotItemsIngame: one slot of the match screen's goal row. On the first night it shows a target
// object still to deliver (faint until delivered); on the second a mini-task still to solve (ticked
// when solved). The tutorial screen uses the same slot.
// Lives on its object under the goal row; tweens die with it.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ng::ui {
class Image;
}

class SlotItemsIngame : public ng::Component {
  public:
    static constexpr float kFade = 0.2f;
    static constexpr float kPieceAlpha = 0.35f;
    static constexpr float kMissionAlpha = 0.8f;
    static constexpr float kSolvedAlpha = 0.5f;

    int32_t idSlot = 0;  // the piece index on Night1, the MissionIngameName value on Night2
    ng::ui::Image* icon = nullptr;
    ng::Vec2 sizeOriginal{75, 75};
    ng::GameObject* checkDone = nullptr;

    // The slot's template: a framed icon with its tick, under parent.
    static SlotItemsIngame* Create(ng::Engine& engine, ng::GameObject* parent);

    void InitData(int32_t indexCollection, int32_t indexValue);
    // A delivered piece: the icon pops and shows in full.
    void UpdateStateItemCollect();
    // A solved mini-task: the icon dims and the tick shows.
    void UpdateStateMission();
    // Tutorial: the slot shows piece idCollect of the set as already collected.
    void InitDataCollect(int32_t indexCollection, int32_t idCollect);

  private:
    void ShowPiece(int32_t indexCollection, int32_t piece, float alpha);
    void ShowMission(int32_t kind, float alpha);
    void FadeIcon(float alpha);
};
