#pragma once
// TaskPopup: what every mini-task popup shares. It opens and closes through its
// PopupAnimatorController; the start of the close plays "CompleteTask", the end posts
// MissionCompleled with the popup's kind once and pops it. Closing through the animator always
// means the puzzle was solved: the way out (the leave button, the back key) pops the popup with no
// animation and no event, and a lost match (Lose) does the same.
//
// The popup object is cached by the UI stack between openings and keeps its puzzle as it was; each
// opening replays only the open animation and the tutorial hand. Its routines stop while it is away
// (a kind settles or resumes its timed step through OnLeft and OnReopened); a success that lands
// while it is away closes it at the next opening. Puzzle timings run on real time, tweens on game
// time. Main thread only; the popup owns its routines and tweens.
#include <any>
#include <nlohmann/json.hpp>
#include <string>

#include "game/data/enums.h"
#include "game/foundation/base_ui_menu.h"

namespace ng::ui {
class Button;
}
class PopupAnimatorController;
class TaskHand;

class TaskPopup : public BaseUIMenu {
  public:
    PopupAnimatorController* popupAnimatorController = nullptr;
    // The tutorial hand object (absent for the kinds that have none).
    ng::GameObject* handTut = nullptr;
    TaskHand* hand = nullptr;
    // The way out: leaves the puzzle as it is and completes nothing.
    ng::ui::Button* btnLeave = nullptr;
    MissionIngameName missionIngameName = MissionIngameName::None;
    // Whether DoneTutMiniTask hides this popup's hand.
    bool listensDoneTut = false;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Starts the closing animation: the completion road.
    virtual void Close();
    void ShowTut(bool show);
    void EventEndAnimOpen();
    void EventStartAnimClose();
    virtual void EventEndAnimClose();
    // Leaves without completing (the leave button and the back key).
    void Leave();
    void HandleSafeChoice() override { Leave(); }

    // The puzzle as a script needs it to play (the dump's "task" part); the frame adds the common
    // fields.
    nlohmann::ordered_json DumpState() const;
    // Whether the close for a solved puzzle has started (no second completion can start).
    bool closing() const { return closing_; }

    static void PlaySound(const std::string& name);

  protected:
    // The kind's own state for the dump.
    virtual void DumpPuzzle(nlohmann::ordered_json& out) const = 0;
    // Once, at the first start, before the first opening's animation runs.
    virtual void OnFirstStart() {}
    // The end of each opening animation, after the hand is shown.
    virtual void OnOpened() {}
    // The popup went away unsolved (the way out, or a lost night) and its routines stopped with it:
    // a step under way is settled into a state the player can pick up from.
    virtual void OnLeft() {}
    // Each opening after the first, as it starts: a timed step that was running picks up again.
    virtual void OnReopened() {}

  private:
    void OnLose(ng::Component* sender, const std::any& param);
    void OnDoneTut(ng::Component* sender, const std::any& param);
    bool started_ = false;
    bool closing_ = false;
    bool closeDue_ = false;
    bool listening_ = false;
};
