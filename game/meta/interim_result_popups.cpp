/*
 * Builds the four end-of-match popups and runs them while they are open. Each BuildTemplate lays
 * out its popup through the shared Build, and the win and offer popups then add their own widgets.
 * On each opening, OnEnable writes the texts, starts the open animation and lets OnOpened reset
 * the popup's own state. Closing an offer plays the close animation, whose end callback reaches
 * OnCloseEnded, and there an offer that was not taken hands over to LosePopup. The texts come from
 * GameController, GamePlayMenu and GameData as they stand at opening, so the match must still be
 * loaded for them to fit it.
 */
#include "game/meta/interim_result_popups.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/firebase_remote.h"
#include "game/data/game_data.h"
#include "game/foundation/canvas_manager.h"
#include "game/match/game_controller.h"
#include "game/match/game_play_menu.h"
#include "game/match/hud_builder.h"
#include "game/feedback/popup_animator_controller.h"
#include "game/services/api.h"

namespace {

constexpr ng::Vec2 kCentre{0.5f, 0.5f};

// Null when no match controller exists, so callers need one test before using it.
GameController* Referee() { return GameController::Exists() ? GameController::Instance() : nullptr; }
API* Services() { return API::Exists() ? API::Instance() : nullptr; }

// False without a controller, so the texts then fall back to the survivor wording.
bool PlayerWasMonster() {
    GameController* gc = Referee();
    return gc && IsMonster(gc->typeCharacter);
}

// Zero seconds left counts as run out. Without a gameplay menu the answer is false, and the defeat
// text then speaks of a catch or an escape instead of the clock.
bool TimeRanOut() { return GamePlayMenu::IsInstanceValid() && GamePlayMenu::I()->currentTimeCountdown() <= 0; }

// A dark pill with a clock, for the seconds an offer is about.
ng::GameObject* Badge(ng::Engine& e, ng::GameObject* body) {
    // The caller adds the text, shifted 28 to the right of centre to leave room for the clock at
    // the left end.
    ng::GameObject* badge = hud::Node(e, body, "badge", {kCentre, kCentre, {0, -20}, {200, 80}});
    auto* pill = badge->AddComponent<ng::ui::Image>();
    pill->sprite = "ui/toast";
    pill->type = ng::ui::Image::Type::Sliced;
    pill->border = {40, 40, 40, 40};
    pill->raycastTarget = false;
    hud::Picture(e, badge, "clock", "ui/icon_clock", {{0, 0.5f}, {0, 0.5f}, {12, 0}, {56, 56}});
    return badge;
}

// Nights count from 0 in the data and from 1 on screen, so a current night of 2 reads "Night 3".
// Without game data the name is "Night 1".
std::string NightName() {
    GameData* data = GameData::I();
    return "Night " + std::to_string((data ? static_cast<int>(data->CurrentNight()) : 0) + 1);
}

}  // namespace

// --- shared -------------------------------------------------------------------------------------

void ResultPopupBase::OnCreate() {
    if (!animator) animator = gameObject().GetComponent<PopupAnimatorController>();
    // The callbacks hold a handle instead of a bare pointer, so one that fires after the popup is
    // gone finds null and does nothing.
    ng::Handle<ResultPopupBase> self(this);
    if (animator)
        animator->SetEventEndAnimClosePopup([self] {
            if (ResultPopupBase* p = self.Get()) p->OnCloseEnded();
        });
    if (replayButton)
        replayButton->onClick.AddListener([self] {
            if (ResultPopupBase* p = self.Get()) p->ReplayClick();
        });
}

// The texts are written before the animation starts, so a reopened popup does not appear with
// those of an earlier match.
void ResultPopupBase::OnEnable() {
    Describe();
    if (animator) animator->OpenAnimator();
    OnOpened();
}

void ResultPopupBase::ReplayClick() {
    // Without a controller the method returns before the stack is cleared, which leaves the popup
    // on screen.
    GameController* gc = Referee();
    if (!gc) {
        ng::log::Warning(UIIdentifier + ": no match to replay");
        return;
    }
    CanvasManager::ClearAllUI();  // the next scene starts with a clean stack
    gc->Replay();
}

void ResultPopupBase::HandOverToDefeat() {
    CanvasManager::PopAllLayer(eUILayer::Menu);
    CanvasManager::Push(GlobalUIInfo::LosePopup);
}

// This template is defined in the source file, so it can be instantiated only where this
// definition is visible. The title must stay a direct child of the body: the BuildTemplate methods
// that add widgets find the body through the title's parent.
template <class P>
P* ResultPopupBase::Build(ng::Engine& e, const std::string& name) {
    ng::GameObject* root = e.CreateObject(name);
    ng::ui::EnsureRect(*root).Stretch();
    root->AddComponent<ng::ui::Image>()->color = hud::kShade;  // dims the match and takes its touches
    auto* anim = root->AddComponent<PopupAnimatorController>();
    ng::GameObject* body = hud::Node(e, root, "Main", {kCentre, kCentre, {0, 0}, {680, 470}});
    auto* frame = body->AddComponent<ng::ui::Image>();
    frame->sprite = "ui/popup_frame";
    frame->type = ng::ui::Image::Type::Sliced;
    frame->border = {60, 60, 140, 70};
    ng::ui::Text* title = hud::Label(e, body, "titleText", "", 44, {{0.5f, 1}, kCentre, {0, -50}, {600, 64}});
    ng::ui::Text* message = hud::Label(e, body, "messageText", "", 28, {kCentre, kCentre, {0, 40}, {580, 110}});
    message->color = hud::kInk;
    message->effect = ng::ui::Text::Effect::None;
    ng::ui::Button* replay = hud::PillButton(e, body, "replayButton", "blue", "REPLAY", {{0.5f, 0}, kCentre, {0, 70}, {260, 84}});
    // Last, so that its animator and widgets are awake when it first opens.
    P* popup = root->AddComponent<P>();
    popup->_UILayer = eUILayer::Popup;
    popup->animator = anim;
    popup->titleText = title;
    popup->messageText = message;
    popup->replayButton = replay;
    return popup;
}

// --- victory ------------------------------------------------------------------------------------

ng::GameObject* WinPopup::BuildTemplate(ng::Engine& e) {
    auto* p = Build<WinPopup>(e, "WinPopup");
    ng::GameObject* body = &p->titleText->transform().parent()->gameObject();
    p->messageText->rectTransform().SetAnchoredPosition({0, 0});
    // Places the stars at x = -96, 0 and 96. The middle one sits higher (96 against 80) and is
    // wider (96 against 76).
    for (int i = -1; i <= 1; ++i)
        hud::Picture(e, body, "star", "ui/icon_star", {kCentre, kCentre, {i * 96.0f, i == 0 ? 96.0f : 80.0f}, {i == 0 ? 96.0f : 76.0f, 96}});
    return &p->gameObject();
}

void WinPopup::Describe() {
    if (titleText) {
        titleText->text = "VICTORY!";
        titleText->color = hud::kDoneYellow;
    }
    if (messageText)
        messageText->text = NightName() + (PlayerWasMonster() ? ": every survivor caught!" : ": you survived the night!");
}

void WinPopup::OnOpened() {
    if (API* api = Services()) api->HideBanner();
}

// --- defeat -------------------------------------------------------------------------------------

ng::GameObject* LosePopup::BuildTemplate(ng::Engine& e) {
    return &Build<LosePopup>(e, "LosePopup")->gameObject();
}

// Role and clock together choose one of four messages. A survivor with 12 seconds left reads "You
// were caught!", and with 0 left reads about the unfinished tasks.
void LosePopup::Describe() {
    if (titleText) {
        titleText->text = "DEFEAT";
        titleText->color = hud::kDangerRed;
    }
    if (!messageText) return;
    if (PlayerWasMonster()) {
        messageText->text = TimeRanOut() ? "Time ran out before every survivor was caught." : "The survivors got away!";
    } else {
        messageText->text = TimeRanOut() ? "Time ran out before the night's tasks were done." : "You were caught!";
    }
}

void LosePopup::OnOpened() {
    if (API* api = Services()) api->ShowBanner(BannerPosition::Bottom, AnalyticID::BannerPlaceID::None);
}

// --- revive offer -------------------------------------------------------------------------------

ng::GameObject* RevivePopup::BuildTemplate(ng::Engine& e) {
    auto* p = Build<RevivePopup>(e, "RevivePopup");
    ng::GameObject* body = &p->titleText->transform().parent()->gameObject();
    p->messageText->rectTransform().SetAnchoredPosition({0, 72});
    ng::GameObject* badge = Badge(e, body);
    p->waitTimeReviveText = hud::Label(e, badge, "waitTimeReviveText", "", 40, {kCentre, kCentre, {28, 2}, {130, 64}});
    // Two buttons 260 wide, centred at 150 and -150, leave a gap of 40 between them.
    ng::ui::EnsureRect(p->replayButton->gameObject()).SetAnchoredPosition({150, 70});
    p->btnNoThanks = hud::PillButton(e, body, "btnNoThanks", "red", "NO, THANKS", {{0.5f, 0}, kCentre, {-150, 70}, {260, 84}});
    ng::Handle<RevivePopup> self(p);
    p->btnNoThanks->onClick.AddListener([self] {
        if (RevivePopup* r = self.Get()) r->CloseButtonClick();
    });
    return &p->gameObject();
}

void RevivePopup::Describe() {
    if (titleText) {
        titleText->text = "CAUGHT!";
        titleText->color = hud::kDangerRed;
    }
    if (messageText) messageText->text = "The monster got you.";
}

void RevivePopup::OnOpened() {
    // The popup is cached, so a countdown left from an earlier opening would otherwise run beside
    // the new one and take off two seconds at a time.
    StopAllRoutines();
    CanvasManager::Pop(GlobalUIInfo::SettingPopup);
    if (API* api = Services()) api->ShowBanner(BannerPosition::Bottom, AnalyticID::BannerPlaceID::None);
    isRevive = false;
    // Must be reset on each opening, or CloseButtonClick would return at once and the offer could
    // not be closed a second time.
    closing_ = false;
    if (waitTimeReviveText) waitTimeReviveText->text.clear();
    currentTimeWaitRevive = timeWaitRevive;
    if (btnNoThanks) btnNoThanks->gameObject().SetActive(false);
    StartRoutine(ShowNoThanksLater(), "NoThanks");
    StartRoutine(CountDown(), "CountDown");
}

// Waits in real time, so the decline button appears after two seconds even if game time is slowed
// or stopped. The countdown, by contrast, follows game time.
ng::Routine RevivePopup::ShowNoThanksLater() {
    co_await ng::WaitRealSeconds{kNoThanksDelay};
    if (btnNoThanks) btnNoThanks->gameObject().SetActive(true);
}

// Shows the value, waits a second, then subtracts. A start of 5 shows 5, 4, 3, 2, 1, 0 and ends at
// -1, so the offer lasts six seconds, with 0 visible for a full one.
ng::Routine RevivePopup::CountDown() {
    while (true) {
        if (waitTimeReviveText) waitTimeReviveText->text = std::to_string(static_cast<int>(currentTimeWaitRevive));
        co_await ng::WaitSeconds{1};
        currentTimeWaitRevive -= 1;
        if (currentTimeWaitRevive < 0) break;
    }
    CloseButtonClick();
}

// Reached from the button and from the end of the countdown. The closing_ flag lets the first call
// win, so the defeat popup is not requested twice.
void RevivePopup::CloseButtonClick() {
    if (closing_) return;
    closing_ = true;
    StopRoutine("CountDown");
    StopRoutine("NoThanks");
    if (API* api = Services()) api->HideBanner();
    // With an animator, OnCloseEnded follows through the callback set in OnCreate. Without one it
    // is called directly, so the hand-over still happens.
    if (animator) {
        animator->CloseAnimator();
    } else {
        OnCloseEnded();
    }
}

void RevivePopup::OnCloseEnded() {
    // Without a rewarded video the offer can only be declined: the night is lost.
    if (!isRevive) HandOverToDefeat();
    Pop();
}

// --- extra-time offer ---------------------------------------------------------------------------

ng::GameObject* MoreTimePopup::BuildTemplate(ng::Engine& e) {
    auto* p = Build<MoreTimePopup>(e, "MoreTimePopup");
    ng::GameObject* body = &p->titleText->transform().parent()->gameObject();
    p->messageText->rectTransform().SetAnchoredPosition({0, 72});
    ng::GameObject* badge = Badge(e, body);
    p->valueRewardText = hud::Label(e, badge, "valueRewardText", "", 40, {kCentre, kCentre, {28, 2}, {130, 64}});
    ng::ui::EnsureRect(p->replayButton->gameObject()).SetAnchoredPosition({150, 70});
    p->closeButton = hud::PillButton(e, body, "closeButton", "red", "NO, THANKS", {{0.5f, 0}, kCentre, {-150, 70}, {260, 84}});
    ng::Handle<MoreTimePopup> self(p);
    p->closeButton->onClick.AddListener([self] {
        if (MoreTimePopup* m = self.Get()) m->CloseButtonClick();
    });
    return &p->gameObject();
}

void MoreTimePopup::Describe() {
    if (titleText) {
        titleText->text = "TIME UP!";
        titleText->color = hud::kDangerRed;
    }
    if (messageText) messageText->text = "The night is over for now.";
}

void MoreTimePopup::OnOpened() {
    if (API* api = Services()) api->HideBanner();
    FirebaseRemote* remote = FirebaseRemote::Instance();
    // Without a remote config the reward is 0 and the label reads "+0s"; a value of 30 reads
    // "+30s".
    valueReward = remote ? remote->GetGameRemote().MoreTimeLoseNormal : 0;
    if (valueRewardText) valueRewardText->text = "+" + std::to_string(valueReward) + "s";
    if (closeButton) closeButton->gameObject().SetActive(false);
    // Stops the timer of an earlier opening, which could otherwise reveal the close button before
    // the full delay has passed.
    StopRoutine("ShowClose");
    StartRoutine(ShowCloseLater(), "ShowClose");
    isGetMoreTime = false;
}

ng::Routine MoreTimePopup::ShowCloseLater() {
    co_await ng::WaitRealSeconds{kCloseDelay};
    if (closeButton) closeButton->gameObject().SetActive(true);
}

void MoreTimePopup::CloseButtonClick() {
    if (animator) {
        animator->CloseAnimator();
    } else {
        OnCloseEnded();
    }
}

// Two outcomes meet here. If isGetMoreTime was set since the popup opened, the match goes on
// through GamePlayMenu::MoreTime and the early return skips the defeat popup. Otherwise the night
// ends in defeat.
void MoreTimePopup::OnCloseEnded() {
    Pop();
    if (isGetMoreTime) {
        if (GamePlayMenu::IsInstanceValid()) GamePlayMenu::I()->MoreTime();
        return;
    }
    if (GameController* gc = Referee()) gc->isLose = false;
    HandOverToDefeat();
}
