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

void BaseUIMenu::SetBackButton(ng::ui::Button* button) {
    backButton_ = ng::Handle<ng::ui::Button>(button);
}

void BaseUIMenu::HandleSafeChoice() {
    ng::ui::Button* b = backButton_.Get();
    if (!b || !b->isActiveAndEnabled() || !b->IsInteractable()) return;
    const ng::ui::GroupState g = ng::ui::GroupStateOf(b->gameObject());
    if (g.alpha <= 0 || !g.interactable || !g.blocksRaycasts) return;
    // A button still hidden behind its delay, or under a closing popup's blocker, is not a road yet.
    if (auto* ui = engine().GetSystem<ng::ui::UISystem>(); ui && !ui->IsReachable(b->gameObject())) return;
    b->Press();
}
