/*
 * Runs one night card, from building its widgets to unlocking and starting the night. Create lays
 * out the card and fills in the widget pointers, then OnStart loads the night's description and
 * price, works out the lock state and connects the button. CheckUnlockMode derives what the card
 * shows from the saved record and the night before, while SelectModeButtonClick reads the records
 * afresh on a tap and either starts the night, sells it or explains why it is closed. A purchase
 * posts UpdateData, which makes the enabled cards redraw their diamond progress. Most widget
 * pointers are tested before use, so a card may lack some of them.
 */
#include "game/meta/item_select_mode_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/firebase_remote.h"
#include "game/data/game_data.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/toast_mgr.h"
#include "game/foundation/canvas_manager.h"
#include "game/foundation/event_dispatcher.h"
#include "game/match/hud_builder.h"
#include "game/meta/scene_load_manager.h"
#include "game/services/api.h"

namespace {

constexpr ng::Vec2 kCentre{0.5f, 0.5f};
constexpr const char* kTutorialMode3Scene = "TutorialMode3Scene";

// Replaces the first "{0}" and leaves any later one as it is. A format without the mark comes back
// unchanged.
std::string Fill(const std::string& format, const std::string& value) {
    std::string out = format;
    const auto at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, value);
    return out;
}

// The static empty list gives the returned reference something lasting to point to when there is
// no game data.
const std::vector<InfoMap>& Nights() {
    static const std::vector<InfoMap> none;
    GameData* data = GameData::I();
    return data ? data->mapModeResourceData.ListInfoMap : none;
}

}  // namespace

const char* ItemSelectModeController::ToString(LockState s) {
    switch (s) {
        case LockState::Unlocked:
            return "Unlocked";
        case LockState::ComingSoon:
            return "ComingSoon";
        case LockState::ForSale:
            return "ForSale";
        case LockState::NeedsPrevious:
            return "NeedsPrevious";
    }
    return "";
}

// Walks the nights below this one and keeps the last that passes the rule, so the nearest match
// wins. For index 3, with index 2 free and index 1 neither free, skipped nor coming soon, Display
// returns index 2 and Tap returns index 1.
InfoMap ItemSelectModeController::FindPreviousNight(ModeGameType night, PreviousRule rule) {
    const int n = GameData::IndexOfModeGameType(night);
    if (n <= 0) {
        InfoMap empty;
        // Cleared explicitly, so the name is empty whatever text a default InfoMap carries.
        empty.ModeText.clear();
        return empty;
    }
    const auto& list = Nights();
    const InfoMap* found = nullptr;
    for (int i = 0; i < n && i < static_cast<int>(list.size()); ++i) {
        const InfoMap& m = list[static_cast<size_t>(i)];
        if (m.isCommingSoon || m.isSkipCheckUnlockFirst) continue;
        if (rule == PreviousRule::Tap && m.isUnlockFree) continue;
        found = &m;
    }
    if (found) return *found;
    // No earlier night passed the rule, so the direct predecessor is used even though it was
    // filtered out. If the list is too short to hold it, a bare description with the right night
    // is returned, which is enough to look up its record.
    if (n - 1 < static_cast<int>(list.size())) return list[static_cast<size_t>(n - 1)];
    InfoMap fallback;
    fallback.modeGameType = static_cast<ModeGameType>(n - 1);
    return fallback;
}

// Returns a copy, so changes to it do not reach the saved data. For the first night the default
// record is returned without a lookup, because `previous` is then an empty description whose night
// means nothing.
NightGamePlayData ItemSelectModeController::PreviousRecord(const InfoMap& previous, ModeGameType night) {
    GameData* data = GameData::I();
    if (!data || GameData::IndexOfModeGameType(night) == 0) return NightGamePlayData{};
    return data->GetNightGamePlayData(previous.modeGameType);
}

int32_t ItemSelectModeController::DiamondPriceOf(ModeGameType night) {
    const size_t i = static_cast<size_t>(GameData::IndexOfModeGameType(night));
    FirebaseRemote* remote = FirebaseRemote::Exists() ? FirebaseRemote::Instance() : nullptr;
    if (!remote) return 0;
    const auto& live = remote->GetSelectModeConfig().DiamondUnlockNight;
    // The choice is made per night and not per list: with four live prices, index 3 takes the live
    // one and index 5 falls through to the defaults. As the index is unsigned here, a negative one
    // would turn huge and fail both range checks.
    if (i < live.size()) return live[i];
    if (remote->selectModeConfigDF && i < remote->selectModeConfigDF->DiamondUnlockNight.size())
        return remote->selectModeConfigDF->DiamondUnlockNight[i];
    ng::log::Warning("night select: no diamond price for night " + std::to_string(i + 1));
    return 0;
}

// The order matters: CheckUnlockMode reads the infoMap set by SetupData and prints the price set
// by GetDiamondUnlockMode.
void ItemSelectModeController::OnStart() {
    SetupData();
    GetDiamondUnlockMode();
    CheckUnlockMode();
    if (itemButton) {
        ng::Handle<ItemSelectModeController> self(this);
        // The night is copied into the listener, so changing modeGameType after this point does
        // not change what a tap acts on.
        const ModeGameType night = modeGameType;
        itemButton->onClick.AddListener([self, night] {
            if (ItemSelectModeController* c = self.Get()) c->SelectModeButtonClick(night);
        });
    }
    // From now on OnEnable may refresh the card. Before this, infoMap and the price are not loaded
    // and a refresh would show defaults.
    started_ = true;
}

void ItemSelectModeController::OnEnable() {
    // The flag keeps registration and removal in pairs, so repeated enabling does not add a second
    // listener.
    if (!listening_) {
        EventDispatcherExtension::RegisterListener(
            this, EventID::UpdateData, EventListener(this, &ItemSelectModeController::OnUpdateData));
        listening_ = true;
    }
    // Back on screen after a change elsewhere (a victory, a purchase): show the record as it is.
    if (started_) CheckUnlockMode();
}

void ItemSelectModeController::OnDisable() {
    if (!listening_) return;
    EventDispatcherExtension::RemoveListener(this, EventID::UpdateData,
                                             EventListener(this, &ItemSelectModeController::OnUpdateData));
    listening_ = false;
}

// Covers a card destroyed while still listening. If OnDisable has already run, the flag makes this
// call do nothing.
void ItemSelectModeController::OnDestroy() {
    OnDisable();
}

// Redraws the diamond numbers alone. The lock state depends on the records and not on the balance,
// so a change of balance cannot alter it.
void ItemSelectModeController::OnUpdateData(ng::Component*, const std::any&) {
    UpdateProgress();
}

void ItemSelectModeController::SetupData() {
    GameData* data = GameData::I();
    const InfoMap* info = data ? data->mapModeResourceData.GetInfoMap(modeGameType) : nullptr;
    if (!info) {
        ng::log::Warning("night select: no description of night " +
                         std::to_string(GameData::IndexOfModeGameType(modeGameType) + 1));
        // The card keeps working with a bare description: its night is right, so the record is
        // still found, while the picture, title and badge stay as they were built.
        infoMap = InfoMap{};
        infoMap.modeGameType = modeGameType;
        return;
    }
    infoMap = *info;
    if (bgImage) bgImage->sprite = infoMap.ModeIMG;
    if (titleText) titleText->text = infoMap.ModeText;
    if (mostPlayerObj) mostPlayerObj->SetActive(infoMap.isMostPlayer);
}

void ItemSelectModeController::GetDiamondUnlockMode() {
    diamondUnlockMode = DiamondPriceOf(modeGameType);
}

void ItemSelectModeController::CheckUnlockMode() {
    GameData* data = GameData::I();
    if (!data) return;
    NightGamePlayData& record = data->GetNightGamePlayData(modeGameType);
    // A free night is written to the record as unlocked the first time it is seen, so the tap
    // handler needs to look at NightUnlocked alone and has no separate case for free nights.
    if (infoMap.isUnlockFree && !record.NightUnlocked) {
        record.NightUnlocked = true;
        data->SetNightGamePlayData(record);
    }
    infoMapPrevious = FindPreviousNight(modeGameType, PreviousRule::Display);
    const NightGamePlayData previous = PreviousRecord(infoMapPrevious, modeGameType);
    if (winCountText) winCountText->text = std::to_string(record.CountWinNights);
    if (loseCountText) loseCountText->text = std::to_string(record.CountLoseNights);

    // The order of the tests sets the priority. An unlocked night stays playable even if it is
    // marked as coming soon, and one that is coming soon is not offered for sale even if the night
    // before was won.
    if (record.NightUnlocked) {
        lockState_ = LockState::Unlocked;
    } else if (infoMap.isCommingSoon) {
        lockState_ = LockState::ComingSoon;
        if (infoLockText) infoLockText->text = kComingSoonText;
    } else if (previous.FirstWinNights) {
        // For sale does not mean affordable: the balance is compared with the price on the tap.
        lockState_ = LockState::ForSale;
        if (infoLockText)
            infoLockText->text = Fill("UNLOCK WITH {0} DIAMONDS", std::to_string(diamondUnlockMode));
    } else {
        lockState_ = LockState::NeedsPrevious;
        if (infoLockText) infoLockText->text = Fill("完成 {0}", infoMapPrevious.ModeText);
    }
    const bool unlocked = lockState_ == LockState::Unlocked;
    if (lockObject) lockObject->SetActive(!unlocked);
    if (unlockedObject) unlockedObject->SetActive(unlocked);
    if (progressObj) progressObj->SetActive(lockState_ == LockState::ForSale);
    UpdateProgress();
}

void ItemSelectModeController::UpdateProgress() {
    GameData* data = GameData::I();
    const int32_t balance = data ? data->Diamond() : 0;
    if (progressValueText)
        progressValueText->text = std::to_string(balance) + "/" + std::to_string(diamondUnlockMode);
    if (fillProgressImage) {
        auto& rect = ng::ui::EnsureRect(fillProgressImage->gameObject());
        // The bar grows in proportion and stops at full width: 30 of 120 diamonds give 160 * 30 /
        // 120 = 40. A balance that reaches the price takes the other branch, which also avoids
        // dividing 0 by 0 when both are zero.
        const float width = balance < diamondUnlockMode ? kProgressWidth * static_cast<float>(balance) /
                                                              static_cast<float>(diamondUnlockMode)
                                                        : kProgressWidth;
        // The clamp keeps a negative balance from giving a negative width.
        rect.SetSizeDelta({std::max(0.0f, width), rect.sizeDelta().y});
    }
}

// `night` must be this card's own night, since the price used below is the card's
// diamondUnlockMode and is not looked up again. The listener set in OnStart meets this.
void ItemSelectModeController::SelectModeButtonClick(ModeGameType night) {
    GameData* data = GameData::I();
    if (!data) return;
    NightGamePlayData& record = data->GetNightGamePlayData(night);
    // The tap rule also passes over free nights, so the night that must be won here can differ
    // from the one named on the card.
    const InfoMap previousInfo = FindPreviousNight(night, PreviousRule::Tap);
    const NightGamePlayData previous = PreviousRecord(previousInfo, night);
    const int index = GameData::IndexOfModeGameType(night);
    const InfoMap* info = data->mapModeResourceData.GetInfoMap(night);

    if (record.NightUnlocked) {
        data->SetCurrentNight(night);
        SceneLoadManager* loader = SceneLoadManager::Instance();
        // The first three nights (index 0 to 2) open with a tutorial once; later nights and repeat
        // plays go straight to the match.
        if (index > 2 || record.FirstPlayNights) {
            loader->LoadSceneGamePlay();
            return;
        }
        // Saved before the scene is loaded, so the next tap on this night skips the tutorial.
        record.FirstPlayNights = true;
        data->SetNightGamePlayData(record);
        if (index == 2)
            loader->LoadSceneWithName(kTutorialMode3Scene);
        else
            loader->LoadSceneTutorial();
        // The number sent counts from 0, so the first night is reported as "F_Play_Mode_0".
        LogAnalyticsEvent(
            "F_Play_Mode_" + std::to_string(GameData::IndexOfModeGameType(data->CurrentNight())), {});
        return;
    }
    if (info && info->isCommingSoon) {
        ToastMgr::Show(kComingSoonText);
        return;
    }
    if (previous.FirstWinNights) {
        // A balance equal to the price is enough: 100 diamonds for a price of 100 leave 0.
        if (data->Diamond() < diamondUnlockMode) {
            CanvasManager::Push(GlobalUIInfo::NotEnoughCoinPopup, {false});
            return;
        }
        // The payment and the unlocked record are stored before anything is redrawn, so
        // CheckUnlockMode finds the night open, and the cards that hear UpdateData show the
        // reduced balance.
        data->SetDiamond(data->Diamond() - diamondUnlockMode);
        record.NightUnlocked = true;
        data->SetNightGamePlayData(record);
        CheckUnlockMode();
        EventDispatcherExtension::PostEvent(this, EventID::UpdateData);
        if (AudioManager::Exists()) AudioManager::Instance()->Shot("UnlockAchievement");
        ToastMgr::Show(kUnlockedToast);
        LogAnalyticsEvent("diamond_spend", {{"value", std::to_string(diamondUnlockMode)},
                                            {"placement", "select_mode_popup_" + std::to_string(index)}});
        return;
    }
    // Reached when the night is locked, not coming soon, and the required night has no win yet.
    ToastMgr::Show(Fill("完成 {0} 首先", previousInfo.ModeText));
}

ItemSelectModeController* ItemSelectModeController::Create(ng::Engine& e, ng::GameObject* parent,
                                                           ModeGameType night) {
    const int number = GameData::IndexOfModeGameType(night) + 1;
    ng::GameObject* card =
        hud::Node(e, parent, "cardNight" + std::to_string(number), {kCentre, kCentre, {0, 0}, {250, 340}});
    auto* frame = card->AddComponent<ng::ui::Image>();
    frame->sprite = "home/card_frame";
    frame->type = ng::ui::Image::Type::Sliced;
    frame->border = {40, 40, 40, 40};
    auto* button = card->AddComponent<ng::ui::Button>();
    button->targetGraphic = frame;

    auto* picture = hud::Picture(e, card, "bgImage", "", {{0.5f, 1}, {0.5f, 1}, {0, -14}, {220, 124}});
    picture->preserveAspect = false;
    hud::Picture(e, card, "pictureFrame", "home/card_picture_frame",
                 {{0.5f, 1}, {0.5f, 1}, {0, -11}, {226, 132}});
    ng::ui::Text* number_label = hud::Label(e, card, "nightLabel", "NIGHT " + std::to_string(number), 22,
                                            {{0.5f, 1}, {0.5f, 1}, {0, -146}, {220, 28}});
    number_label->color = hud::kDoneYellow;
    ng::ui::Text* title =
        hud::Label(e, card, "titleText", "", 26, {{0.5f, 1}, {0.5f, 1}, {0, -172}, {230, 34}});
    title->bestFit = true;
    title->minSize = 14;
    title->maxSize = 26;
    title->color = hud::kInk;
    title->effect = ng::ui::Text::Effect::None;

    // Wins and losses.
    hud::Picture(e, card, "winIcon", "home/icon_trophy", {{0.5f, 0}, kCentre, {-78, 92}, {34, 34}});
    ng::ui::Text* wins =
        hud::Label(e, card, "winCountText", "0", 26, {{0.5f, 0}, kCentre, {-36, 92}, {48, 34}},
                   ng::ui::TextAnchor::MiddleLeft);
    hud::Picture(e, card, "loseIcon", "home/icon_skull", {{0.5f, 0}, kCentre, {26, 92}, {34, 34}});
    ng::ui::Text* losses =
        hud::Label(e, card, "loseCountText", "0", 26, {{0.5f, 0}, kCentre, {68, 92}, {48, 34}},
                   ng::ui::TextAnchor::MiddleLeft);

    ng::GameObject* most = &hud::Picture(e, card, "mostPlayerObj", "ui/badge_most_played",
                                         {{0, 1}, kCentre, {52, -26}, {96, 44}})
                                ->gameObject();

    // Open: the play pill.
    ng::GameObject* open = hud::Node(e, card, "unlockedObject", {{0.5f, 0}, {0.5f, 0}, {0, 16}, {190, 62}});
    auto* pill = open->AddComponent<ng::ui::Image>();
    pill->sprite = "ui/button_pill_green";
    pill->type = ng::ui::Image::Type::Sliced;
    pill->border = {44, 44, 40, 40};
    // Lets touches pass to the card, whose frame is the button's target. The veil below does the
    // same, so a locked card can still be tapped to buy it or to learn what is missing.
    pill->raycastTarget = false;
    hud::Label(e, open, "caption", "PLAY", 30, {kCentre, kCentre, {0, 3}, {190, 62}});

    // Closed: a dark veil over the picture with the lock and its text.
    ng::GameObject* lock = hud::Node(e, card, "lockObject", {{0.5f, 1}, {0.5f, 1}, {0, -14}, {220, 124}});
    auto* veil = lock->AddComponent<ng::ui::Image>();
    veil->color = ng::Color::Hex(0x140f22, 0.62f);
    veil->raycastTarget = false;
    hud::Picture(e, lock, "lockIcon", "ui/icon_lock", {kCentre, kCentre, {0, 28}, {54, 54}});
    ng::ui::Text* lockText =
        hud::Label(e, lock, "infoLockText", "", 20, {kCentre, kCentre, {0, -30}, {206, 52}});
    lockText->wrap = true;
    lockText->bestFit = true;
    lockText->minSize = 12;
    lockText->maxSize = 20;

    // For sale: the diamonds gathered towards the price.
    ng::GameObject* progress = hud::Node(e, card, "progressObj", {{0.5f, 0}, {0.5f, 0}, {0, 22}, {220, 50}});
    hud::Picture(e, progress, "diamondIcon", "ui/icon_diamond", {{0, 0.5f}, {0, 0.5f}, {0, 0}, {46, 46}});
    // The back is 8 wider than the fill and starts 4 further left (48 against 52), which leaves a
    // rim of 4 at both ends.
    auto* back = hud::Picture(e, progress, "barBack", "ui/bar_back",
                              {{0, 0.5f}, {0, 0.5f}, {48, 0}, {kProgressWidth + 8, 34}});
    back->preserveAspect = false;
    auto* fill = hud::Picture(e, progress, "fillProgressImage", "ui/bar_fill",
                              {{0, 0.5f}, {0, 0.5f}, {52, 0}, {kProgressWidth, 26}});
    // The sprite has to stretch freely, because UpdateProgress changes the width and keeps the
    // height.
    fill->preserveAspect = false;
    ng::ui::Text* value = hud::Label(e, progress, "progressValueText", "", 20,
                                     {{0, 0.5f}, {0, 0.5f}, {52, 1}, {kProgressWidth, 30}});

    auto* c = card->AddComponent<ItemSelectModeController>();
    // The night and the widgets must be set before OnStart runs, as it reads them to fill the card
    // and connect the button.
    c->modeGameType = night;
    c->itemButton = button;
    c->bgImage = picture;
    c->titleText = title;
    c->mostPlayerObj = most;
    c->lockObject = lock;
    c->infoLockText = lockText;
    c->unlockedObject = open;
    for (ng::ui::Text* t : {wins, losses}) {
        t->color = hud::kInk;
        t->effect = ng::ui::Text::Effect::None;
    }
    c->winCountText = wins;
    c->loseCountText = losses;
    c->progressObj = progress;
    c->fillProgressImage = fill;
    c->progressValueText = value;
    return c;
}
