/*
 * Builds the revive offer and runs it from opening to outcome. OnEnable resets the state and
 * starts two routines, one for the late button and one for the count. The count running out, a
 * refusal and a granted video all end in CloseButtonClick, and OnCloseEnded then picks the outcome
 * from isRevive. That flag must therefore be set before the close starts. Callbacks hold a handle
 * instead of a bare pointer, so one that fires after the popup is gone does nothing.
 */
#include "game/meta/revive_popup.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/characters/survivors/character_control.h"
#include "game/feedback/popup_animator_controller.h"
#include "game/foundation/canvas_manager.h"
#include "game/match/game_controller.h"
#include "game/match/hud_builder.h"
#include "game/meta/result_popup_parts.h"
#include "game/services/api.h"

namespace {
constexpr ng::Vec2 kCentre{0.5f, 0.5f};
API* Services() {
    return API::Exists() ? API::Instance() : nullptr;
}
}  // namespace

ng::GameObject* RevivePopup::BuildTemplate(ng::Engine& e) {
    results::Frame f = results::BuildFrame(e, "RevivePopup", {680, 580}, {0, 10});
    results::Ribbon(e, f.body, "titleImage", "results/ribbon_green", "CAUGHT!", -8, {560, 140});
    ng::ui::Text* message =
        hud::Label(e, f.body, "messageText", "The monster got you! Come back for a video?", 28,
                   {{0.5f, 1}, kCentre, {0, -126}, {560, 44}});
    message->color = hud::kInk;
    message->effect = ng::ui::Text::Effect::None;
    message->bestFit = true;
    hud::Picture(e, f.body, "reviveHeart", "results/revive_heart", {kCentre, kCentre, {0, 24}, {190, 190}});
    ng::ui::Text* count =
        hud::Label(e, f.body, "waitTimeReviveText", "", 72, {kCentre, kCentre, {0, 28}, {160, 100}});
    ng::ui::Button* revive =
        hud::PillButton(e, f.body, "btnRevive", "green", "REVIVE", {kCentre, kCentre, {0, -140}, {340, 96}});
    hud::Picture(e, &revive->gameObject(), "adIcon", "results/icon_ad",
                 {{0, 0.5f}, kCentre, {54, 6}, {60, 48}});
    ng::ui::Button* noThanks =
        hud::PressButton(e, f.body, "btnNoThanks", "", "", {kCentre, kCentre, {0, -226}, {260, 52}});
    // Alpha 0 hides the button's own image; the player sees just the caption added below.
    noThanks->gameObject().GetComponent<ng::ui::Image>()->color = ng::Color{1, 1, 1, 0};
    ng::ui::Text* nt = hud::Label(e, &noThanks->gameObject(), "caption", "No, thanks", 30,
                                  {kCentre, kCentre, {0, 0}, {260, 52}});
    nt->color = hud::kInk;
    nt->effect = ng::ui::Text::Effect::None;

    auto* p = f.root->AddComponent<RevivePopup>();
    p->_UILayer = eUILayer::Popup;
    p->animator = f.animator;
    p->btnRevive = revive;
    p->btnNoThanks = noThanks;
    p->waitTimeReviveText = count;
    return f.root;
}

// The hooks are made here and not in OnEnable, which runs at each opening and would add the
// listeners again.
void RevivePopup::OnCreate() {
    if (!animator) animator = gameObject().GetComponent<PopupAnimatorController>();
    ng::Handle<RevivePopup> self(this);
    if (animator)
        animator->SetEventEndAnimClosePopup([self] {
            if (RevivePopup* p = self.Get()) p->OnCloseEnded();
        });
    if (btnRevive)
        btnRevive->onClick.AddListener([self] {
            if (RevivePopup* p = self.Get()) p->ReviveClick();
        });
    if (btnNoThanks)
        btnNoThanks->onClick.AddListener([self] {
            if (RevivePopup* p = self.Get()) p->CloseButtonClick();
        });
}

void RevivePopup::OnEnable() {
    // A countdown left from an earlier opening would subtract from the same currentTimeWaitRevive
    // as the new one.
    StopAllRoutines();
    CanvasManager::Pop(GlobalUIInfo::SettingPopup);
    if (API* api = Services()) api->ShowBanner(BannerPosition::Bottom, AnalyticID::BannerPlaceID::None);
    isRevive = false;
    closing_ = false;
    waitingForAd_ = false;
    if (waitTimeReviveText) waitTimeReviveText->text.clear();
    currentTimeWaitRevive = timeWaitRevive;
    if (btnNoThanks) btnNoThanks->gameObject().SetActive(false);
    StartRoutine(ShowNoThanksLater(), "NoThanks");
    StartRoutine(CountDown(), "CountDown");
    if (animator) animator->OpenAnimator();
}

ng::Routine RevivePopup::ShowNoThanksLater() {
    // Real time, unlike the count: the button appears even while game time stands still.
    co_await ng::WaitRealSeconds{kNoThanksDelay};
    if (btnNoThanks) btnNoThanks->gameObject().SetActive(true);
}

// Starts from whatever currentTimeWaitRevive holds, which is how a restart resumes. From 5 it
// shows 5 down to 0 and closes after six seconds, because the test is below zero and 0 keeps its
// own second. On a restart the number shown gets a full second again.
ng::Routine RevivePopup::CountDown() {
    while (true) {
        if (waitTimeReviveText)
            waitTimeReviveText->text = std::to_string(static_cast<int>(currentTimeWaitRevive));
        co_await ng::WaitSeconds{1};
        currentTimeWaitRevive -= 1;
        if (currentTimeWaitRevive < 0) break;
    }
    CloseButtonClick();
}

void RevivePopup::HandleSafeChoice() {
    // Counts as a refusal only once the no-thanks button is showing, and not while a video is
    // pending.
    if (btnNoThanks && btnNoThanks->gameObject().activeInHierarchy() && !waitingForAd_) CloseButtonClick();
}

void RevivePopup::ReviveClick() {
    if (closing_ || waitingForAd_) return;
    // Stopped so that the offer cannot decline by itself while the video plays.
    StopRoutine("CountDown");
    API* api = Services();
    ng::Handle<RevivePopup> self(this);
    auto done = [self](bool earned) {
        RevivePopup* p = self.Get();
        // An answer that comes once the close has begun is dropped, so isRevive cannot change
        // under the closing animation.
        if (!p || p->closing_) return;
        p->waitingForAd_ = false;
        if (earned) {
            p->isRevive = true;
            p->CloseButtonClick();
            return;
        }
        p->StartRoutine(p->CountDown(), "CountDown");  // from where it stopped
    };
    // Set before the request because done may run at once, as it does below without services. Set
    // afterwards, the flag would stay true and block further taps on the button.
    waitingForAd_ = true;
    if (!api) {
        done(false);
        return;
    }
    api->ShowReward(done, AnalyticID::RewardPlaceID::Revive);
}

void RevivePopup::CloseButtonClick() {
    // The first close wins; later calls must not restart the animation or hide the banner again.
    if (closing_) return;
    closing_ = true;
    StopRoutine("CountDown");
    StopRoutine("NoThanks");
    if (API* api = Services()) api->HideBanner();
    if (animator) {
        animator->CloseAnimator();
    } else {
        // With no animator there is no end-of-close callback, so the outcome is run directly.
        OnCloseEnded();
    }
}

void RevivePopup::OnCloseEnded() {
    if (isRevive) {
        GameController* gc = GameController::Exists() ? GameController::Instance() : nullptr;
        // Only a Pipkin player is revived here; the event and the night record below are handled
        // for any character type.
        if (gc && gc->typeCharacter == TypeCharacter::Pipkin) {
            ng::GameObject* player = gc->_charControl.Get();
            if (auto* control = player ? player->GetComponent<CharacterControl>() : nullptr)
                control->Revive();
        }
        LogAnalyticsEvent(results::NightEvent("Revive_Mode_"));
        results::UpdateNightRecord([](NightGamePlayData& night) {
            // The first-revive event goes out once per night record: a second revive in the same
            // night logs only "Revive_Mode_".
            if (night.FirstReviveNights) return;
            night.FirstReviveNights = true;
            LogAnalyticsEvent(results::NightEvent("F_Revive_Mode_"));
        });
        Pop();
        return;
    }
    Pop();
    CanvasManager::PopAllLayer(eUILayer::Menu);
    // Pushed last, after this popup and the menu layer are gone, so that clearing that layer comes
    // before the defeat popup opens.
    CanvasManager::Push(GlobalUIInfo::LosePopup);
}
