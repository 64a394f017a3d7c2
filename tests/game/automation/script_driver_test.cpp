// Automation scripts: parsing with line numbers, and runs that click, wait, expect, hold the
// stick, press keys, dump and take screenshots through the player's input path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/render_system.h"
#include "game/automation/dump.h"
#include "game/automation/script_driver.h"
#include "game/match/single_joystick.h"
#include "support/log_capture.h"
#include "support/meta_ui_fixture.h"

namespace {

TEST(ScriptParse, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Where a command has two forms, the words decide which usage the message names. Four numbers
    // after drag fit neither form, so both are named, while three words are taken as the widget
    // form with a bad time.
    const Case cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"wait", "expected wait SECONDS"},
        {"wait soon", "\"soon\" is not a number (wait SECONDS)"},
        {"wait -1", "wait needs a time of 0 or more seconds"},
        {"tap 10", "expected tap X Y"},
        {"drag 1 2 3 4", "expected drag X1 Y1 X2 Y2 SECONDS or drag WIDGET1 WIDGET2 SECONDS"},
        {"drag handle mark soon", "expected drag WIDGET1 WIDGET2 SECONDS (0 or more seconds)"},
        {"hold btnPower", "expected hold WIDGET SECONDS (0 or more seconds)"},
        {"hold btnPower -2", "expected hold WIDGET SECONDS (0 or more seconds)"},
        {"walk 3", "expected walk X Y [SECONDS]"},
        {"walk 3 north", "\"north\" is not a number (walk X Y [SECONDS])"},
        {"walk 3 4 0", "walk needs a time limit above 0 seconds"},
        {"stick 2 0", "stick X Y takes values from -1 to 1"},
        {"key Escape sideways", "expected key NAME down|up"},
        {"click", "expected click WIDGET-NAME"},
        {"expect ui.Menu", "expected expect PATH VALUE"},
        {"quit now", "quit takes nothing after it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The bad line always comes fourth, after a comment, a blank line and a valid command. The
        // 4 in the message therefore shows that skipped lines are still counted.
        auto r = ParseScript(std::string("# header\n\nwait 1\n") + c.line + "\n", "t.script");
        // Stops here if there is no error, since the next line reads the first one.
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_EQ(r.errors[0], std::string("t.script:4: ") + c.message);
    }
    // Parsing goes on after a bad line, so one pass reports all the mistakes in a script.
    auto all = ParseScript("bogus\nwait 1\nbogus 2\n", "s");
    EXPECT_EQ(all.errors,
              (std::vector<std::string>{"s:1: unknown command \"bogus\"", "s:3: unknown command \"bogus\""}));
}

TEST(ScriptParse, ReadsEveryCommand) {
    auto r = ParseScript(
        "wait 0.5  # settle\nclick Popup/WinPopup/closeButton\ntap 640 360\ndrag 0 0 100 50 0.25\n"
        "stick 0.5 -1\nstick release\nkey Escape down\nscreenshot home\ndump out.json\n"
        "expect ui.Popup [\"Popup/SettingPopup\"]\nquit\n",
        "s");
    ASSERT_TRUE(r.ok());
    // Eleven lines give eleven commands. The "# settle" after the first one is dropped and does
    // not become an argument.
    ASSERT_EQ(r.commands.size(), 11u);
    EXPECT_EQ(r.commands[1].text, "Popup/WinPopup/closeButton");
    EXPECT_EQ(r.commands[3].numbers, (std::vector<float>{0, 0, 100, 50, 0.25f}));
    EXPECT_EQ(r.commands[4].kind, ScriptCommand::Kind::Stick);
    EXPECT_EQ(r.commands[5].kind, ScriptCommand::Kind::StickRelease);
    EXPECT_TRUE(r.commands[6].down);
    EXPECT_EQ(r.commands[9].text, "ui.Popup");
    // The value is kept as written, with its brackets and quotes, while the path goes into text.
    EXPECT_EQ(r.commands[9].value, "[\"Popup/SettingPopup\"]");
    EXPECT_EQ(r.commands[10].line, 11);
}

TEST(ScriptParse, ReadsHoldDragBetweenWidgetsAndWalk) {
    auto r = ParseScript(
        "hold btnPower 3.5\ndrag handle0 mark0 0.4\nwalk -14.5 2.5\nwalk 1 2 8\nclick key${task.id}\n", "s");
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.commands.size(), 5u);
    EXPECT_EQ(r.commands[0].kind, ScriptCommand::Kind::Hold);
    EXPECT_EQ(r.commands[0].numbers, std::vector<float>{3.5f});
    EXPECT_EQ(r.commands[1].kind, ScriptCommand::Kind::DragWidget);
    EXPECT_EQ(r.commands[1].text, "handle0");
    EXPECT_EQ(r.commands[1].value, "mark0");
    EXPECT_EQ(r.commands[2].kind, ScriptCommand::Kind::Walk);
    // A walk without a time gets the default limit as its third number, so code that runs the
    // command can rely on three numbers being there.
    EXPECT_EQ(r.commands[2].numbers, (std::vector<float>{-14.5f, 2.5f, ScriptDriver::kWalkTimeout}));
    EXPECT_EQ(r.commands[3].numbers, (std::vector<float>{1, 2, 8}));
    // The placeholder is left as it is when parsing. It is filled in during the run, because the
    // dump it reads from changes as the game goes on.
    EXPECT_EQ(r.commands[4].text, "key${task.id}");
}

TEST(ScriptParse, EveryWhitespaceCharacterSeparatesWordsAndBlankLinesAreSkipped) {
    auto r = ParseScript("\v\n\f\n \t\v\f\r\nwait\v1\n\fclick\tbtn\f\nquit\v\n", "s");
    ASSERT_TRUE(r.ok()) << r.errors.front();
    ASSERT_EQ(r.commands.size(), 3u);
    EXPECT_EQ(r.commands[0].numbers, std::vector<float>{1});
    EXPECT_EQ(r.commands[1].text, "btn");
    EXPECT_EQ(r.commands[2].line, 6);
}

struct ScriptRunTest : ngtest::MetaUiFixture {
    // Runs until the driver quits or the frames run out; returns the exit code (-1: still running).
    int RunScript(const std::string& source, int maxFrames = 2000) {
        // The driver is kept in the fixture so that a test can still read failure() after the run.
        // Each call replaces the one before.
        driver = std::make_unique<ScriptDriver>(engine);
        driver->BeginSource(source, "run.script");
        for (int i = 0; i < maxFrames; ++i) {
            // The driver steps before the frame, so the input it injects is there for that same
            // frame to handle.
            auto step = driver->OnFrame();
            if (step.quit) return step.exitCode;
            Frame();
        }
        return -1;
    }
    std::unique_ptr<ScriptDriver> driver;
};

TEST_F(ScriptRunTest, ClicksOpenAndCloseAPopupAndExpectsSeeTheStack) {
    const int code = RunScript(
        "expect ui.Menu [\"MainUI/HomeMenu\"]\n"
        "click btnSetting\n"
        "expect ui.Popup.0 Popup/SettingPopup\n"
        "expect ui.texts.Popup/SettingPopup []\n"  // still transparent on its first frame
        "wait 0.5\n"
        "expect ui.texts.Popup/SettingPopup [\"Settings\"]\n"
        "click closeButton\n"  // the popup's, which is on top
        "wait 0.5\n"
        "expect ui.Popup.length 0\n");
    // The script has no quit: running out of commands without a failure also ends the run with 0.
    EXPECT_EQ(code, 0) << driver->failure();
    // A closed popup stays as a child of its layer, so its counters can still be read although the
    // dump no longer lists it as open.
    auto* popup = manager->LayerHolder(eUILayer::Popup)
                      ->gameObject()
                      .children()
                      .front()
                      ->GetComponent<ngtest::TestPopup>();
    EXPECT_EQ(popup->closedCallbacks, 1);
}

TEST_F(ScriptRunTest, NamesTakeValuesFromTheDumpAndAMissingValueFails) {
    driver = std::make_unique<ScriptDriver>(engine);
    // Supplies the dump that both ${...} and expect look into. It has to include the ui part
    // itself, or the expect on the third line would find no value.
    driver->dumpProvider = [] {
        nlohmann::ordered_json d;
        d["ui"] = DumpUi();
        d["pick"] = "btnSetting";
        return d;
    };
    driver->BeginSource("click ${pick}\nwait 0.5\nexpect ui.Popup.0 Popup/SettingPopup\nclick ${nothing}\n",
                        "run.script");
    int code = -1;
    // A code of -1 means still running. The first click becomes "click btnSetting" through pick,
    // and the last one fails because the dump has no value called nothing.
    for (int i = 0; i < 2000 && code < 0; ++i) {
        if (auto step = driver->OnFrame(); step.quit) code = step.exitCode;
        Frame();
    }
    EXPECT_EQ(code, 1);
    EXPECT_EQ(driver->failure(), "run.script:4: click ${nothing}: no value at nothing in the dump");
}

TEST_F(ScriptRunTest, AFailedExpectOrAMissingWidgetEndsTheRunWithItsLine) {
    // A script that starts and then fails ends with 1. One that cannot be parsed ends with 2, as
    // the last case here shows.
    EXPECT_EQ(RunScript("wait 0.1\nexpect ui.Popup.length 1\n"), 1);
    EXPECT_EQ(driver->failure(), "run.script:2: expect ui.Popup.length: got 0, expected 1");
    EXPECT_EQ(RunScript("expect match.isWin true\n"), 1);
    EXPECT_EQ(driver->failure(), "run.script:1: expect match.isWin: no such value in the dump");
    ngtest::LogCapture log;
    // A click waits up to 5 seconds for its widget, about 300 frames at 60 a second, which fits
    // well inside RunScript's 2000. The quit after it is never reached, or the code would be 0.
    EXPECT_EQ(RunScript("click btnNowhere\nquit\n"), 1);
    EXPECT_EQ(
        driver->failure(),
        "run.script:1: click btnNowhere: no visible, interactable widget named \"btnNowhere\" after 5 s");
    EXPECT_EQ(RunScript("wait x\n"), 2);
}

TEST_F(ScriptRunTest, AWidgetCoveredByAPopupIsNotClickableButItsIdentifierPathWaits) {
    CanvasManager::Push("Popup/SettingPopup");
    // Gives the popup time to finish opening before anything is looked up.
    Run(0.5);
    auto* driverNow = new ScriptDriver(engine);
    // The home menu's settings button is under the popup's dim background.
    EXPECT_EQ(driverNow->FindClickable("btnSetting"), nullptr);
    // A path limits the search to that screen. The home's button is covered, so the answer is null
    // and not the popup's button of the same name.
    EXPECT_EQ(driverNow->FindClickable("MainUI/HomeMenu/closeButton"), nullptr);
    ng::GameObject* c = driverNow->FindClickable("closeButton");
    ASSERT_NE(c, nullptr);
    // Both screens have a closeButton, and the parent's name tells which one was found.
    EXPECT_EQ(c->parent()->name(), "Main");
    delete driverNow;
    // Once the popup is gone the home's own close button is the one found.
    EXPECT_EQ(
        RunScript("click Popup/SettingPopup/closeButton\nwait 0.5\nclick MainUI/HomeMenu/closeButton\n"), 0)
        << driver->failure();
}

// Wires its button when it starts, as screens do.
struct WiresOnStart : ng::Component {
    // Must be set before the first frame, because OnStart uses it without a check.
    ng::ui::Button* button = nullptr;
    int clicks = 0;
    void OnStart() override {
        button->onClick.AddListener([this] { ++clicks; });
    }
};

TEST_F(ScriptRunTest, AClickOnAScreenBuiltSinceTheLastFrameWaitsUntilItCanTakeTheTap) {
    // Built between frames, as a scene load builds its screens: the panel grows after its button
    // was placed in it, so the button stands where the layout puts it only from the next frame,
    // and its listener comes when the panel starts.
    ng::GameObject* home = manager->LayerHolder(eUILayer::Menu)->gameObject().children().front();
    ng::GameObject* panel = engine.CreateObject("panel", home);
    ng::ui::EnsureRect(*panel).Place({1, 1}, {1, 1}, {}, {0, 0});
    auto* wiring = panel->AddComponent<WiresOnStart>();
    wiring->button = ButtonOn(engine, panel, "lateButton", {});
    panel->GetComponent<ng::ui::RectTransform>()->SetSizeDelta({600, 400});
    // RunScript steps the driver before its first frame, so the click is first tried while the
    // panel has neither been laid out nor started. The wait leaves frames for the tap to go
    // through before quit ends the run.
    EXPECT_EQ(RunScript("click lateButton\nwait 0.1\nquit\n"), 0) << driver->failure();
    // Exactly one: the tap was neither lost before the listener came nor sent again while waiting.
    EXPECT_EQ(wiring->clicks, 1);
}

TEST_F(ScriptRunTest, KeysReachTheBackKeyAndQuitStopsAtOnce) {
    CanvasManager::Push("Popup/SettingPopup");
    // The key is held for about three frames, so down and up fall in different ones. The expect
    // after quit could not hold, so a result of 0 proves that it was never run.
    EXPECT_EQ(RunScript("wait 0.4\nkey Escape down\nwait 0.05\nkey Escape up\nwait 0.5\nquit\nexpect "
                        "ui.Popup.length 5\n"),
              0)
        << driver->failure();
    auto* popup = manager->LayerHolder(eUILayer::Popup)
                      ->gameObject()
                      .children()
                      .front()
                      ->GetComponent<ngtest::TestPopup>();
    // Holding the key over several frames still counts as a single press.
    EXPECT_EQ(popup->backs, 1);
    EXPECT_TRUE(CanvasManager::OpenScreens(eUILayer::Popup).empty());
}

TEST_F(ScriptRunTest, TheStickCommandHoldsTheOnScreenStick) {
    BaseUIMenu* home = CanvasManager::GetCurrentMenu();
    ng::GameObject* stick = engine.CreateObject("joystick", &home->gameObject());
    ng::ui::EnsureRect(*stick).Place({0, 0}, {0.5f, 0.5f}, {200, 200}, {200, 200});
    stick->AddComponent<ng::ui::Image>()->sprite = "ui/stick_base";
    ng::GameObject* knob = engine.CreateObject("knob", stick);
    ng::ui::EnsureRect(*knob).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {80, 80});
    knob->AddComponent<ng::ui::Image>()->sprite = "ui/stick_knob";
    auto* js = stick->AddComponent<SingleJoystick>();
    // Lets the joystick start and be laid out before the script takes hold of it.
    Frame();
    driver = std::make_unique<ScriptDriver>(engine);
    // The second stick command replaces the first, so x must fall back to 0. Its small -0.05
    // checks that slight pushes arrive unchanged instead of being cut to zero.
    driver->BeginSource("stick 0.5 0\nwait 0.1\nstick 0 -0.05\nwait 0.1\n", "s");
    // Ignores the driver's result on purpose, so frames go on after the script has ended and the
    // stick can be seen to stay held.
    auto runFor = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            driver->OnFrame();
            Frame();
        }
    };
    runFor(0.1);
    EXPECT_NEAR(js->GetInput().x, 0.5f, 1e-3f);
    runFor(0.15);
    EXPECT_NEAR(js->GetInput().y, -0.05f, 1e-3f);
    EXPECT_NEAR(js->GetInput().x, 0, 1e-3f);
    // The same driver is given a new script, which lets go of the stick that the earlier one left
    // held.
    driver->BeginSource("stick release\n", "s");
    runFor(0.05);
    EXPECT_EQ(js->GetInput(), (ng::Vec3{}));
}

TEST_F(ScriptRunTest, DumpsTheStackAndTakesHeadlessScreenshots) {
    ng::render::RenderSettings s;
    s.width = 1280;
    s.height = 720;
    auto* rs = engine.AddSystem<ng::render::RenderSystem>(s);
    ASSERT_TRUE(rs->ok());
    namespace fs = std::filesystem;
    // The process id keeps test runs going on side by side out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("ng_script_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ScriptDriver::Options opt;
    opt.screenshotDir = (dir / "shots").string();
    driver = std::make_unique<ScriptDriver>(engine, opt);
    const std::string dumpPath = (dir / "dump.json").string();
    // Only the outer directory is made here. The driver has to create "shots" itself when it saves
    // the picture.
    fs::create_directories(dir);
    driver->BeginSource("click btnSetting\nwait 0.5\nscreenshot settings\ndump " + dumpPath + "\n", "s");
    int code = -1;
    for (int i = 0; i < 200 && code < 0; ++i) {
        auto step = driver->OnFrame();
        if (step.quit) code = step.exitCode;
        Frame();
    }
    EXPECT_EQ(code, 0) << driver->failure();
    EXPECT_GT(fs::file_size(dir / "shots" / "settings.png"), 1000u);
    std::ifstream in(dumpPath);
    auto dump = nlohmann::ordered_json::parse(in, nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["ui"]["Menu"], nlohmann::ordered_json::array({"MainUI/HomeMenu"}));
    EXPECT_EQ(dump["ui"]["Popup"], nlohmann::ordered_json::array({"Popup/SettingPopup"}));
    EXPECT_EQ(dump["ui"]["texts"]["MainUI/HomeMenu"], nlohmann::ordered_json::array({"NIGHT 1"}));
    auto keys = std::vector<std::string>{};
    for (auto& [k, v] : dump["ui"].items()) keys.push_back(k);
    // The dump was read as ordered_json, which keeps the order of the file, so this checks the
    // order of the keys as well as their names. Plain json would sort them.
    EXPECT_EQ(keys, (std::vector<std::string>{"Background", "Menu", "Popup", "AlwaysOnTop", "texts"}));
    fs::remove_all(dir);
}

}  // namespace

// A script that cannot be read is an error (exit 2) naming it, whatever sits at the path.
TEST_F(ScriptRunTest, AScriptThatCannotBeReadEndsTheRunWithTwo) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ng-script-read-test";
    std::filesystem::create_directories(dir);
    const std::string large = (dir / "large.script").string();
    // One byte over the limit, and nothing but a comment, so its size is the only reason to refuse
    // it.
    std::ofstream(large) << std::string(ScriptDriver::kMaxScriptBytes + 1, '#');
    // A directory, a device that never ends, a missing file and one that is too large. Reading
    // until the end would hang on the second.
    for (const std::string& path :
         {dir.string(), std::string("/dev/zero"), (dir / "missing.script").string(), large}) {
        SCOPED_TRACE(path);
        ngtest::LogCapture log;
        ScriptDriver script(engine);
        EXPECT_FALSE(script.Begin(path));
        // Searching from position 0 makes this a prefix check, so the rest of the message is free
        // to give the reason.
        EXPECT_EQ(script.failure().rfind(path + ": cannot read the script", 0), 0u) << script.failure();
        // The failed Begin is reported again by the next step, so a caller that only watches
        // OnFrame also stops.
        const ScriptDriver::Step step = script.OnFrame();
        EXPECT_TRUE(step.quit);
        EXPECT_EQ(step.exitCode, 2);
    }
    std::filesystem::remove_all(dir);
}
