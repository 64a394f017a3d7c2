// Which screens and controls report "screen_follow", on the real popups.
#include <gtest/gtest.h>

#include "game/match/hud_fixture.h"
#include "game/match/time_manager.h"
#include "game/meta/currency_manager.h"
#include "game/meta/home_screens.h"
#include "game/meta/meta_popups.h"
#include "game/meta/screen_analytics_hookup.h"
#include "game/services/tracking_manager.h"

namespace {

using Vexlo::Analytics::AnalyticsParams;
using Vexlo::Analytics::IAnalytic;
using Vexlo::Analytics::ToText;
using Vexlo::Analytics::TrackingManager;

// Turns each tracked event into one line of text and appends it to a list owned by the fixture, so
// a test can compare the whole run of events, order included, in a single expectation. It keeps a
// reference to that list, so the list has to outlive it.
class Recorder : public IAnalytic {
  public:
    explicit Recorder(std::vector<std::string>& out) : out_(out) {}
    bool InitSuccess() const override { return true; }
    void Init(const std::vector<std::string>&) override {}
    void TrackEvent(const std::string& name) override { out_.push_back(name); }
    void TrackEvent(const std::string& name, const AnalyticsParams& p) override {
        std::string line = name;
        // Parameters follow the name as a space, the key, "=" and the value's text:
        // "screen_follow" with the key Popup_pause and the value Button_resume becomes
        // "screen_follow Popup_pause=Button_resume".
        for (const auto& [k, v] : p) line += " " + k + "=" + ToText(v);
        out_.push_back(line);
    }
    void ApplicationOnPause(bool) override {}

  private:
    std::vector<std::string>& out_;
};

struct ScreenAnalyticsHookupTest : hudtest::HudFixture {
    std::vector<std::string> sent;
    void SetUp() override {
        HudFixture::SetUp();
        RegisterMetaPopups(engine);
        RegisterHomeScreens(engine);
        InstallScreenAnalytics(engine);
        CanvasManager::DefaultDataPath = GlobalUIInfo::UIDefaultPath;
        engine.CreateObject("TimeManager")->AddComponent<TimeManager>();
        // Set before the manager below is created, since the factory is what puts the recorder
        // into its Analytics list.
        TrackingManager::sinkFactory = [this](TrackingManager& t) {
            t.Analytics.push_back(std::make_unique<Recorder>(sent));
        };
        engine.CreateObject("TrackingManager")->AddComponent<TrackingManager>();
        Frame();
    }
    void TearDown() override {
        // The factory captures this fixture and is static, so it would outlast the test; it is
        // cleared and the manager reset before the base class takes the scene down.
        TrackingManager::sinkFactory = nullptr;
        TrackingManager::ResetInstanceForTests();
        HudFixture::TearDown();
    }
    // The flag travels as the popup's one push argument. For settings, true is expected to report
    // Popup_settings and false Popup_pause; for the currency popup, Popup_more_coin and
    // Popup_more_diamond.
    BaseUIMenu* Open(const char* id, bool form) {
        BaseUIMenu* p = CanvasManager::Push(id, {std::any(form)});
        Run(0.5);
        return p;
    }
};

}  // namespace

// A cached popup opened again in its other form reports that form, and so do its controls.
TEST_F(ScreenAnalyticsHookupTest, PopupsWithTwoFormsReportTheFormTheyOpenIn) {
    BaseUIMenu* settings = Open(GlobalUIInfo::SettingPopup, true);
    ASSERT_NE(settings, nullptr);
    Press(settings, "closeBtn");
    Run(0.5);
    ASSERT_EQ(Open(GlobalUIInfo::SettingPopup, false), settings);  // the cached one
    Press(settings, "resumeButton");
    Run(0.5);
    BaseUIMenu* notEnough = Open(NotEnoughtCoinPopup::kIdentifier, true);
    ASSERT_NE(notEnough, nullptr);
    Press(notEnough, "closeButton");
    Run(0.5);
    Open(NotEnoughtCoinPopup::kIdentifier, false);
    // Comparing the full list also catches an extra or repeated event. The diamond form is left
    // open, so its appearance ends the list.
    EXPECT_EQ(sent, (std::vector<std::string>{
                        "screen_follow Popup_settings=screen_appear",
                        "screen_follow Popup_settings=Button_close",
                        "screen_follow Popup_pause=screen_appear",
                        "screen_follow Popup_pause=Button_resume",
                        "screen_follow Popup_more_coin=screen_appear",
                        "screen_follow Popup_more_coin=Button_close",
                        "screen_follow Popup_more_diamond=screen_appear",
                    }));
}
