/*
 * Runs the settings popup and builds its template. OnCreate wires the controls once, Init picks
 * the form and may pause the match, and OnEnable copies the saved values into the controls. From
 * then on each control writes its change straight to GameData, and the switches also drive
 * AudioManager. Closing goes through the animator, whose end event pops the popup; leaving for
 * home goes through a full-screen ad and QuitToHome instead. The flags pausing_, quitting_ and
 * showingName_ keep events from being posted twice or at the wrong moment.
 */
#include "game/meta/setting_popup.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/data/game_data.h"
#include "game/data/vexlo_settings.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/popup_animator_controller.h"
#include "game/foundation/canvas_manager.h"
#include "game/foundation/event_dispatcher.h"
#include "game/match/game_controller.h"
#include "game/meta/meta_popup_kit.h"
#include "game/meta/meta_roads.h"
#include "game/meta/stick_setting_rows.h"
#include "game/services/api.h"

namespace {

// Gives null when there is no API instance, so callers test the result and go on without banners
// or ads.
API* Services() {
    return API::Exists() ? API::Instance() : nullptr;
}
bool InMatch() {
    return GameController::Exists();
}

// The mark is the sign for "off": it is active exactly while the switch is not on.
void SetMark(ng::ui::Toggle* toggle) {
    if (ng::GameObject* mark = kit::OffMark(toggle)) mark->SetActive(toggle && !toggle->isOn());
}

}  // namespace

// Listeners hold a handle and look the popup up when they fire, so a late event after its
// destruction does nothing. Controls that are not set are skipped, which lets a template leave
// some out.
void SettingPopup::OnCreate() {
    if (!animator) animator = gameObject().GetComponent<PopupAnimatorController>();
    ng::Handle<SettingPopup> self(this);
    auto on = [self](ng::ui::Button* b, void (SettingPopup::*f)()) {
        if (b)
            b->onClick.AddListener([self, f] {
                if (SettingPopup* p = self.Get()) (p->*f)();
            });
    };
    on(resumeButton, &SettingPopup::CloseClick);
    on(closeBtn, &SettingPopup::CloseClick);
    on(homeButton, &SettingPopup::OnSelectModeClick);
    // The new value passed by the event is dropped, because the handlers read isOn from the toggle
    // itself.
    auto toggle = [self](ng::ui::Toggle* t, void (SettingPopup::*f)()) {
        if (t)
            t->onValueChanged.AddListener([self, f](bool) {
                if (SettingPopup* p = self.Get()) (p->*f)();
            });
    };
    toggle(soundToggle, &SettingPopup::ToggleSound);
    toggle(musicToggle, &SettingPopup::ToggleMusic);
    toggle(vibrateToggle, &SettingPopup::ToggleVibrate);
    if (inputField) {
        inputField->characterLimit = kNameLimit;
        inputField->onValueChanged.AddListener([self](const std::string& text) {
            if (SettingPopup* p = self.Get()) p->OnNameChanged(text);
        });
    }
    // The popup is popped when the close animation ends, not when the button is pressed.
    // CloseClick depends on this hook whenever there is an animator.
    if (animator)
        animator->SetEventEndAnimClosePopup([self] {
            if (SettingPopup* p = self.Get()) p->Pop();
        });
}

void SettingPopup::OnEnable() {
    GameData* data = GameData::I();
    // Set without notifying: a normal set would run the Toggle handlers, which save the value and
    // play the button sound each time the popup opens. Without game data the switches show as on.
    if (soundToggle) soundToggle->SetIsOnWithoutNotify(data ? data->SoundFX() : true);
    if (musicToggle) musicToggle->SetIsOnWithoutNotify(data ? data->Music() : true);
    if (vibrateToggle) vibrateToggle->SetIsOnWithoutNotify(data ? data->Vibrate() : true);
    // The silent sets above skip the handlers that normally update the marks, so they are
    // refreshed by hand.
    ShowMarks();
    if (inputField) {
        // Showing the saved name is not an edit: no save, no event.
        showingName_ = true;
        inputField->SetText(data ? data->PlayerName() : std::string());
        showingName_ = false;
    }
    if (versionText) versionText->text = "V " + LoadVexloSettings().buildVersion;
    // scrollDone starts false on each opening and turns true after kScrollDoneDelay, 2 real
    // seconds.
    scrollDone = false;
    StartRoutine(ScrollDoneLater(), "ScrollDone");
    if (animator) animator->OpenAnimator();
    if (InMatch())
        if (API* api = Services()) api->ShowBanner(BannerPosition::Bottom, AnalyticID::BannerPlaceID::None);
}

void SettingPopup::OnDisable() {
    if (InMatch())
        if (API* api = Services()) api->HideBanner();
    // Closing resumes the match. When the player is leaving for home, quitting_ is already set and
    // no ContinueGame is posted, so the night does not run on behind the scene change.
    if (!quitting_) SetPaused(false);
}

// With no parameter, or a first one that is not a bool, the home form is used: the pointer form of
// any_cast gives null on a type mismatch instead of throwing.
void SettingPopup::Init(const std::vector<std::any>& initParams) {
    isSelectModeSetting = true;
    if (!initParams.empty())
        if (const bool* home = std::any_cast<bool>(&initParams[0])) isSelectModeSetting = *home;
    // Cleared for each opening; left set, it would make the home button ignore every press.
    quitting_ = false;
    if (homeButton) homeButton->gameObject().SetActive(!isSelectModeSetting);
    if (resumeButton) resumeButton->gameObject().SetActive(!isSelectModeSetting);
    if (closeBtn) closeBtn->gameObject().SetActive(isSelectModeSetting);
    if (!isSelectModeSetting && InMatch()) SetPaused(true);
}

// Posts only on a change of state. The home form never pauses, so when it closes pausing_ is
// already false and no stray ContinueGame goes out.
void SettingPopup::SetPaused(bool paused) {
    if (paused == pausing_) return;
    pausing_ = paused;
    EventDispatcher::PostEvent(paused ? EventID::PauseGame : EventID::ContinueGame, this, std::any());
}

ng::Routine SettingPopup::ScrollDoneLater() {
    co_await ng::WaitRealSeconds{kScrollDoneDelay};
    scrollDone = true;
}

void SettingPopup::ShowMarks() {
    SetMark(soundToggle);
    SetMark(musicToggle);
    SetMark(vibrateToggle);
}

void SettingPopup::ToggleSound() {
    const bool on = soundToggle && soundToggle->isOn();
    if (GameData* data = GameData::I()) data->SetSoundFX(on);
    SetMark(soundToggle);
    if (AudioManager::Exists()) {
        // The setting is applied before the click is played, so that the click follows the new
        // state.
        AudioManager::Instance()->SetSoundFX(on);
        if (on) AudioManager::Instance()->Shot("button");  // the switch that brings sound back is heard
    }
}

void SettingPopup::ToggleMusic() {
    const bool on = musicToggle && musicToggle->isOn();
    if (GameData* data = GameData::I()) data->SetMusic(on);
    SetMark(musicToggle);
    if (AudioManager::Exists()) {
        AudioManager::Instance()->SetMusic(on);
        // The click plays whichever way the switch goes, since this switch sets music and not
        // sound effects.
        AudioManager::Instance()->Shot("button");
    }
}

void SettingPopup::ToggleVibrate() {
    if (GameData* data = GameData::I()) data->SetVibrate(vibrateToggle && vibrateToggle->isOn());
    SetMark(vibrateToggle);
    if (AudioManager::Exists()) AudioManager::Instance()->Shot("button");
}

// Handles every change of the field, not just the finished name: each differing, non-empty text is
// saved and announced at once. Typing a name letter by letter therefore posts UpdatePlayerInfo for
// each step, while a text equal to the saved name posts nothing.
void SettingPopup::OnNameChanged(const std::string& text) {
    if (showingName_) return;
    ng::log::Info("ChangeValue " + text);
    if (text.empty()) return;  // an emptied field keeps the saved name
    GameData* data = GameData::I();
    if (!data || data->PlayerName() == text) return;
    data->SetPlayerName(text);
    EventDispatcher::PostEvent(EventID::UpdatePlayerInfo, this, std::any(text));
}

void SettingPopup::CloseClick() {
    if (animator) {
        animator->CloseAnimator();
    } else {
        Pop();
    }
}

void SettingPopup::OnSelectModeClick() {
    if (quitting_) return;
    // Set before the ad is requested, so a second press during the ad cannot start another exit,
    // and still set when QuitToHome pops the popup.
    quitting_ = true;
    ng::Handle<SettingPopup> self(this);
    // The result passed by the ad is ignored: the player goes home whether it is true or false.
    // Without services the same function is called directly.
    auto leave = [self](bool) {
        if (SettingPopup* p = self.Get()) p->QuitToHome();
    };
    if (API* api = Services()) {
        api->ShowFull(leave, AnalyticID::InterPlaceID::BackHome);
    } else {
        leave(false);
    }
}

// Reports the quit, then changes scene. A night with enum value 2 sends Quit_Mode_2 each time, and
// F_Quit_Mode_2 only while its FirstQuitNights flag is unset; the flag is saved before that event
// is sent. Without game data, Night1 is reported and the first-quit step is skipped.
void SettingPopup::QuitToHome() {
    Pop();
    GameData* data = GameData::I();
    const ModeGameType night = data ? data->CurrentNight() : ModeGameType::Night1;
    const std::string index = std::to_string(static_cast<int>(night));
    meta_roads::TrackEvent("Quit_Mode_" + index);
    if (data) {
        NightGamePlayData& n = data->GetNightGamePlayData(night);
        if (!n.FirstQuitNights) {
            n.FirstQuitNights = true;
            data->Save();
            meta_roads::TrackEvent("F_Quit_Mode_" + index);
        }
    }
    meta_roads::LoadSceneHome();
}

ng::GameObject* SettingPopup::BuildTemplate(ng::Engine& e) {
    // Six rows under the title: three switches, the stick's two, the name. The buttons stay above
    // the bottom banner (about 65 units high) that the match form shows.
    constexpr float kTop = 200, kStep = 66, kRow = 62;
    kit::PopupFrame f = kit::Frame(e, "SettingPopup", {760, 700}, "SETTINGS");
    ng::GameObject* body = f.body;
    struct Row {
        const char* name;
        const char* caption;
        const char* icon;
    };
    // The order must match the assignments by index at the end of this function. The names also
    // become the object names that the analytics table looks up, so renaming one drops its button
    // from the reports.
    const Row rows[] = {{"soundToggle", "SOUND", "meta/icon_sound"},
                        {"musicToggle", "MUSIC", "meta/icon_music"},
                        {"vibrateToggle", "VIBRATION", "meta/icon_vibrate"}};
    ng::ui::Toggle* toggles[3] = {};
    for (int i = 0; i < 3; ++i) {
        const float y = kTop - i * kStep;
        ng::GameObject* row = hud::Node(e, body, std::string(rows[i].name) + "Row",
                                        {kit::kCentre, kit::kCentre, {0, y}, {600, kRow}});
        auto* plate = row->AddComponent<ng::ui::Image>();
        plate->sprite = "meta/row_plate";
        plate->type = ng::ui::Image::Type::Sliced;
        plate->border = {30, 30, 30, 30};
        // The plate is decoration and stays out of touch handling.
        plate->raycastTarget = false;
        hud::Picture(e, row, "icon", rows[i].icon, {{0, 0.5f}, kit::kCentre, {50, 0}, {54, 54}});
        kit::InkLabel(e, row, "caption", rows[i].caption, 32, {{0, 0.5f}, {0, 0.5f}, {100, 0}, {300, 60}},
                      ng::ui::TextAnchor::MiddleLeft);
        toggles[i] = kit::Switch(e, row, rows[i].name, {{1, 0.5f}, kit::kCentre, {-80, 0}, {112, 56}});
    }

    StickSettingRows::Build(e, body, kTop - 3 * kStep, kStep, kRow);

    ng::GameObject* nameRow =
        hud::Node(e, body, "nameRow", {kit::kCentre, kit::kCentre, {0, kTop - 5 * kStep}, {600, kRow}});
    kit::InkLabel(e, nameRow, "caption", "NAME", 32, {{0, 0.5f}, {0, 0.5f}, {16, 0}, {140, 60}},
                  ng::ui::TextAnchor::MiddleLeft);
    ng::GameObject* fieldObj =
        hud::Node(e, nameRow, "inputField", {{1, 0.5f}, {1, 0.5f}, {-8, 0}, {420, 60}});
    auto* fieldBack = fieldObj->AddComponent<ng::ui::Image>();
    fieldBack->sprite = "meta/name_field";
    fieldBack->type = ng::ui::Image::Type::Sliced;
    fieldBack->border = {30, 30, 30, 30};
    auto* field = fieldObj->AddComponent<ng::ui::InputField>();
    field->targetGraphic = fieldBack;
    field->textComponent =
        kit::InkLabel(e, fieldObj, "text", "", 32, {kit::kCentre, kit::kCentre, {0, 0}, {380, 60}});
    hud::Picture(e, fieldObj, "pen", "meta/icon_pen", {{1, 0.5f}, kit::kCentre, {-30, 0}, {36, 36}});

    // Placed 48 below the name row. With its centre at 300 - 110 = 190 and a width of 220, its
    // right edge falls at 300, level with the 600-wide rows.
    ng::ui::Text* version =
        kit::InkLabel(e, body, "versionText", "V", 22,
                      {kit::kCentre, kit::kCentre, {300 - 110, kTop - 5 * kStep - 48}, {220, 26}},
                      ng::ui::TextAnchor::MiddleRight);
    version->color = ng::Color::Hex(0x7a6f96);

    // All three buttons are built here; Init later shows either the close button or the home and
    // resume pair.
    ng::ui::Button* close = kit::CloseButton(e, body, "closeBtn");
    ng::ui::Button* home = hud::PillButton(e, body, "homeButton", "red", "HOME",
                                           {{0.5f, 0}, kit::kCentre, {-150, 100}, {250, 76}});
    ng::ui::Button* resume = hud::PillButton(e, body, "resumeButton", "green", "RESUME",
                                             {{0.5f, 0}, kit::kCentre, {150, 100}, {250, 76}});

    auto* popup = f.root->AddComponent<SettingPopup>();
    popup->_UILayer = eUILayer::Popup;
    popup->animator = f.animator;
    popup->soundToggle = toggles[0];
    popup->musicToggle = toggles[1];
    popup->vibrateToggle = toggles[2];
    popup->inputField = field;
    popup->versionText = version;
    popup->closeBtn = close;
    popup->homeButton = home;
    popup->resumeButton = resume;
    // The back key closes, in either form (the home button is a choice, not a way back).
    popup->SetBackButton(close);
    popup->AddBackButton(resume);
    return f.root;
}
