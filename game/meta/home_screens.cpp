/*
 * Ties the identifiers of three screens to the functions that build them.
 */
#include "game/meta/home_screens.h"

#include "engine/core/engine.h"
#include "game/foundation/global_ui_info.h"
#include "game/meta/currency_manager.h"
#include "game/meta/home_menu.h"
#include "game/meta/scene_components.h"

namespace {
void Screen(ng::Engine& engine, const char* identifier, ng::GameObject* (*build)(ng::Engine&)) {
    // The key is UIDefaultPath followed by the identifier. HomeSceneManager gives CanvasManager
    // the same prefix, so a change to it must reach both sides or the home menu is not found.
    engine.RegisterTemplate(std::string(GlobalUIInfo::UIDefaultPath) + identifier, build);
}
}  // namespace

void RegisterHomeScreens(ng::Engine& engine) {
    Screen(engine, GlobalUIInfo::SplMenu, &SplMenu::BuildTemplate);
    Screen(engine, GlobalUIInfo::HomeMenu, &HomeMenu::BuildTemplate);
    Screen(engine, GlobalUIInfo::NotEnoughCoinPopup, &NotEnoughtCoinPopup::BuildTemplate);
}
