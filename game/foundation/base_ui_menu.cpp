#include "game/foundation/base_ui_menu.h"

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

void BaseUIMenu::HandleSafeChoice() {}
