/*
 * Describes the game clock and the open popups of the menus around a match. The function at the
 * end asks the canvas manager for the open screens of the popup layer, finds the class of each by
 * dynamic_cast and calls the matching helper, which reads the popup's widgets and fields into one
 * object. That object is stored under the class name, so a script finds a popup by name and sees
 * that it is closed when the key is missing. The clock part is written whether or not a popup is
 * open.
 */
#include "game/automation/popup_dump.h"

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/automation/dump.h"
#include "game/data/game_clock.h"
#include "game/data/game_data.h"
#include "game/foundation/canvas_manager.h"
#include "game/meta/daily_reward_popup.h"
#include "game/meta/item_skin_shop.h"
#include "game/meta/new_skin_popup.h"
#include "game/meta/setting_popup.h"
#include "game/meta/skin_popup.h"
#include "game/meta/spin_popup.h"

using Json = nlohmann::ordered_json;

namespace {

// The time is read once so that "now" and "dayOfYear" describe the same moment even at midnight.
// The free spin and daily values come from the popup classes' static functions, so they are there
// with those popups closed.
Json Clock() {
    Json c;
    const std::time_t now = GameClock::Now();
    c["now"] = GameClock::Format(now);
    c["dayOfYear"] = GameClock::DayOfYear(now);
    c["secondsToFreeSpin"] = SpinPopup::SecondsToFreeSpin();
    c["canClaimDaily"] = DailyRewardPopup::CanClaimToday();
    c["dailyOpensOnHome"] = DailyRewardPopup::ShouldOpenOnHome();
    return c;
}

// A missing toggle reads as off and a missing text as empty, so each key has a value of its usual
// type.
Json Settings(SettingPopup& p) {
    Json j;
    j["isSelectModeSetting"] = p.isSelectModeSetting;
    j["sound"] = p.soundToggle && p.soundToggle->isOn();
    j["music"] = p.musicToggle && p.musicToggle->isOn();
    j["vibrate"] = p.vibrateToggle && p.vibrateToggle->isOn();
    j["playerName"] = p.inputField ? p.inputField->text() : "";
    j["version"] = p.versionText ? p.versionText->text : "";
    j["pausing"] = p.pausing();
    j["homeButton"] = DumpShown(p.homeButton);
    j["resumeButton"] = DumpShown(p.resumeButton);
    j["closeBtn"] = DumpShown(p.closeBtn);
    return j;
}

Json Daily(DailyRewardPopup& p) {
    Json j;
    GameData* data = GameData::I();
    j["indexOfDayDaily"] = data ? data->IndexOfDayDaily() : 0;
    // The index counts from 0 and the dump from 1: index 0 is day 1. "indexOfDayDaily" above is
    // the stored value, passed on as it is.
    j["day"] = DailyRewardPopup::CurrentDayIndex() + 1;
    j["canClaimToday"] = DailyRewardPopup::CanClaimToday();
    Json claimed = Json::array(), canGet = Json::array(), values = Json::array();
    // The three arrays are filled in step, so entry i of each is the same day. Entry 0 belongs to
    // "day" 1.
    for (int i = 0; i < DailyRewardPopup::kDays; ++i) {
        claimed.push_back(DumpShown(p.claimeds[static_cast<size_t>(i)]));
        canGet.push_back(DumpShown(p.canGets[static_cast<size_t>(i)]));
        values.push_back(p.valueReward[static_cast<size_t>(i)] ? p.valueReward[static_cast<size_t>(i)]->text
                                                               : "");
    }
    j["claimeds"] = claimed;
    j["canGets"] = canGet;
    j["valueReward"] = values;
    j["claim"] = DumpShown(p.claim);
    j["claimX2"] = DumpShown(p.claimX2);
    j["noThanks"] = DumpShown(p.noThanks);
    j["closeButton"] = DumpShown(p.closeButton);
    return j;
}

Json Spin(SpinPopup& p) {
    Json j;
    j["isFreeSpin"] = p.isFreeSpin;
    j["timeRemaining"] = p.timeRemaining;
    j["spinButton"] = DumpShown(p.spinButton);
    j["spinAdsButton"] = DumpShown(p.spinAdsButton);
    // The popup may have no wheel. Each use below tests w and falls back to a still wheel: an
    // empty text, not spinning, angle 0, piece 0.
    PickerWheel* w = p.pickerWheel;
    j["notifText"] = w && w->notifText ? w->notifText->text : "";
    j["isSpinning"] = w && w->IsSpinning();
    j["angle"] = w ? w->Angle() : 0.0f;
    j["pieceUnderPointer"] = w ? w->PieceUnderPointer() : 0;
    Json prizes = Json::array();
    // The prize list is built afresh by the popup class and not read from the wheel's pieces.
    for (const RewardConfig& e : SpinPopup::BuildEntries()) {
        Json prize;
        prize["rewardType"] = ToString(e.rewardType);
        prize["itemResourceType"] = ToString(e.itemResourceType);
        prize["value"] = e.Value();
        prize["rate"] = e.rate;
        prizes.push_back(prize);
    }
    j["prizes"] = prizes;
    j["rewardShowing"] = p.rewardShowing();
    // The prize keys exist just while the reward is showing, so a script cannot pick up a
    // pieceIndex before there is a result.
    if (p.rewardShowing()) {
        j["pieceIndex"] = p.pieceIndex;
        j["reward"] = {{"rewardType", ToString(p.itemReward.rewardType)},
                       {"itemResourceType", ToString(p.itemReward.itemResourceType)},
                       {"value", p.itemReward.Value()}};
        j["getItRewardButton"] = DumpShown(p.getItRewardButton);
        j["getX2RewardButton"] = DumpShown(p.getX2RewardButton);
        j["noThanksButton"] = DumpShown(p.noThanksButton);
        // The shown buttons that take the prize, the plain take first: a script clicks
        // ${popups.SpinPopup.prizeButtons.0} whatever the prize.
        Json take = Json::array();
        // The order of these three tests is the order of preference. With the plain button and the
        // doubled one shown, entry 0 is getItRewardButton; with just noThanksButton and the
        // doubled one, entry 0 is noThanksButton.
        if (DumpShown(p.getItRewardButton)) take.push_back("getItRewardButton");
        if (DumpShown(p.noThanksButton)) take.push_back("noThanksButton");
        if (DumpShown(p.getX2RewardButton)) take.push_back("getX2RewardButton");
        j["prizeButtons"] = take;
    }
    return j;
}

Json Shop(SkinPopup& p) {
    Json j;
    j["tab"] = p.tab;
    j["selectedSkin"] = p.selectedSkin;
    j["coinRandom"] = p.coinRandom;
    j["diamondRandom"] = p.diamondRandom;
    j["rolling"] = p.rolling();
    j["randomButton"] = DumpShown(p.randomButton);
    j["randomDiamondButton"] = DumpShown(p.randomDiamondButton);
    j["adsGetButton"] = DumpShown(p.adsGetButton);
    j["unlockDiamondButton"] = DumpShown(p.unlockDiamondButton);
    // The condition covers both tests: the text is given when the progress object is shown and the
    // label exists, otherwise it is empty.
    j["progressText"] = DumpShown(p.progressObject) && p.progressText ? p.progressText->text : "";
    Json pages = Json::array();
    // Goes over pointers to the three page lists so that they are not copied. "pages" therefore
    // has three entries, an empty page included, and the cells keep their page order.
    for (const auto* page : {&p.itemSkinRamdomPage0, &p.itemSkinRamdomPage1, &p.itemSkinRamdomPage2}) {
        Json cells = Json::array();
        for (ItemSkinShop* c : *page) {
            Json cell;
            cell["idSkin"] = c->idSkin;
            cell["locked"] = DumpShown(c->iconLock);
            cell["equipped"] = DumpShown(c->iconSelected);
            cell["preview"] = DumpShown(c->selet);
            cells.push_back(cell);
        }
        pages.push_back(cells);
    }
    j["pages"] = pages;
    return j;
}

Json NewSkin(NewSkinPopup& p) {
    Json j;
    j["idSkin"] = p.idSkin;
    j["valueItem"] = p.valueItem;
    j["closeButton"] = DumpShown(p.closeButton);
    return j;
}

}  // namespace

void AppendPopupDump(Json& doc) {
    doc["clock"] = Clock();
    // Starts as an empty object, so with no popup open the dump holds {} and not null. This
    // replaces whatever "popups" held before.
    Json popups = Json::object();
    // A screen of a class not named here adds nothing. Entries are keyed by class, so of two open
    // popups of one class the later in the list is kept.
    for (BaseUIMenu* screen : CanvasManager::OpenScreens(eUILayer::Popup)) {
        if (auto* s = dynamic_cast<SettingPopup*>(screen))
            popups["SettingPopup"] = Settings(*s);
        else if (auto* d = dynamic_cast<DailyRewardPopup*>(screen))
            popups["DailyRewardPopup"] = Daily(*d);
        else if (auto* w = dynamic_cast<SpinPopup*>(screen))
            popups["SpinPopup"] = Spin(*w);
        else if (auto* k = dynamic_cast<SkinPopup*>(screen))
            popups["SkinPopup"] = Shop(*k);
        else if (auto* n = dynamic_cast<NewSkinPopup*>(screen))
            popups["NewSkinPopup"] = NewSkin(*n);
    }
    doc["popups"] = popups;
}
