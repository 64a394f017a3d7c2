#include "game/automation/autoplay.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/automation/autoplay_tutorial.h"
#include "game/automation/script_driver.h"
#include "game/foundation/canvas_manager.h"
#include "game/match/game_controller.h"
#include "game/match/game_play_menu.h"
#include "game/meta/game_scenes.h"
#include "game/meta/item_select_mode_controller.h"
#include "game/services/house_ad_views.h"
#include "game/tutorial/tutorial_scenes.h"

namespace {

AutoplaySide gSide = AutoplaySide::Off;
std::vector<std::string> gResults;

std::array<AutoplayPilotFactory, 3>& Pilots() {
    static std::array<AutoplayPilotFactory, 3> pilots;
    return pilots;
}

constexpr const char* kBoosterShop = "Popup/ShopBoosterPopup";
constexpr const char* kRevive = "Popup/RevivePopup";
constexpr const char* kMoreTime = "Popup/MoreTimePopup";
constexpr const char* kWin = "Popup/WinPopup";
constexpr const char* kLose = "Popup/LosePopup";
constexpr const char* kDailyReward = "Popup/DailyRewardPopup";
// A popup is answered no sooner than this after the last answer, so one tap lands before the next.
constexpr double kAnswerGap = 0.25;
// Home is given this long to settle (its curtain, the popups it opens by itself) before a card is
// tapped, and a card tap that did not take is tried again after it.
constexpr double kHomeSettle = 1.5;
// The booster shop's try buttons are tapped at most this often a visit (a video refused or still
// showing leaves its button up).
constexpr int kShopTries = 6;

}  // namespace

const char* ToString(AutoplaySide side) {
    switch (side) {
        case AutoplaySide::Off:
            return "off";
        case AutoplaySide::Survivor:
            return "survivor";
        case AutoplaySide::Monster:
            return "monster";
    }
    return "off";
}

bool ParseAutoplaySide(const std::string& text, AutoplaySide& out) {
    if (text == "survivor") {
        out = AutoplaySide::Survivor;
        return true;
    }
    if (text == "monster") {
        out = AutoplaySide::Monster;
        return true;
    }
    return false;
}

AutoplaySide CurrentAutoplaySide() {
    return gSide;
}

const std::vector<std::string>& AutoplayResults() {
    return gResults;
}

void SetAutoplayPilot(AutoplaySide side, AutoplayPilotFactory factory) {
    Pilots()[static_cast<size_t>(side)] = std::move(factory);
}

bool HasAutoplayPilot(AutoplaySide side) {
    return static_cast<bool>(Pilots()[static_cast<size_t>(side)]);
}

Autoplay::Autoplay(ng::Engine& engine, Options options)
    : engine_(engine), options_(options), widgets_(std::make_unique<ScriptDriver>(engine)) {
    gSide = options_.side;
    gResults.clear();
    InstallDefaultAutoplayPilots();
    ng::log::Info(std::string("Autoplay: playing the ") + ToString(options_.side) + " side" +
                  (options_.acceptOffers ? ", taking offers" : ", declining offers"));
}

Autoplay::~Autoplay() {
    gSide = AutoplaySide::Off;
    gResults.clear();
}

Autoplay::Step Autoplay::OnFrame() {
    Step step;
    ReleaseTap();
    const std::string& scene = engine_.activeSceneName();
    const double now = engine_.time().unscaledTime;
    // A house ad's card (an interstitial between screens) is closed once it can be, as a player
    // would; it lies over everything else.
    if (!Waiting() && AdCardUp() && TapWidget("btnCloseAd")) {
        ng::log::Info("Autoplay: ad card: btnCloseAd");
        return step;
    }
    if (scene == kHomeScene) {
        ForgetMatch();
        if (homeSince_ < 0) {
            homeSince_ = now;
            startedAtHome_ = true;
            ng::log::Info("Autoplay: at home");
        }
        // Back home after a night: a run that ends at the result ends here.
        if (options_.endRunAtResult && !gResults.empty()) {
            if (now - homeSince_ >= kResultLinger) step.quit = true;
            return step;
        }
        AnswerHome();
        return step;
    }
    homeSince_ = -1;
    if (scene == kTutorialScene || scene == kTutorialMode3Scene) {
        // A night's first play is its tutorial; the real night follows it.
        if (!tutorial_) tutorial_ = std::make_unique<AutoplayTutorial>(engine_);
        tutorial_->OnFrame();
        return step;
    }
    tutorial_.reset();
    if (scene == kSplashScene) {
        // The first launch asks for ad consent before home: declined.
        if (!Waiting() && TapWidget("btnDeclineGDPR")) ng::log::Info("Autoplay: consent: btnDeclineGDPR");
        return step;
    }
    if (scene != kMatchScene) {
        ForgetMatch();
        return step;
    }
    AnswerChooseScreen();
    AnswerPopups();
    AttachPilot();
    WatchResult();
    if (resultAt_ >= 0 && now - resultAt_ >= kResultLinger) {
        if (startedAtHome_)
            AnswerResult();
        else if (options_.endRunAtResult)
            step.quit = true;
    }
    return step;
}

void Autoplay::ForgetMatch() {
    choiceMade_ = false;
    piloted_.Reset();
    result_.clear();
    resultAt_ = -1;
    shopTries_ = 0;
}

bool Autoplay::AdCardUp() {
    const HouseAdViews* views = HouseAdViews::Find(engine_);
    return views && views->card && views->card->activeInHierarchy();
}

bool Autoplay::Waiting() const {
    return tapDown_ || backDown_ || engine_.time().unscaledTime - lastAnswer_ < kAnswerGap;
}

// --- taps ----------------------------------------------------------------------------------------

bool Autoplay::TapWidget(const std::string& path) {
    if (tapDown_) return false;
    auto* input = engine_.GetSystem<ng::InputSystem>();
    ng::GameObject* target = widgets_->FindClickable(path);
    if (!input || !target) return false;
    auto* rect = target->GetComponent<ng::ui::RectTransform>();
    if (!rect) return false;
    const ng::Vec2 world = rect->WorldCenter();
    auto* canvas = target->GetComponentInParent<ng::ui::Canvas>();
    const float h = canvas ? canvas->rootCanvas()->screenSize().y : 0;
    tapAt_ = {world.x, h - world.y};
    input->InjectPointer(kTapFinger, ng::PointerPhase::Down, tapAt_);
    tapDown_ = true;
    lastAnswer_ = engine_.time().unscaledTime;
    return true;
}

void Autoplay::PressBack() {
    auto* input = engine_.GetSystem<ng::InputSystem>();
    if (!input || tapDown_ || backDown_) return;
    input->InjectKey("Escape", true);
    backDown_ = true;
    lastAnswer_ = engine_.time().unscaledTime;
}

void Autoplay::ReleaseTap() {
    auto* input = engine_.GetSystem<ng::InputSystem>();
    if (backDown_ && input) input->InjectKey("Escape", false);
    backDown_ = false;
    if (!tapDown_) return;
    if (input) input->InjectPointer(kTapFinger, ng::PointerPhase::Up, tapAt_);
    tapDown_ = false;
}

// --- home ----------------------------------------------------------------------------------------

void Autoplay::AnswerHome() {
    if (Waiting()) return;
    const double now = engine_.time().unscaledTime;
    const std::vector<BaseUIMenu*> open = CanvasManager::OpenScreens(eUILayer::Popup);
    if (!open.empty()) {
        const std::string& id = open.back()->UIIdentifier;
        // Answered every half second: a popup's buttons may show a moment after it opens.
        if (now - lastAnswer_ < 2 * kAnswerGap) return;
        if (id == kDailyReward && options_.acceptOffers && TapWidget(id + "/claimX2")) {
            ng::log::Info("Autoplay: " + id + ": claimX2");
            return;
        }
        PressBack();
        ng::log::Info("Autoplay: " + id + ": back");
        return;
    }
    if (now - homeSince_ < kHomeSettle || now - lastAnswer_ < kHomeSettle) return;
    // The card of the night asked for when it is open, else the first night's.
    const auto wanted = static_cast<ModeGameType>(options_.night - 1);
    ItemSelectModeController* card = nullptr;
    ItemSelectModeController* first = nullptr;
    for (ItemSelectModeController* c : engine_.FindObjectsOfType<ItemSelectModeController>()) {
        if (c->lockState() != ItemSelectModeController::LockState::Unlocked) continue;
        if (c->modeGameType == wanted) card = c;
        if (c->modeGameType == ModeGameType::Night1) first = c;
    }
    if (!card && first) {
        ng::log::Warning("Autoplay: night " + std::to_string(options_.night) +
                         " is not open; playing night 1");
        options_.night = 1;
        card = first;
    }
    if (!card) return;
    if (TapWidget(card->gameObject().name())) ng::log::Info("Autoplay: tapped " + card->gameObject().name());
}

// --- the choose screen and the popups ------------------------------------------------------------

void Autoplay::AnswerChooseScreen() {
    if (choiceMade_) return;
    if (GameController::Exists() && GameController::Instance()->typeCharacter != TypeCharacter::None) {
        choiceMade_ = true;  // the tap took (or other hands, a script, chose)
        ng::log::Info(std::string("Autoplay: chose the ") + ToString(options_.side));
        return;
    }
    GamePlayMenu* menu = engine_.FindObjectOfType<GamePlayMenu>(false);
    if (!menu || !menu->chooseCharacterPopup || !menu->chooseCharacterPopup->activeInHierarchy()) return;
    // Tapped again until it takes: the first frames of the screen may not be laid out yet.
    if (tapDown_ || engine_.time().unscaledTime - lastAnswer_ < kAnswerGap) return;
    const char* button =
        options_.side == AutoplaySide::Monster ? "btnChooseGrabboMonster" : "btnChoosePipkin";
    TapWidget(std::string(GamePlayMenu::kIdentifier) + "/" + button);
}

void Autoplay::AnswerPopups() {
    if (Waiting()) return;
    const std::vector<BaseUIMenu*> open = CanvasManager::OpenScreens(eUILayer::Popup);
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        const std::string& id = (*it)->UIIdentifier;
        const char* button = nullptr;
        if (id == kBoosterShop) {
            AnswerShop();
            return;
        }
        if (id == kRevive)
            button = options_.acceptOffers ? "btnRevive" : "btnNoThanks";
        else if (id == kMoreTime)
            button = options_.acceptOffers ? "getAdsButton" : "closeButton";
        if (!button) continue;
        // A button that shows later (no thanks after 2 s) is simply tried again next frame.
        if (TapWidget(id + "/" + button)) ng::log::Info("Autoplay: " + id + ": " + button);
        return;
    }
}

void Autoplay::AnswerShop() {
    // With videos granted each booster is taken first (a taken one hides its try button).
    if (options_.acceptOffers && shopTries_ < kShopTries) {
        if (TapWidget(std::string(kBoosterShop) + "/tryButton")) {
            ++shopTries_;
            ng::log::Info(std::string("Autoplay: ") + kBoosterShop + ": tryButton");
            return;
        }
    }
    if (TapWidget(std::string(kBoosterShop) + "/closeButton"))
        ng::log::Info(std::string("Autoplay: ") + kBoosterShop + ": closeButton");
}

void Autoplay::AnswerResult() {
    if (Waiting()) return;
    // Buttons that show later (no thanks after the reward's offer) are simply tried again.
    const char* button = nullptr;
    std::string id;
    for (BaseUIMenu* screen : CanvasManager::OpenScreens(eUILayer::Popup)) {
        if (screen->UIIdentifier == kWin) {
            id = kWin;
            button = options_.acceptOffers ? "rewardCoinButton" : "noThanksButton";
        } else if (screen->UIIdentifier == kLose) {
            id = kLose;
            button = "continueButton";
        }
    }
    if (!button) return;
    if (engine_.time().unscaledTime - lastAnswer_ < 2 * kAnswerGap) return;
    if (TapWidget(id + "/" + button)) ng::log::Info("Autoplay: " + id + ": " + button);
}

void Autoplay::AttachPilot() {
    if (piloted_ || !GameController::Exists()) return;
    GameController* gc = GameController::Instance();
    ng::GameObject* character = nullptr;
    if (options_.side == AutoplaySide::Survivor && gc->typeCharacter == TypeCharacter::Pipkin)
        character = gc->_charControl.Get();
    else if (options_.side == AutoplaySide::Monster && IsMonster(gc->typeCharacter))
        character = gc->_bossControl.Get();
    if (!character) return;
    piloted_ = character;
    const AutoplayPilotFactory& pilot = Pilots()[static_cast<size_t>(options_.side)];
    if (!pilot) {
        ng::log::Warning(std::string("Autoplay: no pilot for the ") + ToString(options_.side) +
                         " side; the character stands still");
        return;
    }
    pilot(*character);
    ng::log::Info("Autoplay: pilot on " + character->name());
}

void Autoplay::WatchResult() {
    if (!result_.empty()) return;
    for (BaseUIMenu* screen : CanvasManager::OpenScreens(eUILayer::Popup)) {
        if (screen->UIIdentifier == kWin) result_ = "Win";
        if (screen->UIIdentifier == kLose) result_ = "Lose";
    }
    if (result_.empty()) return;
    resultAt_ = engine_.time().unscaledTime;
    gResults.push_back(result_);
    ng::log::Info("Autoplay: the night ended: " + result_);
}
