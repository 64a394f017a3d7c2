#include "game/automation/result_dump.h"

#include "engine/anim/skeleton_graphic.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/canvas_manager.h"
#include "game/match/hud_builder.h"
#include "game/meta/lose_popup.h"
#include "game/meta/more_time_popup.h"
#include "game/meta/revive_popup.h"
#include "game/meta/win_popup_controller.h"

using Json = nlohmann::ordered_json;

namespace {

bool Shown(const ng::Component* c) {
    return c && c->gameObject().activeInHierarchy();
}
bool Shown(const ng::GameObject* o) {
    return o && o->activeInHierarchy();
}
std::string TextOf(const ng::ui::Text* t) {
    return t ? t->text : "";
}

// The animation a figure plays now, "" when it is hidden or still.
std::string Playing(hud::SkeletonPicture* figure) {
    if (!Shown(figure) || !figure->skeleton || !figure->skeleton->valid()) return "";
    const ng::anim::TrackEntry* entry = figure->skeleton->state().GetCurrent(0);
    return entry ? entry->name() : "";
}

Json Win(WinPopupController& p) {
    Json j;
    j["valueCoin"] = p.valueCoin;
    j["valueDiamond"] = p.valueDiamond;
    j["valueXCoin"] = p.valueXCoin;
    j["indexSlotSlider"] = p.indexSlotSlider;
    j["arrowX"] = p.arrowRect ? p.arrowRect->anchoredPosition().x : 0.0f;
    j["arrowRunning"] = p.arrowRunning();
    j["isReward"] = p.isReward;
    j["adLabel"] = TextOf(p.valueRewardCoinText);
    j["rewardCoinButton"] = Shown(p.rewardCoinButton);
    j["noThanksButton"] = Shown(p.noThanksButton);
    j["blockClick"] = Shown(p.blockClickObj);
    j["progressText"] = TextOf(p.progressValueText);
    j["title"] = p.titleImage ? p.titleImage->sprite : "";
    return j;
}

Json Revive(RevivePopup& p) {
    Json j;
    j["currentTimeWaitRevive"] = p.currentTimeWaitRevive;
    j["waitTimeReviveText"] = TextOf(p.waitTimeReviveText);
    j["isRevive"] = p.isRevive;
    j["waitingForAd"] = p.waitingForAd();
    j["btnRevive"] = Shown(p.btnRevive);
    j["btnNoThanks"] = Shown(p.btnNoThanks);
    return j;
}

Json MoreTime(MoreTimePopup& p) {
    Json j;
    j["valueReward"] = p.valueReward;
    j["valueRewardText"] = TextOf(p.valueRewardText);
    j["isGetMoreTime"] = p.isGetMoreTime;
    j["getAdsButton"] = Shown(p.getAdsButton);
    j["closeButton"] = Shown(p.closeButton);
    j["blockClick"] = Shown(p.blockClickObj);
    return j;
}

Json Lose(LosePopup& p) {
    Json j;
    j["title"] = p.loseTitle ? p.loseTitle->sprite : "";
    j["figure"] = Shown(p.characterSkeleton) ? "survivor" : Shown(p.bossSkeleton) ? "monster" : "";
    j["animation"] = Playing(Shown(p.characterSkeleton) ? p.characterSkeleton : p.bossSkeleton);
    j["fearPlaying"] = p.fearPlaying();
    j["fearAnimation"] = Playing(p.fearBossSkeleton);
    j["contentShown"] = Shown(p.contentObj);
    j["background"] = p.bgImage ? p.bgImage->color.a : 0.0f;
    j["continueButton"] = Shown(p.continueButton);
    return j;
}

}  // namespace

void AppendResultDump(Json& doc) {
    Json& popups = doc["popups"];
    if (!popups.is_object()) popups = Json::object();
    for (BaseUIMenu* screen : CanvasManager::OpenScreens(eUILayer::Popup)) {
        if (auto* w = dynamic_cast<WinPopupController*>(screen))
            popups["WinPopup"] = Win(*w);
        else if (auto* r = dynamic_cast<RevivePopup*>(screen))
            popups["RevivePopup"] = Revive(*r);
        else if (auto* m = dynamic_cast<MoreTimePopup*>(screen))
            popups["MoreTimePopup"] = MoreTime(*m);
        else if (auto* l = dynamic_cast<LosePopup*>(screen))
            popups["LosePopup"] = Lose(*l);
    }
}
