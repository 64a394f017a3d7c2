/*
 * Adds the end-of-match popups to the "popups" object of the dump. It walks the open screens of
 * the popup layer, recognises four classes by dynamic_cast and lets one helper per class read the
 * popup's fields and widgets. Entries already in the object stay, so it has to run after the part
 * that creates "popups". Most widget reads go through DumpShown and DumpText, and direct reads
 * test the pointer first.
 */
#include "game/automation/result_dump.h"

#include "engine/anim/skeleton_graphic.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/automation/dump.h"
#include "game/foundation/canvas_manager.h"
#include "game/match/hud_builder.h"
#include "game/meta/lose_popup.h"
#include "game/meta/more_time_popup.h"
#include "game/meta/revive_popup.h"
#include "game/meta/win_popup_controller.h"

using Json = nlohmann::ordered_json;

namespace {

// The animation a figure plays now, "" when it is hidden or still.
std::string Playing(hud::SkeletonPicture* figure) {
    // The tests run from the outside in: the figure, then its skeleton, then whether that skeleton
    // is valid, because state() is reached through all of them. Track 0 is the one reported.
    if (!DumpShown(figure) || !figure->skeleton || !figure->skeleton->valid()) return "";
    const ng::anim::TrackEntry* entry = figure->skeleton->state().GetCurrent(0);
    return entry ? entry->name() : "";
}

Json Win(WinPopupController& p) {
    Json j;
    j["valueCoin"] = p.valueCoin;
    j["valueDiamond"] = p.valueDiamond;
    j["valueXCoin"] = p.valueXCoin;
    j["indexSlotSlider"] = p.indexSlotSlider;
    // The arrow's position inside its parent, which can be compared from dump to dump while
    // "arrowRunning" is true. Without an arrow it is 0.
    j["arrowX"] = p.arrowRect ? p.arrowRect->anchoredPosition().x : 0.0f;
    j["arrowRunning"] = p.arrowRunning();
    j["isReward"] = p.isReward;
    j["adLabel"] = DumpText(p.valueRewardCoinText);
    j["rewardCoinButton"] = DumpShown(p.rewardCoinButton);
    j["noThanksButton"] = DumpShown(p.noThanksButton);
    j["blockClick"] = DumpShown(p.blockClickObj);
    j["progressText"] = DumpText(p.progressValueText);
    j["title"] = p.titleImage ? p.titleImage->sprite : "";
    return j;
}

Json Revive(RevivePopup& p) {
    Json j;
    j["currentTimeWaitRevive"] = p.currentTimeWaitRevive;
    j["waitTimeReviveText"] = DumpText(p.waitTimeReviveText);
    j["isRevive"] = p.isRevive;
    j["waitingForAd"] = p.waitingForAd();
    j["btnRevive"] = DumpShown(p.btnRevive);
    j["btnNoThanks"] = DumpShown(p.btnNoThanks);
    return j;
}

Json MoreTime(MoreTimePopup& p) {
    Json j;
    j["valueReward"] = p.valueReward;
    j["valueRewardText"] = DumpText(p.valueRewardText);
    j["isGetMoreTime"] = p.isGetMoreTime;
    j["getAdsButton"] = DumpShown(p.getAdsButton);
    j["closeButton"] = DumpShown(p.closeButton);
    j["blockClick"] = DumpShown(p.blockClickObj);
    return j;
}

Json Lose(LosePopup& p) {
    Json j;
    j["title"] = p.loseTitle ? p.loseTitle->sprite : "";
    // The survivor is tested first, so it is the one named if both figures are shown. An empty
    // text means that neither is.
    j["figure"] = DumpShown(p.characterSkeleton) ? "survivor" : DumpShown(p.bossSkeleton) ? "monster" : "";
    // Makes the same choice as "figure". When neither is shown the monster is passed on, and
    // Playing returns an empty text for a hidden figure.
    j["animation"] = Playing(DumpShown(p.characterSkeleton) ? p.characterSkeleton : p.bossSkeleton);
    j["fearPlaying"] = p.fearPlaying();
    j["fearAnimation"] = Playing(p.fearBossSkeleton);
    j["contentShown"] = DumpShown(p.contentObj);
    // The background's alpha, so a fade can be followed from dump to dump.
    j["background"] = p.bgImage ? p.bgImage->color.a : 0.0f;
    j["continueButton"] = DumpShown(p.continueButton);
    return j;
}

}  // namespace

void AppendResultDump(Json& doc) {
    // Indexing creates the key with a null when it is absent, and the next line turns that into an
    // object. The reference points into doc, whose ordered storage may move when a key is added,
    // so nothing may add a key to doc while popups is in use.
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
