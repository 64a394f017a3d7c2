// The settings popup in both forms and the first-profile popup.
#include <gtest/gtest.h>

#include "engine/audio/mixer.h"
#include "engine/ui/input_field.h"
#include "game/data/game_clock.h"
#include "game/match/hud_fixture.h"
#include "game/match/time_manager.h"
#include "game/meta/first_edit_profile_popup.h"
#include "game/meta/meta_popup_kit.h"
#include "game/meta/meta_popups.h"
#include "game/meta/setting_popup.h"
#include "support/log_capture.h"

namespace {

// Opens the real settings popup over the HUD scene. The TimeManager is added here because the
// match form is expected to stop and release game time.
struct SettingPopupTest : hudtest::HudFixture {
    void SetUp() override {
        HudFixture::SetUp();
        RegisterMetaPopups(engine);
        CanvasManager::DefaultDataPath = GlobalUIInfo::UIDefaultPath;
        engine.CreateObject("TimeManager")->AddComponent<TimeManager>();
    }
    void TearDown() override {
        // The first-profile test pins the clock to a fixed date. Resetting it here rather than at
        // the end of that test keeps the date from leaking into later tests even when an assertion
        // ends the test early.
        GameClock::Reset();
        HudFixture::TearDown();
    }
    // True asks for the home form with its close button, false for the match form with home and
    // resume. The result is null if the pushed menu is not a SettingPopup.
    SettingPopup* OpenSettings(bool homeForm) {
        auto* p = dynamic_cast<SettingPopup*>(
            CanvasManager::Push(GlobalUIInfo::SettingPopup, {std::any(homeForm)}));
        Run(0.5);
        return p;
    }
    // Looks at the whole parent chain, so a button that is active itself but sits under a hidden
    // parent counts as not shown. So does a null button.
    static bool Shown(ng::ui::Button* b) { return b && b->gameObject().activeInHierarchy(); }
};

TEST_F(SettingPopupTest, FormsShowTheirButtons) {
    SettingPopup* home = OpenSettings(true);
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(Shown(home->closeBtn));
    EXPECT_FALSE(Shown(home->homeButton));
    EXPECT_FALSE(Shown(home->resumeButton));
    home->CloseClick();
    Run(0.5);
    EXPECT_TRUE(Open(eUILayer::Popup).empty());
    SettingPopup* match = OpenSettings(false);
    EXPECT_EQ(match, home);  // the cached instance, set up again
    EXPECT_FALSE(Shown(match->closeBtn));
    EXPECT_TRUE(Shown(match->homeButton));
    EXPECT_TRUE(Shown(match->resumeButton));
}

TEST_F(SettingPopupTest, TogglesSaveApplyAndShowTheirOffMark) {
    SettingPopup* p = OpenSettings(true);
    ng::audio::Mixer& mixer = audio->mixer();
    // Pairs a switch with the getter of its saved flag, so one loop can put all three through the
    // same checks.
    struct Row {
        ng::ui::Toggle* toggle;
        bool (GameData::*saved)() const;
    };
    for (Row r : {Row{p->soundToggle, &GameData::SoundFX}, Row{p->musicToggle, &GameData::Music},
                  Row{p->vibrateToggle, &GameData::Vibrate}}) {
        // The switch has to start on, or turning it off would change nothing and the checks after
        // it would prove nothing.
        ASSERT_TRUE(r.toggle->isOn());
        r.toggle->SetIsOn(false);
        EXPECT_FALSE((data->*r.saved)());
        EXPECT_TRUE(kit::OffMark(r.toggle)->activeSelf());
    }
    // An upper bound rather than an exact level: -79 dB is roughly a ten-thousandth of full
    // amplitude, which is as good as silent. Vibration has no mixer group to check here.
    EXPECT_LE(mixer.Decibels(ng::audio::Group::SoundFX), -79.0f);
    EXPECT_LE(mixer.Decibels(ng::audio::Group::Music), -79.0f);
    // Reopened, the switches read the saved state; turning music on restores its group.
    p->CloseClick();
    Run(0.5);
    p = OpenSettings(true);
    EXPECT_FALSE(p->musicToggle->isOn());
    EXPECT_TRUE(kit::OffMark(p->musicToggle)->activeSelf());
    p->musicToggle->SetIsOn(true);
    EXPECT_TRUE(data->Music());
    // 0 dB is unchanged gain, so the music group is back at full level and not just audible.
    EXPECT_NEAR(mixer.Decibels(ng::audio::Group::Music), 0.0f, 0.01f);
    EXPECT_FALSE(kit::OffMark(p->musicToggle)->activeSelf());
}

TEST_F(SettingPopupTest, NameSavesOnEveryChangeButNeverEmpty) {
    SettingPopup* p = OpenSettings(true);
    EXPECT_EQ(p->inputField->text(), data->PlayerName());
    p->inputField->SetText("Mo");
    EXPECT_EQ(data->PlayerName(), "Mo");
    // The field is now empty while the saved name stays "Mo", so the two may differ during an
    // edit.
    p->inputField->SetText("");
    EXPECT_EQ(data->PlayerName(), "Mo");
    // Spaces count toward the limit: "A name far " already takes eleven characters, which leaves
    // room for just the "t" of "too".
    p->inputField->SetText("A name far too long for the field");
    EXPECT_EQ(data->PlayerName(), "A name far t");  // twelve characters
}

TEST_F(SettingPopupTest, MatchFormHoldsTheNightAndResumeLetsItGo) {
    PlayAsSurvivor(ModeGameType::Night1);
    // Checked first so that the zero below can be put down to the popup and not to a scene that
    // was already stopped.
    ASSERT_FLOAT_EQ(engine.time().timeScale, 1.0f);
    SettingPopup* p = OpenSettings(false);
    EXPECT_TRUE(p->pausing());
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.0f);
    // The text of the match clock is kept and compared after three more seconds of frames, which
    // shows that the countdown itself stands still, not just that the time scale reads zero.
    const std::string clock = Clock();
    Run(3);
    EXPECT_EQ(Clock(), clock);
    Press(p, "resumeButton");
    Run(0.5);
    EXPECT_TRUE(Open(eUILayer::Popup).empty());
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
}

TEST_F(SettingPopupTest, HomeButtonQuitsTheNightAndCountsTheFirstQuitOnce) {
    ngtest::LogCapture log;
    PlayAsSurvivor(ModeGameType::Night2);
    // Two rounds tell the two events apart: the plain quit event is expected in both, the one with
    // the F_ prefix just in the first, while the saved FirstQuitNights flag stays true. Night2
    // appears in the event names as 1.
    for (int round = 0; round < 2; ++round) {
        SettingPopup* p = OpenSettings(false);
        Press(p, "homeButton");
        Run(0.2);
        EXPECT_TRUE(Open(eUILayer::Popup).empty());
        EXPECT_TRUE(data->GetNightGamePlayData(ModeGameType::Night2).FirstQuitNights);
        EXPECT_FLOAT_EQ(engine.time().timeScale, 0.0f);  // still paused on the way home
    }
    EXPECT_EQ(log.Count("analytics: Quit_Mode_1"), 2u);
    EXPECT_EQ(log.Count("analytics: F_Quit_Mode_1"), 1u);
}

TEST_F(SettingPopupTest, FirstProfileStampsTheFirstDayAndKeepsTheNameWhenEmptied) {
    // Has to come before the push, because opening the popup is what stamps the first day. The
    // expected 41 is the day of the year: 31 days of January plus 10 of February.
    GameClock::Set(*GameClock::Parse("2027-02-10 10:00:00"));
    auto* p = dynamic_cast<FirstEditProfilePopup*>(CanvasManager::Push(GlobalUIInfo::FirstEditProfilePopup));
    ASSERT_NE(p, nullptr);
    Run(0.5);
    EXPECT_TRUE(data->FirstPlay());
    EXPECT_EQ(data->FirstDay(), 41);
    p->inputField->SetText("");
    // Ending the edit is called directly; with the field empty it puts the saved name back into
    // the field.
    p->OnEndEditInputField();
    EXPECT_EQ(p->inputField->text(), data->PlayerName());
    p->inputField->SetText("Juno");
    Press(p, "okButton");
    Run(0.5);
    EXPECT_EQ(data->PlayerName(), "Juno");
    EXPECT_TRUE(Open(eUILayer::Popup).empty());
}

}  // namespace
