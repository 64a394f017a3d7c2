/*
 * Registers the match scene's screens as templates and makes sure its supporting objects exist.
 * The templates are registered at once, as build functions under a path prefix, while the objects
 * are created from a callback each time the match scene has loaded.
 */
#include "game/meta/match_screens.h"

#include "engine/core/engine.h"
#include "game/feedback/toast_mgr.h"
#include "game/foundation/global_ui_info.h"
#include "game/match/game_play_menu.h"
#include "game/match/time_manager.h"
#include "game/meta/game_scenes.h"
#include "game/meta/lose_popup.h"
#include "game/meta/more_time_popup.h"
#include "game/meta/revive_popup.h"
#include "game/meta/shop_booster_popup.h"
#include "game/meta/win_popup_controller.h"
#include "game/services/api.h"
#include "game/tasks/task_screens.h"

namespace {

void Screen(ng::Engine& engine, const char* identifier, ng::GameObject* (*build)(ng::Engine&)) {
    engine.RegisterTemplate(std::string(GlobalUIInfo::UIDefaultPath) + identifier, build);
}

// Runs on each match load, so each piece is looked up first and created only when absent; a second
// copy is not added.
void AddMatchPieces(ng::Engine& e) {
    if (!e.FindObjectOfType<TimeManager>(true)) e.CreateObject("TimeManager")->AddComponent<TimeManager>();
    if (!e.FindObjectOfType<ToastMgr>(true)) e.CreateObject("ToastMgr")->AddComponent<ToastMgr>();
    if (!e.FindObjectOfType<API>(true)) {
        ng::GameObject* services = e.CreateObject("API");
        // Marked to survive scene changes, so later match loads find it and skip this block. The
        // time manager and toast line created above are not marked here.
        e.DontDestroyOnLoad(services);
        services->AddComponent<API>();
    }
}

}  // namespace

void RegisterMatchScreens(ng::Engine& engine) {
    Screen(engine, GlobalUIInfo::GamePlayMenu, &GamePlayMenu::BuildTemplate);
    Screen(engine, GlobalUIInfo::SkillPopup, &ShopBoosterPopup::BuildTemplate);
    Screen(engine, GlobalUIInfo::WinPopup, &WinPopupController::BuildTemplate);
    Screen(engine, GlobalUIInfo::LosePopup, &LosePopup::BuildTemplate);
    Screen(engine, GlobalUIInfo::RevivePopup, &RevivePopup::BuildTemplate);
    Screen(engine, GlobalUIInfo::MoreTimePopup, &MoreTimePopup::BuildTemplate);
    RegisterTaskScreens(engine);
    // The callback keeps a reference to the engine and is not removed here, so calling this
    // function again would add another one. Loads of other scenes pass through it without effect.
    engine.sceneLoaded.push_back([&engine](const std::string& scene) {
        if (scene == kMatchScene) AddMatchPieces(engine);
    });
}
