#pragma once
// ControlButtonPlayer: an on-screen action button of the match (hand, cabinet, mission). It acts
// when pressed; drag and release do nothing. The gamepad's and keyboard's action keys (input.h)
// press the visible button of their kind where a tap could reach it (not under a popup).
//
// What a press does is decided here; the doing belongs to the characters and the tutorial, which
// install their calls in hooks() while they live (and clear them when they go):
//   HANDSHOOT  tutorial scene: tutorialHandAttack; monster player: monsterSetAttack;
//              survivor player: survivorHandAttack
//   CABINET    survivor player only: survivorCabinetHide
//   MISSION    tutorial scene: tutorialShowMission; else GameController.ShowMission()
#include <functional>

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

enum class TYPE_BUTTONCONTROL : int32_t { NONE = 0, HANDSHOOT = 1, CABINET = 2, MISSION = 3 };
const char* ToString(TYPE_BUTTONCONTROL t);

class ControlButtonPlayer : public ng::Component, public ng::ui::IPointerDownHandler {
  public:
    TYPE_BUTTONCONTROL type_buttoncontrol = TYPE_BUTTONCONTROL::NONE;
    // Presses this control took (fingers, keys, gamepad), for the dump and tests.
    int32_t pressCount = 0;
    // Raised on every press of this control, before its action (the tutorial's highlight ends on it,
    // whether a finger, a key or the gamepad pressed).
    ng::ui::UiEvent<> onPress;

    struct Hooks {
        std::function<void()> survivorHandAttack;
        std::function<void()> monsterSetAttack;
        std::function<void()> survivorCabinetHide;
        std::function<void()> tutorialHandAttack;
        std::function<void()> tutorialShowMission;
    };
    static Hooks& hooks();

    void OnPointerDown(ng::ui::PointerEventData& e) override;
    void OnUpdate() override;
    // The press itself (pointer, gamepad or a test).
    void Press();

    static bool InTutorialScene(const ng::Engine& engine);
};
