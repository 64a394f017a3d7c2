/*
 * Drives a task popup from opening to solved or left. Enabling starts the open animation, and the
 * first start hooks up the animator, the leave button and the match events. A solved puzzle calls
 * Close, whose animation leads to the sound, the completion event and the pop; Leave and a lost
 * match pop directly. The flags started_, closing_ and closeDue_ tell these roads apart across
 * reopenings of the same object.
 */
#include "game/tasks/task_popup.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/popup_animator_controller.h"
#include "game/foundation/event_dispatcher.h"
#include "game/tasks/task_hand.h"

void TaskPopup::PlaySound(const std::string& name) {
    if (AudioManager::Exists()) AudioManager::Instance()->Shot(name);
}

void TaskPopup::OnEnable() {
    closing_ = false;
    if (popupAnimatorController) popupAnimatorController->OpenAnimator();
    // The first opening stops here, as OnStart has not run yet; only later ones count as
    // reopenings.
    if (!started_) return;
    OnReopened();
    if (closeDue_) {
        // Cleared before Close, which may set it again if the popup is still inactive.
        closeDue_ = false;
        Close();
    }
}

void TaskPopup::OnDisable() {
    // closing_ stays set through the pop that follows a solved puzzle, so OnLeft is skipped then;
    // the next OnEnable resets it.
    if (started_ && !closing_ && !gameObject().IsDestroyRequested()) OnLeft();
}

void TaskPopup::OnStart() {
    if (started_) return;
    started_ = true;
    ShowTut(false);
    ng::Handle<TaskPopup> self(this);
    if (PopupAnimatorController* a = popupAnimatorController) {
        if (hand)
            a->SetEventEndAnimOpenPopup([self] {
                if (TaskPopup* p = self.Get()) p->EventEndAnimOpen();
            });
        else
            a->SetEventEndAnimOpenPopup([self] {
                if (TaskPopup* p = self.Get()) p->OnOpened();
            });
        a->SetEventStartAnimClosePopup([self] {
            if (TaskPopup* p = self.Get()) p->EventStartAnimClose();
        });
        a->SetEventEndAnimClosePopup([self] {
            if (TaskPopup* p = self.Get()) p->EventEndAnimClose();
        });
    }
    if (btnLeave)
        btnLeave->onClick.AddListener([self] {
            if (TaskPopup* p = self.Get()) p->Leave();
        });
    EventDispatcherExtension::RegisterListener(this, EventID::Lose, EventListener(this, &TaskPopup::OnLose));
    // OnDestroy tests listensDoneTut again to unregister, so its value must not change after this
    // point.
    if (listensDoneTut)
        EventDispatcherExtension::RegisterListener(this, EventID::DoneTutMiniTask,
                                                   EventListener(this, &TaskPopup::OnDoneTut));
    listening_ = true;
    OnFirstStart();
}

void TaskPopup::OnDestroy() {
    if (!listening_) return;
    if (EventDispatcher::HasListener(EventID::Lose))
        EventDispatcher::RemoveListener(EventID::Lose, EventListener(this, &TaskPopup::OnLose));
    if (listensDoneTut && EventDispatcher::HasListener(EventID::DoneTutMiniTask))
        EventDispatcher::RemoveListener(EventID::DoneTutMiniTask, EventListener(this, &TaskPopup::OnDoneTut));
}

void TaskPopup::Close() {
    // A second call during the animation is ignored, so one solve cannot post completion twice.
    if (closing_) return;
    if (!gameObject().activeInHierarchy()) {
        // Solved while away (a success tween ran on after the way out): the close waits for the
        // next opening.
        if (started_) closeDue_ = true;
        return;
    }
    closing_ = true;
    if (btnLeave) btnLeave->SetInteractable(false);
    if (popupAnimatorController) {
        popupAnimatorController->CloseAnimator();
    } else {
        // With no animator both steps run back to back, so the sound, the event and the pop still
        // happen.
        EventStartAnimClose();
        EventEndAnimClose();
    }
}

void TaskPopup::ShowTut(bool show) {
    if (hand)
        hand->Show(show);
    else if (handTut)
        handTut->SetActive(show);
}

void TaskPopup::EventEndAnimOpen() {
    if (hand) hand->Play();
    OnOpened();
}

void TaskPopup::EventStartAnimClose() {
    PlaySound("CompleteTask");
}

void TaskPopup::EventEndAnimClose() {
    EventDispatcherExtension::PostEvent(this, EventID::MissionCompleled, missionIngameName);
    // The object is kept for reuse, so the button that Close switched off must work at the next
    // opening.
    if (btnLeave) btnLeave->SetInteractable(true);
    Pop();
}

void TaskPopup::Leave() {
    // The back key does not go through the button, so closing_ is tested here too; otherwise it
    // could pop a solved popup before completion is posted.
    if (closing_ || !gameObject().activeInHierarchy()) return;
    Pop();
}

void TaskPopup::OnLose(ng::Component*, const std::any&) {
    // Listeners stay registered while the popup is away, so an inactive one must ignore the event
    // and not pop.
    if (!gameObject().activeInHierarchy()) return;
    // No animation, no sound, no completion: the spot stays open.
    Pop();
}

void TaskPopup::OnDoneTut(ng::Component*, const std::any&) {
    ShowTut(false);
}

nlohmann::ordered_json TaskPopup::DumpState() const {
    nlohmann::ordered_json out;
    out["identifier"] = UIIdentifier;
    out["missionIngameName"] = ToString(missionIngameName);
    out["closing"] = closing_;
    out["handShown"] = hand ? hand->shown() : (handTut && handTut->activeSelf());
    // Runs last, so the kind's own fields follow the common ones in the ordered output.
    DumpPuzzle(out);
    return out;
}
