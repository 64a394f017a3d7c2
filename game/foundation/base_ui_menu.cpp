/*
 * Base behaviour for menus: closing through the CanvasManager, and a list of back buttons that
 * HandleSafeChoice can press for the player. The list holds handles rather than plain pointers, so
 * a button that no longer exists is skipped.
 */
#include "game/foundation/base_ui_menu.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "game/foundation/canvas_manager.h"

const char* ToString(eUILayer layer) {
    switch (layer) {
        case eUILayer::Background:
            return "Background";
        case eUILayer::Menu:
            return "Menu";
        case eUILayer::Popup:
            return "Popup";
        case eUILayer::AlwaysOnTop:
            return "AlwaysOnTop";
    }
    return "?";
}

void BaseUIMenu::Init(const std::vector<std::any>&) {}

void BaseUIMenu::Pop() {
    CanvasManager::PopSelf(this, false);
}

// Replaces the whole list; null just empties it.
void BaseUIMenu::SetBackButton(ng::ui::Button* button) {
    backButtons_.clear();
    AddBackButton(button);
}

void BaseUIMenu::AddBackButton(ng::ui::Button* button) {
    if (button) backButtons_.push_back(ng::Handle<ng::ui::Button>(button));
}

ng::ui::Button* BaseUIMenu::backButton() const {
    for (const auto& h : backButtons_)
        if (ng::ui::Button* b = h.Get()) return b;
    return nullptr;
}

namespace {
// True only if a player could press the button now: enabled, interactable, visible through its
// groups and not covered. Without a UI system the cover check is left out.
bool CanPress(ng::Engine& engine, ng::ui::Button* b) {
    if (!b || !b->isActiveAndEnabled() || !b->IsInteractable()) return false;
    const ng::ui::GroupState g = ng::ui::GroupStateOf(b->gameObject());
    if (g.alpha <= 0 || !g.interactable || !g.blocksRaycasts) return false;
    // A button still hidden behind its delay, or under a closing popup's blocker, is not a road yet.
    auto* ui = engine.GetSystem<ng::ui::UISystem>();
    return !ui || ui->IsReachable(b->gameObject());
}
}  // namespace

// Tries the buttons in the order they were added and presses the first usable one, at most one per
// call. It returns right after the press and does nothing if none is usable.
void BaseUIMenu::HandleSafeChoice() {
    for (const auto& h : backButtons_)
        if (ng::ui::Button* b = h.Get(); CanPress(engine(), b)) {
            b->Press();
            return;
        }
}
