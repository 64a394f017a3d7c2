/*
 * Runs the offer of extra time from opening to its two outcomes. OnEnable resets the popup, an
 * earned video or the close button leads to CloseButtonClick, and the end of the closing animation
 * calls EventEndAnimClose, which reads isGetMoreTime to resume the match or go on to LosePopup.
 * closing_ lets only the first close through, and blockClickObj is up while a video is pending.
 */
#include "game/meta/more_time_popup.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/characters/monsters/boss_manager.h"
#include "game/characters/survivors/character_manager.h"
#include "game/data/firebase_remote.h"
#include "game/feedback/popup_animator_controller.h"
#include "game/foundation/canvas_manager.h"
#include "game/match/game_controller.h"
#include "game/match/game_play_menu.h"
#include "game/match/hud_builder.h"
#include "game/match/level_controller.h"
#include "game/meta/result_popup_parts.h"
#include "game/services/api.h"

namespace {
constexpr ng::Vec2 kCentre{0.5f, 0.5f};
API* Services() {
    return API::Exists() ? API::Instance() : nullptr;
}
}  // namespace

ng::GameObject* MoreTimePopup::BuildTemplate(ng::Engine& e) {
    results::Frame f = results::BuildFrame(e, "MoreTimePopup", {680, 580}, {0, 10});
    results::Ribbon(e, f.body, "titleImage", "results/ribbon_blue", "TIME UP!", -8, {560, 140});
    ng::ui::Text* message = hud::Label(e, f.body, "messageText", "Time is up! Watch a video for more time?",
                                       28, {{0.5f, 1}, kCentre, {0, -126}, {560, 44}});
    message->color = hud::kInk;
    message->effect = ng::ui::Text::Effect::None;
    message->bestFit = true;
    hud::Picture(e, f.body, "clockIcon", "results/more_time_clock",
                 {kCentre, kCentre, {-110, 24}, {170, 170}});
    ng::ui::Text* value =
        hud::Label(e, f.body, "valueRewardText", "", 72, {kCentre, kCentre, {90, 24}, {240, 100}});
    ng::ui::Button* ads = hud::PillButton(e, f.body, "getAdsButton", "green", "MORE TIME",
                                          {kCentre, kCentre, {0, -140}, {380, 96}});
    hud::Picture(e, &ads->gameObject(), "adIcon", "results/icon_ad", {{0, 0.5f}, kCentre, {54, 6}, {60, 48}});
    ng::ui::Button* close =
        hud::PressButton(e, f.body, "closeButton", "", "", {kCentre, kCentre, {0, -226}, {260, 52}});
    // Alpha 0 hides the picture but keeps the button's area, so only the caption is seen.
    close->gameObject().GetComponent<ng::ui::Image>()->color = ng::Color{1, 1, 1, 0};
    ng::ui::Text* nt = hud::Label(e, &close->gameObject(), "caption", "No, thanks", 30,
                                  {kCentre, kCentre, {0, 0}, {260, 52}});
    nt->color = hud::kInk;
    nt->effect = ng::ui::Text::Effect::None;
    ng::GameObject* blocker = results::ClickBlocker(e, f.root);

    auto* p = f.root->AddComponent<MoreTimePopup>();
    p->_UILayer = eUILayer::Popup;
    p->animator = f.animator;
    p->closeButton = close;
    p->getAdsButton = ads;
    p->valueRewardText = value;
    p->blockClickObj = blocker;
    return f.root;
}

void MoreTimePopup::OnCreate() {
    if (!animator) animator = gameObject().GetComponent<PopupAnimatorController>();
    // The listeners hold a Handle instead of this, so a call that arrives after the popup is gone
    // finds null and does nothing.
    ng::Handle<MoreTimePopup> self(this);
    if (animator)
        animator->SetEventEndAnimClosePopup([self] {
            if (MoreTimePopup* p = self.Get()) p->EventEndAnimClose();
        });
    if (getAdsButton)
        getAdsButton->onClick.AddListener([self] {
            if (MoreTimePopup* p = self.Get()) p->GetAdsButtonClick();
        });
    if (closeButton)
        closeButton->onClick.AddListener([self] {
            if (MoreTimePopup* p = self.Get()) p->CloseButtonClick();
        });
}

void MoreTimePopup::OnEnable() {
    if (API* api = Services()) api->HideBanner();
    FirebaseRemote* remote = FirebaseRemote::Instance();
    // valueReward feeds only the label in this code; the MoreTime calls below take no amount.
    // Without remote data the label reads "+0s".
    valueReward = remote ? remote->GetGameRemote().MoreTimeLoseNormal : 0;
    if (valueRewardText) valueRewardText->text = "+" + std::to_string(valueReward) + "s";
    if (closeButton) closeButton->gameObject().SetActive(false);
    if (blockClickObj) blockClickObj->SetActive(false);
    // The old wait is stopped first, so a reopened popup counts its three seconds from now and not
    // from the earlier opening.
    StopRoutine("ShowClose");
    StartRoutine(ShowCloseLater(), "ShowClose");
    isGetMoreTime = false;
    closing_ = false;
    if (animator) animator->OpenAnimator();
}

ng::Routine MoreTimePopup::ShowCloseLater() {
    co_await ng::WaitRealSeconds{kCloseDelay};
    if (closeButton) closeButton->gameObject().SetActive(true);
}

// Declines only when a player could press the button: it is on screen and no blocker is up.
// Nothing happens during the first three seconds or while a video is pending.
void MoreTimePopup::HandleSafeChoice() {
    if (closeButton && closeButton->gameObject().activeInHierarchy() &&
        !(blockClickObj && blockClickObj->activeSelf()))
        CloseButtonClick();
}

void MoreTimePopup::GetAdsButtonClick() {
    if (closing_) return;
    if (blockClickObj) blockClickObj->SetActive(true);
    ng::Handle<MoreTimePopup> self(this);
    // Takes the video's result, or false at once when there is no API. A failed video lowers the
    // blocker and leaves the offer open for another try.
    auto done = [self](bool earned) {
        MoreTimePopup* p = self.Get();
        if (!p || p->closing_) return;
        if (!earned) {
            if (p->blockClickObj) p->blockClickObj->SetActive(false);
            return;
        }
        // Set before closing, because without an animator CloseButtonClick runs EventEndAnimClose
        // at once, and that reads the flag. p is not used after the close.
        p->isGetMoreTime = true;
        p->CloseButtonClick();
        if (LevelController::Exists()) {
            LevelController* level = LevelController::Instance();
            // Dead characters are passed over; monsters get the time without such a check.
            for (const auto& c : level->listCharacter)
                if (CharacterManager* ch = c.Get(); ch && !ch->IsDead()) ch->MoreTime();
            for (const auto& m : level->listMonster)
                if (BossManager* boss = m.Get()) boss->MoreTime();
        }
    };
    API* api = Services();
    if (!api) {
        done(false);
        return;
    }
    api->ShowReward(done, AnalyticID::RewardPlaceID::GetMoreTimeLose);
}

void MoreTimePopup::CloseButtonClick() {
    if (closing_) return;
    closing_ = true;
    // Keeps the close button from appearing while the popup is closing.
    StopRoutine("ShowClose");
    if (animator) {
        animator->CloseAnimator();
    } else {
        EventEndAnimClose();
    }
}

void MoreTimePopup::EventEndAnimClose() {
    // The popup leaves the stack first in both outcomes, so the clock restarts, or LosePopup
    // opens, with this offer already gone.
    Pop();
    if (isGetMoreTime) {
        if (GamePlayMenu::IsInstanceValid()) GamePlayMenu::I()->MoreTime();
        return;
    }
    if (GameController::Exists()) GameController::Instance()->isLose = false;
    CanvasManager::PopAllLayer(eUILayer::Menu);
    CanvasManager::Push(GlobalUIInfo::LosePopup);
}
