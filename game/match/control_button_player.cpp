/*
 * Turns a touch or an action key into one action for the button's kind. OnPointerDown and OnUpdate
 * both end in Press, which counts the press, raises onPress and then picks the action from the
 * scene, the player's side and the button type. The actions are callbacks in one Hooks object
 * shared by all buttons, and an empty hook leaves the press counted but without effect. The
 * mission button outside the tutorial uses no hook and asks the GameController directly.
 */
#include "game/match/control_button_player.h"

#include "engine/core/engine.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/match/game_controller.h"

const char* ToString(TYPE_BUTTONCONTROL t) {
    switch (t) {
        case TYPE_BUTTONCONTROL::NONE:
            return "NONE";
        case TYPE_BUTTONCONTROL::HANDSHOOT:
            return "HANDSHOOT";
        case TYPE_BUTTONCONTROL::CABINET:
            return "CABINET";
        case TYPE_BUTTONCONTROL::MISSION:
            return "MISSION";
    }
    return "?";
}

// Built on first use; a hook set through the returned reference takes effect for all buttons at
// their next press.
ControlButtonPlayer::Hooks& ControlButtonPlayer::hooks() {
    static Hooks h;
    return h;
}

bool ControlButtonPlayer::InTutorialScene(const ng::Engine& engine) {
    const std::string& s = engine.activeSceneName();
    return s == "TutorialScene" || s == "TutorialMode3Scene";
}

void ControlButtonPlayer::OnPointerDown(ng::ui::PointerEventData&) {
    Press();
}

void ControlButtonPlayer::OnUpdate() {
    auto* input = engine().GetSystem<ng::InputSystem>();
    if (!input) return;
    // Left unset for NONE, which returns from the switch before it is read.
    ng::InputAction a;
    switch (type_buttoncontrol) {
        case TYPE_BUTTONCONTROL::HANDSHOOT:
            a = ng::InputAction::Hand;
            break;
        case TYPE_BUTTONCONTROL::CABINET:
            a = ng::InputAction::Cabinet;
            break;
        case TYPE_BUTTONCONTROL::MISSION:
            a = ng::InputAction::Mission;
            break;
        default:
            return;
    }
    if (!input->GetActionDown(a)) return;
    // A greyed-out button does not answer its key either.
    if (auto* b = gameObject().GetComponent<ng::ui::Selectable>(); b && !b->IsInteractable()) return;
    // Nor one that a tap could not reach: under a popup (an open mini-task, the settings) its key
    // would act behind the player's back and open a second task over the first.
    if (auto* ui = engine().GetSystem<ng::ui::UISystem>(); ui && !ui->IsReachable(gameObject())) return;
    Press();
}

void ControlButtonPlayer::Press() {
    const Hooks& h = hooks();
    auto call = [](const std::function<void()>& f) {
        if (f) f();
    };
    const bool tutorial = InTutorialScene(engine());
    GameController* gc = engine().FindObjectOfType<GameController>();
    // Without a GameController the player counts as a survivor.
    const bool monster = gc && IsMonster(gc->typeCharacter);
    // The count and the event come before the action and do not depend on it: a monster's cabinet
    // press is still recorded though it does nothing.
    if (type_buttoncontrol != TYPE_BUTTONCONTROL::NONE) {
        ++pressCount;
        onPress.Invoke();
    }
    switch (type_buttoncontrol) {
        case TYPE_BUTTONCONTROL::NONE:
            return;
        case TYPE_BUTTONCONTROL::HANDSHOOT:
            // The tutorial is tested first, so its hook wins even for a monster player.
            if (tutorial)
                call(h.tutorialHandAttack);
            else if (monster)
                call(h.monsterSetAttack);
            else
                call(h.survivorHandAttack);
            return;
        case TYPE_BUTTONCONTROL::CABINET:
            if (!monster) call(h.survivorCabinetHide);
            return;
        case TYPE_BUTTONCONTROL::MISSION:
            if (tutorial)
                call(h.tutorialShowMission);
            else if (gc)
                gc->ShowMission();
            return;
    }
}
