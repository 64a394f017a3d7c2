/*
 * Builds the victory card and runs it from opening to the return home. BuildTemplate lays out the
 * widgets and hands their pointers to the controller; OnCreate wires the buttons and the
 * animator's end events; each OnEnable resets the state, reads the amounts and starts the arrow,
 * the timers and the opening animation. Both buttons lead into PayAndClose, then CloseButtonClick,
 * then OnCloseEnded. The flags paid_ and closing_ keep payment and closing to one pass per
 * opening, while blockClickObj holds off input during waits.
 */
#include "game/meta/win_popup_controller.h"

#include "game/services/moregame_manager.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/firebase_remote.h"
#include "game/data/game_data.h"
#include "game/feedback/popup_animator_controller.h"
#include "game/foundation/canvas_manager.h"
#include "game/foundation/save_game_manager.h"
#include "game/match/game_controller.h"
#include "game/match/hud_builder.h"
#include "game/meta/result_popup_parts.h"
#include "game/services/api.h"

namespace {

// Anchor and pivot in the middle of the parent, so the positions given with it are offsets from
// the parent's centre.
constexpr ng::Vec2 kCentre{0.5f, 0.5f};
constexpr ng::Color kSlotGreen{0, 1, 0, 1};
// The promoted games' column: three icons tall, clear of the card's edge and of the ribbon.
constexpr ng::Vec2 kStripSize{104, 320};
// Strip gap and top are used negated as the strip's offset from the card's top left corner. With
// the strip's pivot on its own top right corner, that leaves 20 units between strip and card and
// starts the strip 110 units down.
constexpr float kStripGap = 20;
constexpr float kStripTop = 110;

// Null when the ad facade does not exist. Callers then skip the banner and review calls, treat a
// rewarded video as not earned and close without an interstitial.
API* Services() {
    return API::Exists() ? API::Instance() : nullptr;
}

// Looks up the night's coin reward by the mode's numeric value. A configuration list that is too
// short gives 0, and a negative value becomes a huge index after the cast and gives 0 as well, so
// the lookup stays inside the list.
int32_t NightCoins(const GameRemote& remote, ModeGameType night) {
    const auto i = static_cast<size_t>(night);
    return i < remote.CoinWinMode.size() ? remote.CoinWinMode[i] : 0;
}

}  // namespace

// --- template ------------------------------------------------------------------------------------

ng::GameObject* WinPopupController::BuildTemplate(ng::Engine& e) {
    // The order of creation matters below, because children of the same parent follow one another
    // in sibling order.
    results::Frame f = results::BuildFrame(e, "WinPopup", {760, 590}, {0, -6});
    ng::GameObject* body = f.body;
    std::vector<ng::GameObject*> effects;
    for (int i = 0; i < 2; ++i) {
        ng::ui::Image* fx = hud::Picture(e, f.root, "effectWin" + std::to_string(i), "results/confetti",
                                         {kCentre, kCentre, {i == 0 ? -300.0f : 300.0f, 150}, {360, 360}});
        // Confetti starts hidden; Celebrate shows it one second after an opening.
        fx->gameObject().SetActive(false);
        effects.push_back(&fx->gameObject());
    }
    // The confetti was added to the root after the card, so the card is moved behind it in the
    // sibling list to come last among them. The click blocker is created later still and so
    // follows the card.
    f.body->transform().SetAsLastSibling();
    ng::ui::Image* title = results::Ribbon(e, body, "titleImage", winCharacter, "VICTORY!", -8, {600, 150});
    ng::ui::Text* name =
        hud::Label(e, body, "playerNameText", "", 30, {{0.5f, 1}, kCentre, {0, -110}, {520, 40}});
    name->color = hud::kInk;
    name->effect = ng::ui::Text::Effect::None;

    // What the night paid.
    ng::GameObject* row = hud::Node(e, body, "collected", {{0.5f, 1}, kCentre, {0, -168}, {520, 64}});
    hud::Picture(e, row, "coinIcon", "ui/icon_coin", {{0, 0.5f}, kCentre, {70, 0}, {56, 56}});
    ng::ui::Text* coins =
        hud::Label(e, row, "valueCoinCollectedValueText", "", 40, {{0, 0.5f}, {0, 0.5f}, {108, 2}, {160, 56}},
                   ng::ui::TextAnchor::MiddleLeft);
    hud::Picture(e, row, "diamondIcon", "ui/icon_diamond", {{0.5f, 0.5f}, kCentre, {70, 0}, {56, 56}});
    ng::ui::Text* diamonds =
        hud::Label(e, row, "valueDiamondCollectedValueText", "", 40,
                   {{0.5f, 0.5f}, {0, 0.5f}, {108, 2}, {160, 56}}, ng::ui::TextAnchor::MiddleLeft);

    // The new-skin progress.
    ng::GameObject* progress =
        hud::Node(e, body, "skinCompleteProgress", {{0.5f, 1}, kCentre, {0, -236}, {500, 56}});
    hud::Picture(e, progress, "skinIcon", "ui/icon_skin", {{0, 0.5f}, kCentre, {-10, 2}, {72, 72}});
    auto* back = hud::Picture(e, progress, "progressBack", "results/progress_back",
                              {kCentre, kCentre, {-10, 0}, {360, 40}});
    back->preserveAspect = false;
    auto* fill = hud::Picture(e, &back->gameObject(), "skinCompleteFillProgress", "results/progress_fill",
                              {kCentre, kCentre, {0, 0}, {360, 40}});
    fill->preserveAspect = false;
    // With the Filled type the visible part of the bar follows fillAmount, from 0 for empty to 1
    // for full. CheckSkinVictoryProgress animates that value and leaves the image's size alone.
    fill->type = ng::ui::Image::Type::Filled;
    fill->fillAmount = 0;
    ng::ui::Text* percent = hud::Label(e, &back->gameObject(), "progressValueText", "0%", 26,
                                       {kCentre, kCentre, {0, 1}, {200, 36}});
    // The caption sits inside the bar: beside it, it would float over the arrow's right end and read
    // as if it pointed at a slot.
    hud::Label(e, &back->gameObject(), "progressCaption", "NEW SKIN", 18,
               {{0, 0.5f}, {0, 0.5f}, {16, 1}, {110, 26}}, ng::ui::TextAnchor::MiddleLeft);

    // The multiplier slider with its arrow.
    ng::GameObject* slider = hud::Node(e, body, "sliderMultiplier", {kCentre, kCentre, {0, -40}, {500, 64}});
    auto* bar = hud::Picture(e, slider, "sliderBack", "results/multiplier_bar",
                             {kCentre, kCentre, {0, 0}, {500, 64}});
    bar->preserveAspect = false;
    // Label i is centred at -200 + 100 * i, giving -200, -100, 0, 100 and 200. These are the
    // midpoints of the ranges in listLimitPosXSlotSlider, so a change to the spacing here needs
    // the same change to the limits there, or the arrow will point at one slot and pay another.
    std::array<ng::ui::Text*, 5> slotTexts{};
    for (int i = 0; i < 5; ++i) {
        slotTexts[static_cast<size_t>(i)] =
            hud::Label(e, slider, "slotText" + std::to_string(i),
                       "x" + std::to_string(kSlotMultipliers[static_cast<size_t>(i)]), 30,
                       {kCentre, kCentre, {-200.0f + 100.0f * static_cast<float>(i), 0}, {96, 56}});
    }
    // Anchored to the horizontal middle of the slider, so the arrow's x uses the same centred
    // scale as the slot limits. It starts at -250, the left limit, which matches the default first
    // sweep to the right.
    ng::GameObject* arrow = hud::Node(e, slider, "arrowRect", {{0.5f, 1}, {0.5f, 0}, {-250, -6}, {48, 52}});
    arrow->AddComponent<ng::ui::Image>()->sprite = "results/arrow";
    // The arrow is decoration and must not take pointer hits.
    arrow->GetComponent<ng::ui::Image>()->raycastTarget = false;
    arrow->GetComponent<ng::ui::Image>()->preserveAspect = true;

    ng::ui::Button* ad =
        hud::PillButton(e, body, "rewardCoinButton", "green", "", {kCentre, kCentre, {0, -140}, {360, 100}});
    hud::Picture(e, &ad->gameObject(), "adIcon", "results/icon_ad", {{0, 0.5f}, kCentre, {56, 6}, {64, 52}});
    hud::Picture(e, &ad->gameObject(), "coinIcon", "ui/icon_coin", {{1, 0.5f}, kCentre, {-56, 6}, {52, 52}});
    ng::ui::Text* adValue = hud::Label(e, &ad->gameObject(), "valueRewardCoinText", "", 42,
                                       {kCentre, kCentre, {0, 6}, {200, 60}});
    ad->gameObject().GetComponentInChildren<ng::ui::Text>()->gameObject().SetActive(
        false);  // the pill's own caption

    ng::ui::Button* noThanks =
        hud::PressButton(e, body, "noThanksButton", "", "", {kCentre, kCentre, {0, -236}, {260, 56}});
    // Zero alpha hides the button's own picture, leaving just the caption to be seen.
    noThanks->gameObject().GetComponent<ng::ui::Image>()->color = ng::Color{1, 1, 1, 0};
    ng::ui::Text* nt = hud::Label(e, &noThanks->gameObject(), "caption", "No, thanks", 30,
                                  {kCentre, kCentre, {0, 0}, {260, 56}});
    nt->color = hud::kInk;
    nt->effect = ng::ui::Text::Effect::None;

    // Covers the card while a payment, a video, the progress count or the closing is under way.
    // SetupEnable switches it off at each opening.
    ng::GameObject* blocker = results::ClickBlocker(e, f.root);

    auto* p = f.root->AddComponent<WinPopupController>();
    p->_UILayer = eUILayer::Popup;
    p->animator = f.animator;
    p->rewardCoinButton = ad;
    p->noThanksButton = noThanks;
    p->titleImage = title;
    p->valueRewardCoinText = adValue;
    p->valueCoinCollectedValueText = coins;
    p->valueDiamondCollectedValueText = diamonds;
    p->listEffectWin = effects;
    p->playerNameText = name;
    p->blockClickObj = blocker;
    p->arrowRect = &ng::ui::EnsureRect(*arrow);
    p->listTextSlotSlider = slotTexts;
    p->skinCompleteProgress = progress;
    p->skinCompleteFillProgress = fill;
    p->progressValueText = percent;
    // The promoted games' icons, when remote configuration asks for them: a column beside the card's
    // left edge, below the ribbon. No screen shape has room under the card, and the right side
    // belongs to the rate prompt.
    ng::GameObject* strip =
        hud::Node(e, body, "moregameStrip", {{0, 1}, {1, 1}, {-kStripGap, -kStripTop}, kStripSize});
    p->moregameScroll =
        MoregameScrollController::Build(e, strip, kStripSize, MoregameScrollController::Axis::Column);
    return f.root;
}

// --- life ----------------------------------------------------------------------------------------

void WinPopupController::OnCreate() {
    // The template sets the animator; the lookup covers a controller whose field was left empty.
    if (!animator) animator = gameObject().GetComponent<PopupAnimatorController>();
    // The callbacks hold a handle instead of a bare pointer, since an animation or button event
    // may arrive after the popup is gone. Get then gives null and the event is dropped.
    ng::Handle<WinPopupController> self(this);
    if (animator) {
        // The progress count waits for the opening animation to end, so the player sees the bar
        // move on a card that is already in place.
        animator->SetEventEndAnimOpenPopup([self] {
            if (WinPopupController* p = self.Get()) p->CheckSkinVictoryProgress();
        });
        animator->SetEventEndAnimClosePopup([self] {
            if (WinPopupController* p = self.Get()) p->OnCloseEnded();
        });
    }
    if (noThanksButton)
        noThanksButton->onClick.AddListener([self] {
            if (WinPopupController* p = self.Get()) p->NoThanksButtonClick();
        });
    if (rewardCoinButton)
        rewardCoinButton->onClick.AddListener([self] {
            if (WinPopupController* p = self.Get()) p->RewardCoinButtonClick();
        });
    // Without a match controller the winner counts as a survivor and gets the gold ribbon; a
    // monster gets the purple one.
    const bool survivor = !GameController::Exists() || !IsMonster(GameController::Instance()->typeCharacter);
    if (titleImage) titleImage->sprite = survivor ? winCharacter : winBoss;
    if (playerNameText) playerNameText->text = GameData::I() ? GameData::I()->PlayerName() : "";
}

void WinPopupController::OnEnable() {
    SetupEnable();
}

// Stops the sweep and the waiting routines, so neither the no-thanks timer nor the percentage
// count goes on behind a hidden popup. OnEnable starts the sweep and timer afresh.
void WinPopupController::OnDisable() {
    StopArrow();
    StopAllRoutines();
}

// Prepares one opening from scratch. The flags are cleared first because the same instance may be
// enabled again, and amounts are read before the labels that show them. The animator is started
// last, so its end event finds everything set.
void WinPopupController::SetupEnable() {
    // The night's count, record and statistics are saved together, once, when this returns.
    SaveGameManager::Batch batch;
    GameData* data = GameData::I();
    closing_ = false;
    paid_ = false;
    isReward = false;
    if (blockClickObj) blockClickObj->SetActive(false);
    if (data) data->SetCountGamePlay(data->CountGamePlay() + 1);
    if (API* api = Services()) {
        api->HideBanner();
        api->RequestReview();
    }
    // Without a remote configuration object the defaults of GameRemote apply.
    const GameRemote remote =
        FirebaseRemote::Instance() ? FirebaseRemote::Instance()->GetGameRemote() : GameRemote{};
    valueCoin = NightCoins(remote, results::Night());
    if (moregameScroll) moregameScroll->Fill(remote.ShowMoregameVictory);
    // A positive diamond amount that is already set wins over the configured one.
    if (valueDiamond <= 0) valueDiamond = remote.DiamondWinMode;
    if (data) data->SetCountWinShowMoreDiamond(data->CountWinShowMoreDiamond() + 1);

    if (rewardCoinButton) rewardCoinButton->gameObject().SetActive(true);
    if (valueCoinCollectedValueText) valueCoinCollectedValueText->text = results::Abbreviate(valueCoin);
    if (valueDiamondCollectedValueText)
        valueDiamondCollectedValueText->text = results::Abbreviate(valueDiamond);
    // Shows the offer with the multiplier currently held; StartArrow refreshes it further down
    // when the arrow stands in a slot.
    ShowAdLabel();

    // Stopping the routine by name before starting it keeps a single timer running, so an older
    // one cannot show the button early.
    StopRoutine("NoThanks");
    if (noThanksButton) noThanksButton->gameObject().SetActive(false);
    StartRoutine(ShowNoThanksLater(), "NoThanks");

    for (ng::GameObject* fx : listEffectWin)
        if (fx) fx->SetActive(false);
    StopRoutine("Celebrate");
    StartRoutine(Celebrate(), "Celebrate");

    // Has to follow the reading of valueCoin, since it repaints the multiplied amount at once.
    StartArrow();

    LogAnalyticsEvent(results::NightEvent("Win_Mode_"));
    // Each opening adds a win to the night's record. The first-win event is logged just once per
    // night record, because the flag set here makes later wins return early.
    results::UpdateNightRecord([](NightGamePlayData& night) {
        night.CountWinNights += 1;
        if (night.FirstWinNights) return;
        night.FirstWinNights = true;
        LogAnalyticsEvent(results::NightEvent("F_Win_Mode_"));
    });

    if (animator) animator->OpenAnimator();
}

// Real time is used so that the delay passes even if game time stands still. The isReward test
// keeps the button hidden when the video has already paid the multiplied coins within those
// seconds.
ng::Routine WinPopupController::ShowNoThanksLater() {
    co_await ng::WaitRealSeconds{kNoThanksDelay};
    if (noThanksButton && !isReward) noThanksButton->gameObject().SetActive(true);
}

// Plays the sound at once and the confetti a second later. Both pictures grow from 0.2 to full
// size in 0.6 s, the second starting 0.25 s after the first. A missing first picture ends the
// show; a missing second one is skipped.
ng::Routine WinPopupController::Celebrate() {
    results::PlaySound("Victory");
    co_await ng::WaitRealSeconds{1};
    if (listEffectWin.empty() || !listEffectWin.front()) co_return;
    ng::GameObject* fx = listEffectWin.front();
    fx->SetActive(true);
    fx->transform().SetLocalScale({0.2f, 0.2f, 1});
    ng::tween::Scale(fx->transform(), 1.0f, 0.6f).SetEase(ng::Ease::OutBack).SetUpdate(true);
    if (listEffectWin.size() > 1 && listEffectWin[1]) {
        ng::GameObject* second = listEffectWin[1];
        second->SetActive(true);
        second->transform().SetLocalScale({0.2f, 0.2f, 1});
        ng::tween::Scale(second->transform(), 1.0f, 0.6f)
            .SetEase(ng::Ease::OutBack)
            .SetDelay(0.25f)
            .SetUpdate(true);
    }
}

// Acts as a press on the no-thanks button, but just when the player could press it too: the button
// must be visible and the blocker down. During the first three seconds, or while a video or
// payment runs, the call does nothing.
void WinPopupController::HandleSafeChoice() {
    if (noThanksButton && noThanksButton->gameObject().activeInHierarchy() &&
        !(blockClickObj && blockClickObj->activeSelf()))
        NoThanksButtonClick();
}

// --- the arrow -----------------------------------------------------------------------------------

int WinPopupController::SlotAt(float x) const {
    // Each slot includes its left limit and excludes its right one, so a shared border belongs to
    // the slot on its right. For example x = -50 gives slot 2 (x5) and x = 50 gives slot 3 (x3),
    // while x = 250 lies outside and gives -1.
    for (int i = 0; i < 5; ++i)
        if (listLimitPosXSlotSlider[static_cast<size_t>(i)] <= x &&
            x < listLimitPosXSlotSlider[static_cast<size_t>(i) + 1])
            return i;
    return -1;
}

// Also used to resume after an unearned video. The position and arrowMoveLeft are kept, so the
// arrow goes on from where it stopped. Clearing lastSlot_ makes the first WatchArrow treat the
// slot as new and repaint its label and the offer.
void WinPopupController::StartArrow() {
    StopArrow();
    arrowRunning_ = true;
    lastSlot_ = -1;
    WatchArrow();
    RunArrow();
}

void WinPopupController::StopArrow() {
    // Cleared before the kill, so a completion that still gets through finds it false and does not
    // start another sweep.
    arrowRunning_ = false;
    if (auto t = arrowTween_.lock()) t->Kill();
    arrowTween_.reset();
}

// Runs one sweep from the arrow's present position to the end it is heading for. The completion
// turns the direction round and calls this method again, which keeps the arrow going back and
// forth until StopArrow.
void WinPopupController::RunArrow() {
    if (!arrowRect || !arrowRunning_) return;
    ng::ui::RectTransform* rect = arrowRect;
    const float target = arrowMoveLeft ? listLimitPosXSlotSlider.front() : listLimitPosXSlotSlider.back();
    ng::Handle<WinPopupController> self(this);
    // Being speed-based, the tween takes its time from the distance: a full sweep of 500 units at
    // 500 per second lasts one second, and one resumed at x = 0 lasts half of that. Easing slows
    // it at both ends, so the outer slots are under the arrow for longer than their width
    // suggests.
    ng::Tween& t = ng::tween::To(
                       engine(), [rect] { return rect->anchoredPosition().x; },
                       [rect](float x) {
                           rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
                       },
                       target, kArrowSpeed)
                       .SetSpeedBased()
                       .SetEase(ng::Ease::InOutQuad)
                       .SetUpdate(true)
                       .SetTarget(&rect->gameObject(), rect->gameObject().Token())
                       .OnComplete([self] {
                           WinPopupController* p = self.Get();
                           if (!p || !p->arrowRunning_) return;
                           p->arrowMoveLeft = !p->arrowMoveLeft;
                           p->RunArrow();
                       });
    arrowTween_ = t.handle();
}

void WinPopupController::OnUpdate() {
    if (arrowRunning_) WatchArrow();
}

void WinPopupController::WatchArrow() {
    if (!arrowRect) return;
    const int slot = SlotAt(arrowRect->anchoredPosition().x);
    // At the right end, x = 250, no slot matches. The last slot and multiplier then stay in force,
    // so the offer does not vanish at the turn.
    if (slot < 0) return;
    indexSlotSlider = slot;
    // Set before SetSlot, which prints the offer from this value.
    valueXCoin = kSlotMultipliers[static_cast<size_t>(slot)];
    if (slot != lastSlot_) SetSlot(slot);
}

// Moves the highlight to a newly entered slot. WatchArrow calls it on a change of slot and not
// every frame; otherwise the pulse would restart and the haptic would fire continuously.
void WinPopupController::SetSlot(int slot) {
    if (lastSlot_ >= 0 && listTextSlotSlider[static_cast<size_t>(lastSlot_)])
        listTextSlotSlider[static_cast<size_t>(lastSlot_)]->color = ng::Color::White();
    lastSlot_ = slot;
    if (ng::ui::Text* label = listTextSlotSlider[static_cast<size_t>(slot)]) {
        ng::Transform& tr = label->transform();
        // A pulse left from an earlier pass is killed before the scale is reset, or it would go on
        // writing its own scale against the new one.
        engine().tweens().Kill(&label->gameObject());
        tr.SetLocalScale({1, 1, 1});
        label->color = kSlotGreen;
        // Two yoyo loops of 0.2 s take the label up to 1.5 and back to 1, so it ends at normal
        // size.
        ng::tween::Scale(tr, 1.5f, 0.2f)
            .SetEase(ng::Ease::InOutQuad)
            .SetLoops(2, ng::LoopType::Yoyo)
            .SetUpdate(true);
    }
    ShowAdLabel();
    results::HapticMedium();
}

void WinPopupController::ShowAdLabel() {
    // With 200 coins and the arrow in the x5 slot the amount is 1000, before abbreviation.
    if (valueRewardCoinText)
        valueRewardCoinText->text = results::Abbreviate(static_cast<int64_t>(valueCoin) * valueXCoin);
}

// --- buttons -------------------------------------------------------------------------------------

void WinPopupController::PayAndClose(int32_t coins, const char* placement) {
    if (paid_) return;
    paid_ = true;
    ng::Handle<WinPopupController> self(this);
    auto close = [self] {
        if (WinPopupController* p = self.Get()) p->CloseButtonClick();
    };
    // The coin payment carries the callback that closes the popup. The diamond payment below gets
    // none, so the closing waits on the coins alone.
    results::PayReward(engine(), ItemResourceType::Coin, coins, close);
    ReportCurrencyEarn("coin", coins, placement);
    results::PayReward(engine(), ItemResourceType::Diamond, valueDiamond, nullptr);
    ReportCurrencyEarn("diamond", valueDiamond, placement);
    // A night that pays no coins has no effect to wait for: the close road is taken at once.
    if (coins <= 0) CloseButtonClick();
}

// Pays the plain amount. The blocker goes up first, so no other button can be pressed while the
// coins are on their way.
void WinPopupController::NoThanksButtonClick() {
    if (paid_ || closing_) return;
    if (blockClickObj) blockClickObj->SetActive(true);
    PayAndClose(valueCoin, "victory");
}

// Offers the video and pays only if it was earned. Before the request the arrow is stopped, which
// freezes valueXCoin: the player is paid the multiplier that was showing when the button was
// pressed.
void WinPopupController::RewardCoinButtonClick() {
    if (paid_ || closing_) return;
    if (blockClickObj) blockClickObj->SetActive(true);
    StopArrow();
    ng::Handle<WinPopupController> self(this);
    API* api = Services();
    auto done = [self](bool earned) {
        WinPopupController* p = self.Get();
        // The answer may come late or more than once, so it counts only while the popup exists and
        // is neither paid nor closing.
        if (!p || p->paid_ || p->closing_) return;
        // A refused or broken-off video costs nothing: input opens again and the arrow resumes, so
        // the player can retry or decline.
        if (!earned) {
            if (p->blockClickObj) p->blockClickObj->SetActive(false);
            p->StartArrow();
            return;
        }
        // Marks the opening as paid by video, which also makes CloseButtonClick skip the
        // interstitial.
        p->isReward = true;
        p->StopRoutine("NoThanks");
        if (p->noThanksButton) p->noThanksButton->gameObject().SetActive(false);
        if (p->rewardCoinButton) p->rewardCoinButton->gameObject().SetActive(false);
        // With 100 coins and the arrow stopped in the x5 slot, 500 are paid. The placement name is
        // the same whatever the multiplier was.
        p->PayAndClose(p->valueCoin * p->valueXCoin, "victory_x2");
    };
    // Without the ad facade the request is answered on the spot as not earned.
    if (!api) {
        done(false);
        return;
    }
    api->ShowReward(done, AnalyticID::RewardPlaceID::X2RewardLosePopup);
}

// Reached from the coin payment's callback and, for a night without coins, straight from
// PayAndClose. The closing_ flag lets the first call through and ignores later ones.
void WinPopupController::CloseButtonClick() {
    if (closing_) return;
    closing_ = true;
    StopArrow();
    if (blockClickObj) blockClickObj->SetActive(true);
    ng::Handle<WinPopupController> self(this);
    // With an animator the closing animation plays and its end event calls OnCloseEnded; without
    // one that step is taken directly, so the popup goes home either way.
    auto close = [self] {
        WinPopupController* p = self.Get();
        if (!p) return;
        if (p->animator) {
            p->animator->CloseAnimator();
        } else {
            p->OnCloseEnded();
        }
    };
    API* api = Services();
    // A player who has just watched a rewarded video is not shown an interstitial as well.
    if (isReward || !api) {
        close();
        return;
    }
    // The result is ignored on purpose: whether or not an ad was shown, the popup has to close.
    api->ShowFull([close](bool) { close(); }, AnalyticID::InterPlaceID::Win);
}

void WinPopupController::OnCloseEnded() {
    Pop();
    results::LoadSceneHome(engine());
}

// --- new-skin progress ---------------------------------------------------------------------------

void WinPopupController::CheckSkinVictoryProgress() {
    constexpr int M = GameData::MaxCountSkinProgressVictory;
    GameData* data = GameData::I();
    int a = data ? data->ProgressSkinVictoryCurrentCount() : 0;
    // The new count is stored before the animation starts, so the progress is not lost if the
    // popup goes away early. At M it wraps to 0, which begins the next round.
    if (data) {
        const int next = a + 1;
        data->SetProgressSkinVictoryCurrentCount(next >= M ? 0 : next);
    }
    // Brings a stored count outside the range back to 0..M-1 for display. With M = 3, a stored 5
    // is shown as 2, the last step.
    if (a >= M) a = M - 1;
    if (a < 0) a = 0;
    // With M = 3 the three victories run 0 to 33, 33 to 66 and 66 to 100 percent. The cast cuts
    // off the fraction, but the last step is exactly 100, which CountProgress relies on to spot a
    // full bar.
    const int from = static_cast<int>(static_cast<float>(a) / M * 100);
    const int to = static_cast<int>(static_cast<float>(a + 1) / M * 100);
    if (progressValueText) progressValueText->text = std::to_string(from) + "%";
    if (ng::ui::Image* fill = skinCompleteFillProgress) {
        fill->fillAmount = static_cast<float>(a) / M;
        // The target set on this tween is what lets CountProgress find it again and kill it by its
        // object.
        ng::tween::To(
            engine(), [fill] { return fill->fillAmount; }, [fill](float v) { fill->SetFillAmount(v); },
            static_cast<float>(a + 1) / M, 1.0f)
            .SetEase(ng::Ease::Linear)
            .SetUpdate(true)
            .SetTarget(&fill->gameObject(), fill->gameObject().Token());
    }
    // A count still running would write its own percentage into the same label.
    StopRoutine("Progress");
    StartRoutine(CountProgress(from, to), "Progress");
}

// Counts the label up by one percent per frame, so its length depends on the frame rate, unlike
// the bar's one second. Input is blocked meanwhile and opened again at the end, unless a payment
// or the closing has begun and needs the blocker to stay up.
ng::Routine WinPopupController::CountProgress(int from, int to) {
    if (blockClickObj) blockClickObj->SetActive(true);
    for (int v = from; v < to;) {
        co_await ng::NextFrame{};
        ++v;
        if (progressValueText) progressValueText->text = std::to_string(v) + "%";
    }
    // Below 100 the round is not complete and there is no skin to offer, so the routine ends here.
    if (to < 100) {
        if (blockClickObj && !paid_ && !closing_) blockClickObj->SetActive(false);
        co_return;
    }
    if (skinCompleteProgress) {
        ng::Transform& tr = skinCompleteProgress->transform();
        tr.SetLocalScale({1, 1, 1});
        ng::tween::Scale(tr, 1.2f, 0.25f)
            .SetEase(ng::Ease::InOutQuad)
            .SetLoops(2, ng::LoopType::Yoyo)
            .SetUpdate(true);
    }
    // Leaves the full bar in view for a second before the new-skin popup covers it.
    co_await ng::WaitRealSeconds{1};
    results::PushIfRegistered(engine(), GlobalUIInfo::NewSkinPopup);
    if (skinCompleteFillProgress) {
        // The fill tween has to go before the bar is emptied, or it could write its value over the
        // zero. The empty bar then matches the stored count, which has already wrapped to 0.
        engine().tweens().Kill(&skinCompleteFillProgress->gameObject());
        skinCompleteFillProgress->fillAmount = 0;
    }
    if (progressValueText) progressValueText->text = "0%";
    if (blockClickObj && !paid_ && !closing_) blockClickObj->SetActive(false);
}
