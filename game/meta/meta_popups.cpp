/*
 * Ties each meta popup's identifier to the static function that builds its object tree. The key is
 * the UI path prefix plus the identifier, the same form that ScreenRegistered looks up, so a
 * change to either part must be made on both sides.
 */
#include "game/meta/meta_popups.h"

#include <string>

#include "engine/core/engine.h"
#include "game/foundation/global_ui_info.h"
#include "game/meta/daily_reward_popup.h"
#include "game/meta/first_edit_profile_popup.h"
#include "game/meta/new_skin_popup.h"
#include "game/meta/setting_popup.h"
#include "game/meta/skin_popup.h"
#include "game/meta/spin_popup.h"

namespace {

void Screen(ng::Engine& engine, const char* identifier, ng::GameObject* (*build)(ng::Engine&)) {
    engine.RegisterTemplate(std::string(GlobalUIInfo::UIDefaultPath) + identifier, build);
}

}  // namespace

void RegisterMetaPopups(ng::Engine& engine) {
    Screen(engine, GlobalUIInfo::SettingPopup, &SettingPopup::BuildTemplate);
    Screen(engine, GlobalUIInfo::FirstEditProfilePopup, &FirstEditProfilePopup::BuildTemplate);
    Screen(engine, GlobalUIInfo::DailyRewardPopup, &DailyRewardPopup::BuildTemplate);
    Screen(engine, GlobalUIInfo::SpinPopup, &SpinPopup::BuildTemplate);
    Screen(engine, GlobalUIInfo::SkinPopup, &SkinPopup::BuildTemplate);
    Screen(engine, GlobalUIInfo::NewSkinPopup, &NewSkinPopup::BuildTemplate);
}
