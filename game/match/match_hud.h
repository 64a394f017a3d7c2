#pragma once
// MatchHud: what the level and its objects ask of the match screen ("MainUI/GamePlayMenu"): the
// clock, the collectable set of the match, the drawn names, the slot row, the avatar row, the
// machine counter and the single task row.
//
// The screen registers itself as the current HUD when it is created and clears the registration
// when it goes (ClearCurrentMatchHud with itself). The pointer is not owned: the screen must clear
// it before it dies. With no HUD registered every caller skips its HUD step, so a level also runs
// in tests and in scenes without the match screen. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

class MatchHud {
  public:
    virtual ~MatchHud() = default;

    // Seconds left on the countdown.
    virtual float currentTimeCountdown() const = 0;
    // The collectable set of this match (index into the collectable table).
    virtual int32_t currentCollect() const = 0;
    // The distinct names drawn for this match's characters; bots take entries 0 to 4.
    virtual const std::vector<std::string>& listNamePlayer() const = 0;

    // The slot row: totalItem collectable or mission slots.
    virtual void LoadItemsCollectIngame(int32_t totalItem) = 0;
    // The machine-stage counter.
    virtual void SetItemDisplayIngame(int32_t currentValue, int32_t totalValue) = 0;
    // The avatar row: one more avatar; and the carried count or caught look of a character's avatar.
    virtual void LoadAlivePanel(int32_t idChar, int32_t idSkin, bool bothasskin) = 0;
    virtual void CheckStateAlive(bool isAlive, int32_t idChar, int32_t idValue) = 0;

    // The slot row as it stands (slotItemList, in order): each slot's idSlot, and its two looks.
    virtual int32_t SlotCount() const = 0;
    virtual int32_t SlotId(int32_t index) const = 0;
    virtual void UpdateStateItemCollect(int32_t index) = 0;
    virtual void UpdateStateMission(int32_t index) = 0;

    // The single monster-or-machine task row (taskSlot), when the screen made one.
    virtual bool HasTaskSlot() const = 0;
    virtual void UpdateTaskMachine() = 0;
};

// The registered HUD, or null.
MatchHud* CurrentMatchHud();
// Registers the HUD (replacing any other).
void SetCurrentMatchHud(MatchHud* hud);
// Clears the registration if it is this HUD.
void ClearCurrentMatchHud(MatchHud* hud);
