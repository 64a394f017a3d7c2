#include "game/automation/autoplay.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/automation/script_driver.h"
#include "game/foundation/canvas_manager.h"
#include "game/match/game_controller.h"
#include "game/match/game_play_menu.h"
#include "game/meta/game_scenes.h"

namespace {

AutoplaySide gSide = AutoplaySide::Off;

std::array<AutoplayPilotFactory, 3>& Pilots() {
    static std::array<AutoplayPilotFactory, 3> pilots;
    return pilots;
}

constexpr const char* kBoosterShop = "Popup/ShopBoosterPopup";
constexpr const char* kRevive = "Popup/RevivePopup";
constexpr const char* kMoreTime = "Popup/MoreTimePopup";
constexpr const char* kWin = "Popup/WinPopup";
constexpr const char* kLose = "Popup/LosePopup";
// A popup is answered no sooner than this after the last answer, so one tap lands before the next.
constexpr double kAnswerGap = 0.25;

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

void SetAutoplayPilot(AutoplaySide side, AutoplayPilotFactory factory) {
    Pilots()[static_cast<size_t>(side)] = std::move(factory);
}

bool HasAutoplayPilot(AutoplaySide side) {
    return static_cast<bool>(Pilots()[static_cast<size_t>(side)]);
}

Autoplay::Autoplay(ng::Engine& engine, Options options)
    : engine_(engine), options_(options), widgets_(std::make_unique<ScriptDriver>(engine)) {
    gSide = options_.side;
    InstallDefaultAutoplayPilots();
    ng::log::Info(std::string("Autoplay: playing the ") + ToString(options_.side) + " side" +
                  (options_.acceptOffers ? ", taking offers" : ", declining offers"));
}

Autoplay::~Autoplay() {
    gSide = AutoplaySide::Off;
}

Autoplay::Step Autoplay::OnFrame() {
    Step step;
    ReleaseTap();
    if (engine_.activeSceneName() != kMatchScene) {
        choiceMade_ = false;
        piloted_.Reset();
        result_.clear();
        resultAt_ = -1;
        return step;
    }
    AnswerChooseScreen();
    AnswerPopups();
    AttachPilot();
    WatchResult();
    if (options_.endRunAtResult && resultAt_ >= 0 && engine_.time().unscaledTime - resultAt_ >= kResultLinger)
        step.quit = true;
    return step;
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

void Autoplay::ReleaseTap() {
    if (!tapDown_) return;
    if (auto* input = engine_.GetSystem<ng::InputSystem>())
        input->InjectPointer(kTapFinger, ng::PointerPhase::Up, tapAt_);
    tapDown_ = false;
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
    if (tapDown_ || engine_.time().unscaledTime - lastAnswer_ < kAnswerGap) return;
    const std::vector<BaseUIMenu*> open = CanvasManager::OpenScreens(eUILayer::Popup);
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        const std::string& id = (*it)->UIIdentifier;
        const char* button = nullptr;
        if (id == kBoosterShop)
            button = "closeButton";
        else if (id == kRevive)
            button = options_.acceptOffers ? "btnRevive" : "btnNoThanks";
        else if (id == kMoreTime)
            button = options_.acceptOffers ? "getAdsButton" : "closeButton";
        if (!button) continue;
        // A button that shows later (no thanks after 2 s) is simply tried again next frame.
        if (TapWidget(id + "/" + button)) ng::log::Info("Autoplay: " + id + ": " + button);
        return;
    }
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
    ng::log::Info("Autoplay: the night ended: " + result_);
}
