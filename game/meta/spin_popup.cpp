/*
 * Runs a lucky wheel popup with one free spin per waiting period and extra spins for rewarded ads.
 * BuildEntries turns four parallel config lists into wheel pieces, and a piece's index is the link
 * between the wheel and its reward. SpinButtonClick locks the screen and turns the wheel, its end
 * event calls RewardSpin, and the reward buttons pay and then close the panel. Skins are unlocked
 * as soon as the wheel stops, while coins and diamonds wait for a button. CheckTimer and CountDown
 * compare a stored time stamp with the clock to decide which spin button is shown.
 */
#include "game/meta/spin_popup.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/characters/character_names.h"
#include "game/data/firebase_remote.h"
#include "game/data/game_clock.h"
#include "game/data/game_data.h"
#include "game/feedback/abbrevation_utility.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/popup_animator_controller.h"
#include "game/feedback/toast_mgr.h"
#include "game/foundation/event_dispatcher.h"
#include "game/meta/meta_popup_kit.h"
#include "game/meta/meta_roads.h"
#include "game/services/api.h"

namespace {

SpinConfig Config() {
    FirebaseRemote* remote = FirebaseRemote::Instance();
    return remote ? remote->GetSpinConfig() : SpinConfig{};
}

void SetShown(ng::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
template <class C>
void SetShown(C* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

void Post(EventID id) {
    EventDispatcher::PostEvent(id, nullptr, std::any());
}

std::string GotText(int v, bool coin) {
    const std::string what = coin ? (v > 1 ? "coins" : "coin") : (v > 1 ? "diamonds" : "diamond");
    return "You got " + std::to_string(v) + " " + what;
}

// Grows an object from 0 to 1.2 in 0.2 s and settles it to 1 in 0.05 s (real time).
void PopIn(ng::Engine& e, ng::GameObject* o, float delay) {
    // An earlier scale tween on the same object, such as the pop-out of HideRewardPanel, is killed
    // so the two do not fight. The scale goes to 0 at once, which keeps the object invisible
    // during the delay.
    if (!o) return;
    e.tweens().Kill(&o->transform());
    o->transform().SetLocalScale({0, 0, 1});
    ng::Sequence& seq = e.tweens().CreateSequence();
    seq.SetUpdate(true);
    seq.AppendInterval(delay);
    seq.Append(ng::tween::Scale(o->transform(), 1.2f, 0.2f));
    seq.Append(ng::tween::Scale(o->transform(), 1.0f, 0.05f));
}

}  // namespace

// --- entries and timer --------------------------------------------------------------------------

std::vector<RewardConfig> SpinPopup::BuildEntries() {
    // Piece i is made from entry i of each list, so the wheel is as long as the shortest one:
    // lengths 8, 8, 7 and 8 give 7 pieces. RewardSpin builds the list again and looks the prize up
    // by index, so the order must stay the same.
    const SpinConfig c = Config();
    GameData* data = GameData::I();
    const size_t n = std::min({c.ListPercentageSpin.size(), c.ListTypeSpinReward.size(),
                               c.ListTypeSpin.size(), c.ListValueSpin.size()});
    if (n != c.ListPercentageSpin.size())
        ng::log::Warning("SpinConfig: the spin lists differ in length; the wheel has " + std::to_string(n) +
                         " pieces");
    std::vector<RewardConfig> entries;
    for (size_t i = 0; i < n; ++i) {
        RewardConfig e;
        e.rate = c.ListPercentageSpin[i];
        RewardType type = RewardType::Item;
        // A number that is no known type, or None, becomes a currency reward. Skipping the piece
        // instead would shift the indexes of those after it.
        if (!FromInt(c.ListTypeSpinReward[i], type) || type == RewardType::None) type = RewardType::Item;
        e.rewardType = type;
        ItemResourceType currency = ItemResourceType::Coin;
        if (!FromInt(c.ListTypeSpin[i], currency) ||
            (currency != ItemResourceType::Coin && currency != ItemResourceType::Diamond))
            currency = ItemResourceType::Coin;
        e.itemResourceType = currency;
        e.listRewardValue = {c.ListValueSpin[i]};
        // For a skin the configured value is replaced by the skin id from GameData: with
        // IdSkinSpin 7 still locked, the value is 7. With no skin chosen (-1), or one that is
        // owned by now, the piece pays kFallbackSkinCoins coins.
        if (e.rewardType == RewardType::Skin) {
            const int32_t skin = data ? data->IdSkinSpin() : -1;
            if (skin < 0 || (data && data->CheckSkinUnlock(skin))) {
                e.rewardType = RewardType::Item;
                e.itemResourceType = ItemResourceType::Coin;
                e.listRewardValue = {kFallbackSkinCoins};
            } else {
                e.listRewardValue = {skin};
            }
        }
        entries.push_back(e);
    }
    return entries;
}

// Draws one of the locked skins and stores -1 when none is left, which BuildEntries turns into
// coins. The wheel itself is not touched, so a caller that wants the new skin on it has to call
// SetData afterwards.
void SpinPopup::ChooseNewWheelSkin() {
    GameData* data = GameData::I();
    if (!data) return;
    const std::vector<int32_t> locked = data->ListIdSkinLock();
    data->SetIdSkinSpin(
        locked.empty()
            ? -1
            : locked[static_cast<size_t>(GameEngine().random().Range(0, static_cast<int>(locked.size())))]);
}

// With a reset of 24 hours the period is 86400 s, and 3600 s after the stamp 82800 s are left. The
// result never drops below 0, which means that the free spin is ready; an empty or unreadable
// stamp gives 0 as well.
float SpinPopup::SecondsToFreeSpin() {
    GameData* data = GameData::I();
    if (!data || data->TimeSpin().empty()) return 0;
    const std::optional<std::time_t> stamp = GameClock::Parse(data->TimeSpin());
    if (!stamp) {
        ng::log::Warning("SpinPopup: TimeSpin \"" + data->TimeSpin() +
                         "\" is no time; the free spin is ready");
        return 0;
    }
    const double period = static_cast<double>(Config().TimeResetSpin) * 3600.0;
    // A clock set back before the stamp waits one period at most (the wheel restamps it).
    const double elapsed = std::max(0.0, static_cast<double>(GameClock::Now() - *stamp));
    return static_cast<float>(std::max(0.0, period - elapsed));
}

// If the stamp says 12:00 and the clock now says 10:00, the stamp moves to 10:00. Otherwise no
// time would count as elapsed until the clock reached 12:00 again, and the wait would be two hours
// longer than the period.
void SpinPopup::RestampIfClockSetBack() {
    GameData* data = GameData::I();
    if (!data || data->TimeSpin().empty()) return;
    const std::optional<std::time_t> stamp = GameClock::Parse(data->TimeSpin());
    const std::time_t now = GameClock::Now();
    if (!stamp || now >= *stamp) return;
    ng::log::Info("SpinPopup: the clock reads before the last free spin; the wait starts again from now");
    data->SetTimeSpin(GameClock::Format(now));
}

// False as soon as the pop-out begins, although the panel stays active until it ends. The paying
// methods test this, so one reward cannot be paid twice.
bool SpinPopup::rewardShowing() const {
    return rewardPanel && rewardPanel->activeSelf() && !rewardClosing_;
}

// --- lifecycle ----------------------------------------------------------------------------------

void SpinPopup::OnCreate() {
    if (!animator) animator = gameObject().GetComponent<PopupAnimatorController>();
    ng::Handle<SpinPopup> self(this);
    auto on = [self](ng::ui::Button* b, auto f) {
        if (b)
            b->onClick.AddListener([self, f] {
                if (SpinPopup* p = self.Get()) f(*p);
            });
    };
    on(spinButton, [](SpinPopup& p) { p.SpinButtonClick(false); });
    on(spinAdsButton, [](SpinPopup& p) { p.SpinButtonClick(true); });
    // Both buttons take the single reward. RewardSpin offers the first for a skin and the second,
    // after a delay, for coins or diamonds.
    on(getItRewardButton, [](SpinPopup& p) { p.GetItRewardButtonClick(); });
    on(noThanksButton, [](SpinPopup& p) { p.GetItRewardButtonClick(); });
    on(getX2RewardButton, [](SpinPopup& p) { p.GetX2RewardButtonClick(); });
    on(closeButton, [](SpinPopup& p) { p.CloseClick(); });
    if (animator)
        animator->SetEventEndAnimClosePopup([self] {
            if (SpinPopup* p = self.Get()) p->Pop();
        });
}

void SpinPopup::OnEnable() {
    EventDispatcher::RegisterListener(EventID::UpdateShopSkin,
                                      EventListener(this, &SpinPopup::OnUpdateShopSkin));
    EventDispatcher::RegisterListener(EventID::UpdateData, EventListener(this, &SpinPopup::OnUpdateData));
    listening_ = true;
    GameData* data = GameData::I();
    // The first opening needs a skin chosen before BuildEntries runs below; later ones are chosen
    // when a free spin becomes ready or a skin is won.
    if (data && !data->FirstTimeOpenSpin()) {
        data->SetFirstTimeOpenSpin(true);
        ChooseNewWheelSkin();
    }
    if (pickerWheel) {
        pickerWheel->SetData(BuildEntries());
        if (!pickerWheel->IsSpinning()) pickerWheel->SetAngle(data ? data->StartAngleSpin() : 0);
    }
    kit::Dress(playerSke, data ? data->SkinSelectedID() : 0, CharacterState::Idle);
    // A pop-out from an earlier showing may be unfinished. Clearing the flag also tells its
    // closing callback to do nothing.
    rewardClosing_ = false;
    SetShown(rewardPanel, false);
    SetShown(lockClickSpiningPanel, false);
    CheckTimer();
    if (animator) animator->OpenAnimator();
    if (pickerWheel) pickerWheel->StartFX();
}

void SpinPopup::OnDisable() {
    if (!listening_) return;
    listening_ = false;
    EventDispatcher::RemoveListener(EventID::UpdateShopSkin,
                                    EventListener(this, &SpinPopup::OnUpdateShopSkin));
    EventDispatcher::RemoveListener(EventID::UpdateData, EventListener(this, &SpinPopup::OnUpdateData));
}

void SpinPopup::OnUpdateShopSkin(ng::Component*, const std::any&) {
    GameData* data = GameData::I();
    kit::Dress(playerSke, data ? data->SkinSelectedID() : 0, CharacterState::Idle);
}

void SpinPopup::HandleSafeChoice() {
    // During a spin the call is ignored. With a reward on screen it takes the single reward
    // through whichever of the two buttons is visible, and does nothing while the no-thanks button
    // is still delayed; otherwise the popup closes.
    if (pickerWheel && pickerWheel->IsSpinning()) return;
    if (rewardShowing()) {
        if (getItRewardButton && getItRewardButton->gameObject().activeInHierarchy())
            GetItRewardButtonClick();
        else if (noThanksButton && noThanksButton->gameObject().activeInHierarchy())
            GetItRewardButtonClick();
        return;
    }
    CloseClick();
}

void SpinPopup::CloseClick() {
    if (rewardClosing_ || (pickerWheel && pickerWheel->IsSpinning())) return;
    if (animator)
        animator->CloseAnimator();
    else
        Pop();
}

// SpinButtonClick(false) refuses to spin unless isFreeSpin is set, so the flag and the visible
// button change together, here and where the wait begins.
void SpinPopup::FreeState() {
    SetShown(spinButton, true);
    SetShown(spinAdsButton, false);
    if (pickerWheel) pickerWheel->SetNotifText(kReadyText);
    isFreeSpin = true;
}

void SpinPopup::CheckTimer() {
    StopRoutine("CountDown");
    GameData* data = GameData::I();
    if (!data || data->TimeSpin().empty()) {
        FreeState();
        return;
    }
    RestampIfClockSetBack();
    timeRemaining = SecondsToFreeSpin();
    if (timeRemaining > 1) {
        SetShown(spinButton, false);
        SetShown(spinAdsButton, true);
        isFreeSpin = false;
        StartRoutine(CountDown(), "CountDown");
    } else {
        FreeState();
        ChooseNewWheelSkin();
        if (pickerWheel && !pickerWheel->IsSpinning()) pickerWheel->SetData(BuildEntries());
    }
}

ng::Routine SpinPopup::CountDown() {
    while (true) {
        if (pickerWheel)
            pickerWheel->SetNotifText(kCountdownText + AbbrevationUtility::AbbrevationTimeHMS(timeRemaining));
        co_await ng::WaitRealSeconds{1};
        // Each second follows the clock, so a clock moved on (or a phone that slept) shows at once.
        RestampIfClockSetBack();
        // The smaller value wins. Normally both are about one second less than before; a clock
        // moved ahead makes the second smaller, and after a restamp the second jumps to the full
        // period, so the first keeps the shown time from growing.
        timeRemaining = std::min(timeRemaining - 1, SecondsToFreeSpin());
        if (timeRemaining <= 1) {
            FreeState();
            ChooseNewWheelSkin();
            if (pickerWheel && !pickerWheel->IsSpinning()) pickerWheel->SetData(BuildEntries());
            co_return;
        }
    }
}

// --- spinning -----------------------------------------------------------------------------------

void SpinPopup::SpinButtonClick(bool isAds) {
    if (!pickerWheel || pickerWheel->IsSpinning() || rewardShowing() || rewardClosing_) return;
    // The lock is taken down again by the ad without a reward, the missing API and the free spin
    // that is not ready; a started spin releases it in its end event.
    SetShown(lockClickSpiningPanel, true);
    ng::Handle<SpinPopup> self(this);
    auto spin = [self] {
        SpinPopup* p = self.Get();
        if (!p || !p->pickerWheel) return;
        // The end event is set before Spin so that it is in place when the wheel stops. pieceIndex
        // is kept because the reward buttons need it later for UpdateDisplay.
        p->pickerWheel->onSpinEndEvent = [self](const WheelPiece& piece) {
            if (SpinPopup* q = self.Get()) {
                q->pieceIndex = piece.Index;
                q->RewardSpin(piece.Index);
                SetShown(q->lockClickSpiningPanel, false);
            }
        };
        p->pickerWheel->Spin();
    };
    // Spins for ads leave the time stamp and the countdown alone, so they do not delay the next
    // free spin.
    if (isAds) {
        auto granted = [self, spin](bool earned) {
            if (SpinPopup* p = self.Get(); p && !earned) SetShown(p->lockClickSpiningPanel, false);
            if (earned) spin();
        };
        if (API::Exists())
            API::Instance()->ShowReward(granted, AnalyticID::RewardPlaceID::SpinAds);
        else
            granted(false);
        return;
    }
    if (!isFreeSpin) {
        SetShown(lockClickSpiningPanel, false);
        return;
    }
    // The free spin is spent when the wheel starts, not when it stops. timeRemaining has to be set
    // before CountDown starts, since that routine shows it first and then counts down from it: 24
    // hours give 86400 s.
    if (GameData* data = GameData::I()) data->SetTimeSpin(GameClock::Format(GameClock::Now()));
    isFreeSpin = false;
    timeRemaining = static_cast<float>(Config().TimeResetSpin) * 3600.0f;
    SetShown(spinButton, false);
    SetShown(spinAdsButton, true);
    Post(EventID::UpdateData);
    StopRoutine("CountDown");
    StartRoutine(CountDown(), "CountDown");
    spin();
}

// Called when the wheel stops. A skin is unlocked and equipped right here, whereas coins and
// diamonds are just stored in itemReward and paid by GetItRewardButtonClick or
// GetX2RewardButtonClick.
void SpinPopup::RewardSpin(int index) {
    GameData* data = GameData::I();
    if (data && pickerWheel) data->SetStartAngleSpin(pickerWheel->Angle());
    StopRoutine("NoThanks");
    SetShown(noThanksButton, false);
    SetShown(rewardPanel, true);
    SetShown(rewardItem, false);
    SetShown(rewardSkin, false);
    PopIn(engine(), rewardPanelChild, 0);
    // The delay of 0.25 s equals the length of the first pop-in (0.2 + 0.05), so the buttons
    // appear when the prize has settled.
    PopIn(engine(), listBtnRewardPanelChild, 0.25f);
    const std::vector<RewardConfig> entries = BuildEntries();
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    itemReward = entries[static_cast<size_t>(index)];
    const int v = itemReward.Value();
    if (itemReward.rewardType == RewardType::Item) {
        const bool coin = itemReward.itemResourceType != ItemResourceType::Diamond;
        SetShown(rewardItem, true);
        if (rewardItemIconImage) rewardItemIconImage->sprite = kit::CurrencyIcon(coin);
        if (rewardItemValueText) rewardItemValueText->text = std::to_string(v);
        if (noThanksValueText) noThanksValueText->text = std::to_string(v);
        if (iconRewardNoThanks) iconRewardNoThanks->sprite = kit::CurrencyIcon(coin);
        SetShown(getItRewardButton, false);
        SetShown(getX2RewardButton, true);
        StartRoutine(ShowNoThanksLater(), "NoThanks");
    } else {
        SetShown(rewardSkin, true);
        kit::Dress(playerSke, v, CharacterState::Idle);
        kit::Dress(rewardSkinSkeleton, v, CharacterState::Idle);
        // Win has no animation of its own: the figure keeps its idle.
        if (!CharacterState::Win.empty())
            kit::Dress(rewardSkinSkeleton, v,
                       CharacterState::Win[static_cast<size_t>(
                           engine().random().Range(0, static_cast<int>(CharacterState::Win.size())))]);
        if (AudioManager::Exists()) AudioManager::Instance()->Shot("CharacterDance");
        if (rewardItemValueText) rewardItemValueText->text = "皮肤";
        SetShown(getItRewardButton, true);
        SetShown(getX2RewardButton, false);
        if (data && !data->CheckSkinUnlock(v)) {
            data->UnlockSkin(v);
            data->SetSkinSelectedID(v);
            Post(EventID::UpdateShopSkin);
            meta_roads::TrackSkinGet(v, "spin", "skin_popup");
            meta_roads::TrackSkinUse(v, "skin_popup");
        }
        // itemReward is a copy and keeps the skin just won, so choosing the next one does not
        // change this reward. The wheel shows the new skin once GetItRewardButtonClick rebuilds
        // it.
        ChooseNewWheelSkin();
    }
    if (AudioManager::Exists()) AudioManager::Instance()->Shot("RewardSuccess");
}

ng::Routine SpinPopup::ShowNoThanksLater() {
    // The reward buttons stop this routine by name; left running, it would bring the button back
    // while the panel closes.
    co_await ng::WaitRealSeconds{kNoThanksDelay};
    SetShown(noThanksButton, true);
}

// Pays, reports and announces the same amount, so the caller has already doubled it where needed:
// a value of 50 with x2 arrives as 100 and shows "You got 100 coins".
void SpinPopup::PayItem(int amount) {
    const bool coin = itemReward.itemResourceType != ItemResourceType::Diamond;
    meta_roads::PayReward(coin, amount, {});
    meta_roads::TrackEarn(coin, amount, "spin");
    ToastMgr::Show(GotText(amount, coin));
}

void SpinPopup::GetItRewardButtonClick() {
    if (!rewardShowing()) return;
    StopRoutine("NoThanks");
    if (itemReward.rewardType == RewardType::Skin) {
        // The skin was unlocked in RewardSpin; here it is selected once more and the wheel gets
        // pieces with the next skin.
        if (GameData* data = GameData::I()) data->SetSkinSelectedID(itemReward.Value());
        if (pickerWheel) pickerWheel->SetData(BuildEntries());
        Post(EventID::UpdateShopSkin);
        Post(EventID::UpdateData);
        ToastMgr::Show("Unlock New Skin");
    } else {
        PayItem(itemReward.Value());
    }
    if (pickerWheel) pickerWheel->UpdateDisplay(pieceIndex);
    HideRewardPanel();
    Post(EventID::UpdateData);
}

void SpinPopup::GetX2RewardButtonClick() {
    if (!rewardShowing() || itemReward.rewardType != RewardType::Item) return;
    ng::Handle<SpinPopup> self(this);
    auto granted = [self](bool earned) {
        SpinPopup* p = self.Get();
        // The reward may have been taken by other means while the ad ran, so the panel is tested
        // again before paying. If the ad gives nothing, the panel stays open and the single reward
        // can still be taken.
        if (!p || !earned || !p->rewardShowing()) return;
        p->StopRoutine("NoThanks");
        p->PayItem(2 * p->itemReward.Value());
        if (p->pickerWheel) p->pickerWheel->UpdateDisplay(p->pieceIndex);
        p->HideRewardPanel();
        Post(EventID::UpdateData);
    };
    if (API::Exists()) API::Instance()->ShowReward(granted, AnalyticID::RewardPlaceID::X2SpinReward);
}

void SpinPopup::HideRewardPanel() {
    // Paid: the buttons answer no more while the button row, then the content, pops out.
    rewardClosing_ = true;
    SetShown(lockClickSpiningPanel, true);
    ng::Sequence& seq = engine().tweens().CreateSequence();
    seq.SetUpdate(true);
    // The parts go one after the other, each in 0.05 + 0.2 = 0.25 s, so both are gone after about
    // 0.5 s. Killing first ends a pop-in that is still running.
    for (ng::GameObject* part : {listBtnRewardPanelChild, rewardPanelChild}) {
        if (!part) continue;
        engine().tweens().Kill(&part->transform());
        seq.Append(ng::tween::Scale(part->transform(), 1.2f, 0.05f));
        seq.Append(ng::tween::Scale(part->transform(), 0.0f, 0.2f));
    }
    ng::Handle<SpinPopup> self(this);
    seq.AppendCallback([self] {
        SpinPopup* p = self.Get();
        // If the popup was opened anew in the meantime, OnEnable has cleared the flag, and this
        // late callback must not hide a newer reward or release its lock.
        if (!p || !p->rewardClosing_) return;
        p->rewardClosing_ = false;
        SetShown(p->rewardPanel, false);
        SetShown(p->lockClickSpiningPanel, false);
    });
    if (rewardPanel) seq.SetTarget(rewardPanel, rewardPanel->Token());
}

// --- template -----------------------------------------------------------------------------------

ng::GameObject* SpinPopup::BuildTemplate(ng::Engine& e) {
    kit::PopupFrame f = kit::Frame(e, "SpinPopup", {1100, 660}, "LUCKY SPIN");
    ng::GameObject* body = f.body;
    const float wheelSize = 500;
    ng::GameObject* wheelRoot =
        hud::Node(e, body, "wheel", {kit::kCentre, kit::kCentre, {-210, -40}, {wheelSize, wheelSize}});
    hud::Picture(e, wheelRoot, "stand", "meta/wheel_stand", {{0.5f, 0}, {0.5f, 1}, {0, 60}, {260, 180}});
    ng::GameObject* circle = hud::Node(
        e, wheelRoot, "wheelCircle", {kit::kCentre, kit::kCentre, {0, 0}, {wheelSize - 40, wheelSize - 40}});
    hud::Picture(e, wheelRoot, "rim", "meta/wheel_rim",
                 {kit::kCentre, kit::kCentre, {0, -4}, {wheelSize + 10, wheelSize + 18}});
    hud::Picture(e, wheelRoot, "hub", "meta/wheel_hub", {kit::kCentre, kit::kCentre, {0, 0}, {96, 96}});
    ng::GameObject* pointer =
        hud::Node(e, wheelRoot, "pointer", {{0.5f, 1}, {0.5f, 0.85f}, {0, 10}, {84, 84}});
    hud::Picture(e, pointer, "arrow", "meta/wheel_pointer", {kit::kCentre, kit::kCentre, {0, 0}, {84, 84}});

    hud::SkeletonPicture* player =
        kit::Figure(e, body, "playerSke", {kit::kCentre, kit::kCentre, {300, 70}, {220, 250}});
    // The pedestal is made after the figure but moved to the figure's place among the children, so
    // it is drawn behind the figure.
    hud::Picture(e, body, "pedestal", "meta/pedestal", {kit::kCentre, kit::kCentre, {300, -40}, {240, 100}})
        ->transform()
        .SetSiblingIndex(player->transform().GetSiblingIndex());
    ng::ui::Text* notice =
        hud::Label(e, body, "notifText", "", 30, {kit::kCentre, kit::kCentre, {300, -110}, {380, 90}});
    notice->color = hud::kInk;
    notice->effect = ng::ui::Text::Effect::None;
    ng::ui::Button* free = hud::PillButton(e, body, "spinButton", "green", "FREE SPIN",
                                           {kit::kCentre, kit::kCentre, {300, -210}, {320, 92}});
    ng::ui::Button* ads = hud::PillButton(e, body, "spinAdsButton", "yellow", "    SPIN",
                                          {kit::kCentre, kit::kCentre, {300, -210}, {320, 92}});
    hud::Picture(e, &ads->gameObject(), "video", "meta/icon_video",
                 {{0, 0.5f}, kit::kCentre, {70, 4}, {60, 60}});
    ng::ui::Button* close = kit::CloseButton(e, body, "closeButton");

    // Over the card while the wheel turns: no clicks reach the buttons.
    ng::GameObject* lock = hud::Stretched(e, f.root, "lockClickSpiningPanel");
    lock->AddComponent<ng::ui::Image>()->color = ng::Color{0, 0, 0, 0};

    // Created after the lock panel, so it lies above it and its buttons can be clicked. During the
    // pop-out the lock therefore does not cover them, and rewardClosing_ is what makes them
    // ineffective.
    ng::GameObject* panel = hud::Stretched(e, f.root, "rewardPanel");
    panel->AddComponent<ng::ui::Image>()->color =
        ng::Color::Hex(0x140f22, 0.82f);  // the wheel recedes behind the prize
    ng::GameObject* child =
        hud::Node(e, panel, "rewardPanelChild", {kit::kCentre, kit::kCentre, {0, 60}, {420, 420}});
    hud::Picture(e, child, "rays", "meta/reward_rays", {kit::kCentre, kit::kCentre, {0, 0}, {420, 420}});
    hud::Label(e, child, "caption", "YOU WON!", 44, {kit::kCentre, kit::kCentre, {0, 170}, {400, 60}});
    ng::GameObject* item =
        hud::Node(e, child, "rewardItem", {kit::kCentre, kit::kCentre, {0, 0}, {200, 200}});
    ng::ui::Image* itemIcon = hud::Picture(e, item, "rewardItemIconImage", "ui/icon_coin",
                                           {kit::kCentre, kit::kCentre, {0, 10}, {150, 150}});
    ng::GameObject* skin =
        hud::Node(e, child, "rewardSkin", {kit::kCentre, kit::kCentre, {0, 10}, {220, 250}});
    hud::SkeletonPicture* skinFigure =
        kit::Figure(e, skin, "rewardSkinSkeleton", {kit::kCentre, kit::kCentre, {0, 0}, {220, 250}});
    ng::ui::Text* value = hud::Label(e, child, "rewardItemValueText", "", 48,
                                     {kit::kCentre, kit::kCentre, {0, -120}, {300, 64}});
    ng::GameObject* row =
        hud::Node(e, panel, "listBtnRewardPanelChild", {kit::kCentre, kit::kCentre, {0, -240}, {800, 110}});
    ng::ui::Button* getIt = hud::PillButton(e, row, "getItRewardButton", "green", "GET IT",
                                            {kit::kCentre, kit::kCentre, {0, 0}, {300, 92}});
    ng::ui::Button* x2 = hud::PillButton(e, row, "getX2RewardButton", "yellow", "    x2 REWARD",
                                         {kit::kCentre, kit::kCentre, {-170, 0}, {320, 92}});
    hud::Picture(e, &x2->gameObject(), "video", "meta/icon_video",
                 {{0, 0.5f}, kit::kCentre, {56, 4}, {56, 56}});
    ng::ui::Button* noThanks = hud::PillButton(e, row, "noThanksButton", "blue", "     ",
                                               {kit::kCentre, kit::kCentre, {190, 0}, {260, 84}});
    ng::ui::Text* noValue = hud::Label(e, &noThanks->gameObject(), "noThanksValueText", "", 32,
                                       {kit::kCentre, kit::kCentre, {24, 4}, {140, 50}});
    ng::ui::Image* noIcon = hud::Picture(e, &noThanks->gameObject(), "iconRewardNoThanks", "ui/icon_coin",
                                         {kit::kCentre, kit::kCentre, {-60, 4}, {50, 50}});

    auto* wheel = wheelRoot->AddComponent<PickerWheel>();
    wheel->wheelCircle = circle;
    wheel->pointer = pointer;
    wheel->notifText = notice;
    // Half the size of the circle above: 460 / 2 = 230. The two have to change together.
    wheel->radius = (wheelSize - 40) / 2;

    // The listeners in OnCreate are attached to buttons that are already set, so a pointer missing
    // here leaves its button without effect.
    auto* popup = f.root->AddComponent<SpinPopup>();
    popup->_UILayer = eUILayer::Popup;
    popup->animator = f.animator;
    popup->pickerWheel = wheel;
    popup->spinButton = free;
    popup->spinAdsButton = ads;
    popup->closeButton = close;
    popup->getItRewardButton = getIt;
    popup->getX2RewardButton = x2;
    popup->noThanksButton = noThanks;
    popup->lockClickSpiningPanel = lock;
    popup->playerSke = player;
    popup->rewardPanel = panel;
    popup->rewardPanelChild = child;
    popup->listBtnRewardPanelChild = row;
    popup->rewardItem = item;
    popup->rewardSkin = skin;
    popup->rewardItemIconImage = itemIcon;
    popup->rewardSkinSkeleton = skinFigure;
    popup->rewardItemValueText = value;
    popup->noThanksValueText = noValue;
    popup->iconRewardNoThanks = noIcon;
    return f.root;
}
