// The UI layer stack: opening, caching, closing, the current screen and the back key.
#include <gtest/gtest.h>

#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/foundation/canvas_manager.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"

namespace {

// Stands in for a real screen and counts what the manager asks of it. Overriding HandleSafeChoice
// replaces the base handling of the back key, so a test can count back calls without needing a
// button.
struct TestScreen : BaseUIMenu {
    int inits = 0, backs = 0;
    std::vector<std::any> lastParams;
    void Init(const std::vector<std::any>& p) override {
        ++inits;
        lastParams = p;
    }
    void HandleSafeChoice() override { ++backs; }
};

struct CanvasManagerTest : ngtest::EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        // The manager keeps its screens, cache and events in static state, so it is reset on both
        // sides of each test.
        CanvasManager::ResetForTests();
        input = engine.AddSystem<ng::InputSystem>(false);
        engine.AddSystem<ng::ui::UISystem>(engine);
        Screen("MainUI/HomeMenu", eUILayer::Menu);
        Screen("MainUI/GamePlayMenu", eUILayer::Menu);
        Screen("Popup/SettingPopup", eUILayer::Popup);
        Screen("Popup/WinPopup", eUILayer::Popup);
        Screen("Banner", eUILayer::Background);
        // A template that builds an object without a BaseUIMenu, for the test of broken templates.
        engine.RegisterTemplate("Prefabs/UI/NotAScreen",
                                [](ng::Engine& e) { return e.CreateObject("plain"); });
        manager = CanvasManager::CreateSceneCanvas(engine);
        // Sets the path prefix directly, so that tests can call Push without going through Init
        // first.
        CanvasManager::DefaultDataPath = GlobalUIInfo::UIDefaultPath;
    }
    void TearDown() override {
        CanvasManager::ResetForTests();
        EngineFixture::TearDown();
    }
    // Registers a template that builds a full-size TestScreen. The layer is set on the component
    // itself, and that is where the manager finds out which holder the screen belongs under. The
    // lambda copies id and layer because it runs long after this call has returned.
    void Screen(const std::string& id, eUILayer layer) {
        engine.RegisterTemplate("Prefabs/UI/" + id, [id, layer](ng::Engine& e) {
            ng::GameObject* o = e.CreateObject(id);
            ng::ui::EnsureRect(*o).Stretch();
            o->AddComponent<TestScreen>()->_UILayer = layer;
            return o;
        });
    }
    // The unchecked cast is valid only for identifiers registered through Screen, since those
    // build a TestScreen. Other templates must go through CanvasManager::Push directly.
    static TestScreen* Push(const std::string& id, std::vector<std::any> params = {}) {
        return static_cast<TestScreen*>(CanvasManager::Push(id, params));
    }
    // Lists the identifiers open in a layer, oldest first.
    static std::vector<std::string> Ids(eUILayer layer) {
        std::vector<std::string> out;
        for (BaseUIMenu* s : CanvasManager::OpenScreens(layer)) out.push_back(s->UIIdentifier);
        return out;
    }

    ng::InputSystem* input = nullptr;
    CanvasManager* manager = nullptr;
};

TEST_F(CanvasManagerTest, BuildsTheLayerHoldersInDrawingOrder) {
    ng::Transform* ui = manager->transform().Find("UI");
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->childCount(), 4u);
    const char* names[] = {"Background", "Menu", "Popup", "AlwaysOnTop"};
    // Siblings are drawn in child order, so a holder at a higher index covers those before it;
    // swapping two would put popups behind menus.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(ui->GetChild(i)->gameObject().name(), names[i]);
    EXPECT_NE(manager->transform().Find("Ads"), nullptr);
}

TEST_F(CanvasManagerTest, InitOpensTheMainMenuAndScreensGoUnderTheirLayer) {
    TestScreen* home =
        static_cast<TestScreen*>(CanvasManager::Init("Prefabs/UI/", GlobalUIInfo::HomeMenu, {std::any(7)}));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->UIIdentifier, "MainUI/HomeMenu");
    EXPECT_EQ(home->inits, 1);
    EXPECT_EQ(std::any_cast<int>(home->lastParams.at(0)), 7);
    EXPECT_EQ(home->gameObject().parent(), &manager->LayerHolder(eUILayer::Menu)->gameObject());
    TestScreen* popup = Push(GlobalUIInfo::SettingPopup);
    EXPECT_EQ(popup->gameObject().parent(), &manager->LayerHolder(eUILayer::Popup)->gameObject());
}

TEST_F(CanvasManagerTest, OpeningAMenuClosesThePopupsIntoTheCache) {
    CanvasManager::Init("Prefabs/UI/", GlobalUIInfo::HomeMenu);
    TestScreen* settings = Push(GlobalUIInfo::SettingPopup);
    Push(GlobalUIInfo::GamePlayMenu);
    EXPECT_TRUE(Ids(eUILayer::Popup).empty());
    // A closed screen is switched off and kept for reuse, not destroyed, so the pointer taken
    // above is still good to read.
    EXPECT_FALSE(settings->gameObject().activeSelf());
    EXPECT_EQ(CanvasManager::CachedCount(GlobalUIInfo::SettingPopup), 1u);
    // Opening a menu closes popups but not other menus: the home menu stays open under the new
    // one.
    EXPECT_EQ(Ids(eUILayer::Menu), (std::vector<std::string>{"MainUI/HomeMenu", "MainUI/GamePlayMenu"}));
}

TEST_F(CanvasManagerTest, AClosedScreenIsReusedAndInitialisedAgain) {
    TestScreen* first = Push(GlobalUIInfo::SettingPopup);
    // A value other than zero, so that the check after reopening can tell a reset from a field
    // that was never touched.
    first->MenuActiveTime = 5;
    first->Pop();
    EXPECT_EQ(CanvasManager::CachedCount(GlobalUIInfo::SettingPopup), 1u);
    TestScreen* again = Push(GlobalUIInfo::SettingPopup);
    EXPECT_EQ(again, first);
    // Init runs on each opening, also for a cached instance, so a screen must set up its whole
    // state there and not count on being new.
    EXPECT_EQ(again->inits, 2);
    EXPECT_EQ(again->MenuActiveTime, 0);
    EXPECT_TRUE(again->gameObject().activeSelf());
    // An identifier that is already open gets a second, independent instance.
    TestScreen* second = Push(GlobalUIInfo::SettingPopup);
    EXPECT_NE(second, first);
    EXPECT_EQ(Ids(eUILayer::Popup).size(), 2u);
    // The newest screen is the last child of its holder, which draws it above the others of the
    // same layer.
    EXPECT_EQ(second->transform().GetSiblingIndex(),
              manager->LayerHolder(eUILayer::Popup)->transform().childCount() - 1);
}

TEST_F(CanvasManagerTest, ClosingWhatIsNotOpenChangesNothing) {
    EXPECT_FALSE(CanvasManager::Pop(GlobalUIInfo::WinPopup));
    TestScreen* settings = Push(GlobalUIInfo::SettingPopup);
    TestScreen* win = Push(GlobalUIInfo::WinPopup);
    win->Pop();
    EXPECT_FALSE(CanvasManager::PopSelf(win, false));  // its layer still has settings open
    // The second close must not add the instance to the cache again; with two entries, two later
    // pushes would hand out the same object.
    EXPECT_EQ(CanvasManager::CachedCount(GlobalUIInfo::WinPopup), 1u);
    EXPECT_TRUE(CanvasManager::Pop(GlobalUIInfo::SettingPopup));
    EXPECT_FALSE(settings->gameObject().activeSelf());
    EXPECT_TRUE(CanvasManager::PopSelf(nullptr, false));
}

// A failed push returns null, says why in the log and leaves no half-opened screen in any layer.
// The two failures differ: one path has no template, the other builds an object without a screen
// component.
TEST_F(CanvasManagerTest, MissingOrBrokenTemplatesOpenNothing) {
    ngtest::LogCapture log;
    EXPECT_EQ(CanvasManager::Push("Popup/NoSuchPopup"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("no template \"Prefabs/UI/Popup/NoSuchPopup\""));
    EXPECT_EQ(CanvasManager::Push("NotAScreen"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("is not a screen"));
    for (int l = 0; l < kUILayerCount; ++l) EXPECT_TRUE(Ids(static_cast<eUILayer>(l)).empty());
}

TEST_F(CanvasManagerTest, CurrentMenuLooksDownFromTheGivenLayer) {
    EXPECT_EQ(CanvasManager::GetCurrentMenu(eUILayer::AlwaysOnTop), nullptr);
    TestScreen* home = Push(GlobalUIInfo::HomeMenu);
    TestScreen* popup = Push(GlobalUIInfo::SettingPopup);
    // AlwaysOnTop is empty, so the search moves down and finds the popup. Starting at Menu skips
    // the popup, because layers above the given one are not looked at.
    EXPECT_EQ(CanvasManager::GetCurrentMenu(eUILayer::AlwaysOnTop), popup);
    EXPECT_EQ(CanvasManager::GetCurrentMenu(eUILayer::Menu), home);
    EXPECT_EQ(CanvasManager::GetCurrentMenuByLayer(eUILayer::Background), nullptr);
}

// The two event lists record the exact order of opening and closing, which the lists of open
// screens could not show afterwards.
TEST_F(CanvasManagerTest, PopAllLayerClosesNewestFirstAndClearAllKeepsBackground) {
    std::vector<BaseUIMenu*> popped, pushed;
    CanvasManager::EventOnMenuPopped.AddListener([&](BaseUIMenu* s) { popped.push_back(s); });
    CanvasManager::EventOnMenuPushed.AddListener([&](BaseUIMenu* s) { pushed.push_back(s); });
    TestScreen* banner = Push("Banner");
    TestScreen* home = Push(GlobalUIInfo::HomeMenu);
    TestScreen* a = Push(GlobalUIInfo::SettingPopup);
    TestScreen* b = Push(GlobalUIInfo::WinPopup);
    EXPECT_EQ(pushed, (std::vector<BaseUIMenu*>{banner, home, a, b}));
    CanvasManager::ClearAllUI();
    // Popups close before menus, and within the popup layer the newest goes first, so b precedes
    // a. The banner is missing because Background is left open.
    EXPECT_EQ(popped, (std::vector<BaseUIMenu*>{b, a, home}));
    EXPECT_EQ(Ids(eUILayer::Background), (std::vector<std::string>{"Banner"}));
    EXPECT_EQ(CanvasManager::CachedCount(GlobalUIInfo::SettingPopup), 0u);
    EXPECT_NE(Push(GlobalUIInfo::SettingPopup), a);  // the cache was forgotten: a fresh instance
}

TEST_F(CanvasManagerTest, ScreensOfADestroyedSceneAreForgotten) {
    TestScreen* popup = Push(GlobalUIInfo::SettingPopup);
    // Destroys the object directly instead of popping it, as happens when a scene goes away. The
    // frame that follows lets the destruction finish; after that the manager must not hand out the
    // dead pointer.
    engine.Destroy(&popup->gameObject());
    Frame();
    EXPECT_TRUE(Ids(eUILayer::Popup).empty());
    EXPECT_EQ(CanvasManager::GetCurrentMenu(), nullptr);
}

TEST_F(CanvasManagerTest, MenuActiveTimeCountsForTheTopMenuOnly) {
    TestScreen* home = Push(GlobalUIInfo::HomeMenu);
    Run(0.5);
    TestScreen* game = Push(GlobalUIInfo::GamePlayMenu);
    Run(1.0);
    // The home menu stops at 0.5 once another menu covers it. The tolerance of 0.02 s allows for
    // about one frame of 1/60 s.
    EXPECT_NEAR(home->MenuActiveTime, 0.5f, 0.02f);
    EXPECT_NEAR(game->MenuActiveTime, 1.0f, 0.02f);
    engine.time().timeScale = 0;  // unscaled: a paused match still counts
    Run(0.5);
    EXPECT_NEAR(game->MenuActiveTime, 1.5f, 0.02f);
}

TEST_F(CanvasManagerTest, HoldingBackCallsTheTopScreenEveryFifteenHundredths) {
    input->InjectKey("Escape", true);
    Run(0.5);  // nothing open: nothing to call, nothing breaks
    input->InjectKey("Escape", false);
    // Lets the release be seen in a frame of its own, so that the next press counts as a new one.
    Frame();
    TestScreen* home = Push(GlobalUIInfo::HomeMenu);
    TestScreen* popup = Push(GlobalUIInfo::SettingPopup);
    input->InjectKey("Escape", true);
    Run(1.0);  // 60 frames: calls at 0, 0.15 (+a frame), ... at most one per 0.15 s
    input->InjectKey("Escape", false);
    Frame();
    EXPECT_EQ(home->backs, 0);
    // At 60 frames a second, 0.15 s is 9 frames. Calls 9 frames apart fall on frames 0, 9 ... 54,
    // which makes 7; if rounding adds a frame, they fall on 0, 10 ... 50, which makes 6.
    EXPECT_GE(popup->backs, 6);
    EXPECT_LE(popup->backs, 7);
    const int before = popup->backs;
    input->InjectFocus(false);
    input->InjectKey("Escape", true);
    Run(0.5);
    EXPECT_EQ(popup->backs, before);  // no focus, no back key
}

TEST_F(CanvasManagerTest, ABackKeyTappedWithinOneFrameStillCounts) {
    // The device's back key (and a quick keyboard tap) can arrive down and up in the same frame.
    TestScreen* popup = Push(GlobalUIInfo::SettingPopup);
    input->InjectKey("Escape", true);
    // Code that only asks whether the key is held at the time of the frame would miss this tap, so
    // the press itself has to be remembered until the next frame.
    input->InjectKey("Escape", false);
    Frame();
    EXPECT_EQ(popup->backs, 1);
    // The key is already up, so the repeat that a held key gets must not start.
    Run(0.5);
    EXPECT_EQ(popup->backs, 1);  // once per tap
}

TEST_F(CanvasManagerTest, TheBackKeyPressesAScreensBackButtonOnlyWhenATapCouldReachIt) {
    // A plain screen with a close button and a blocker that a closing popup would raise.
    engine.RegisterTemplate("Prefabs/UI/Popup/BackPopup", [](ng::Engine& e) {
        ng::GameObject* o = e.CreateObject("BackPopup");
        ng::ui::EnsureRect(*o).Stretch();
        // Uses the plain BaseUIMenu, because TestScreen overrides the back handling that this test
        // is about.
        auto* screen = o->AddComponent<BaseUIMenu>();
        screen->_UILayer = eUILayer::Popup;
        ng::GameObject* close = e.CreateObject("closeButton", o);
        ng::ui::EnsureRect(*close).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -100}, {200, 80});
        close->AddComponent<ng::ui::Image>();
        screen->SetBackButton(close->AddComponent<ng::ui::Button>());
        // Created after the close button and stretched over the screen, the blocker lies on top of
        // it. Its clear image is invisible but still takes the taps, so the button is out of reach
        // while the blocker is active.
        ng::GameObject* blocker = e.CreateObject("blockClickObj", o);
        ng::ui::EnsureRect(*blocker).Stretch();
        blocker->AddComponent<ng::ui::Image>()->color = ng::Color::Clear();
        blocker->SetActive(false);
        return o;
    });
    BaseUIMenu* home = CanvasManager::Push(GlobalUIInfo::HomeMenu);
    BaseUIMenu* popup = CanvasManager::Push("Popup/BackPopup");
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->backButton()->gameObject().name(), "closeButton");
    int clicks = 0;
    popup->backButton()->onClick.AddListener([&] { ++clicks; });
    // A press of one frame followed by 0.2 s of waiting. That is longer than the 0.15 s between
    // back calls, so the press of one case cannot swallow that of the next.
    auto back = [&] {
        input->InjectKey("Escape", true);
        Frame();
        input->InjectKey("Escape", false);
        Run(0.2);
    };
    struct Case {
        const char* what;
        bool shown, interactable, blocked;
        int clicks;
    };
    // The first case is the one that works, and each of the others changes a single condition, so
    // a failure points at the check that broke.
    const Case cases[] = {
        {"shown", true, true, false, 1},
        {"hidden behind its delay", false, true, false, 0},
        {"greyed out", true, false, false, 0},
        {"under the closing blocker", true, true, true, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        popup->backButton()->gameObject().SetActive(c.shown);
        popup->backButton()->interactable = c.interactable;
        popup->transform().Find("blockClickObj")->gameObject().SetActive(c.blocked);
        // One frame for the changed states to take effect before the key goes down.
        Frame();
        back();
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
    // Without a popup the main menu is on top; it names no back button, so nothing happens.
    CanvasManager::PopSelf(popup, false);
    Frame();
    back();
    EXPECT_EQ(CanvasManager::GetCurrentMenu(), home);
    EXPECT_EQ(Ids(eUILayer::Menu), (std::vector<std::string>{"MainUI/HomeMenu"}));
}

}  // namespace
