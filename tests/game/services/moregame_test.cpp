/*
 * Drives the cross-promotion services through a real engine and a local HTTP server, so icons
 * travel the whole way from a JSON list over HTTP to sprites on a strip. The fixture starts the
 * server first; a test then creates the manager, loads the list and runs frames until the
 * downloads drain, and only after that checks the strip, the full screen view and the opened
 * addresses. The static hook for opening addresses is shared by the whole process, so teardown
 * clears it.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/platform/key_value_store.h"
#include "engine/ui/button.h"
#include "game/data/local_http_server.h"
#include "game/services/moregame_manager.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"
#include "support/save_folder.h"

namespace {

// The picture goes through a file in the save folder and comes back as raw bytes. Binary mode
// matters, because newline translation would corrupt a PNG on some platforms.
std::string Png(const ngtest::SaveFolder& folder) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 40, 200, 90, 255));
    IMG_SavePNG(s, folder.File("icon.png").c_str());
    SDL_FreeSurface(s);
    std::ifstream in(folder.File("icon.png"), std::ios::binary);
    std::stringstream b;
    b << in.rdbuf();
    return b.str();
}

class MoregameTest : public ngtest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Stored values would otherwise carry over from test to test; the full screen test needs
        // openFirstTime to be true right after Start().
        ng::platform::KeyValueStore::ResetForTests();
        png_ = Png(folder_);
        // The handler reads png_ through this, so png_ is filled before the server exists.
        // Matching is by prefix at position 0: "GET /broken.png" gets text instead of a picture,
        // and an address that fits neither prefix gets the icon.
        server_ = std::make_unique<ngtest::LocalHttpServer>([this](const std::string& request) {
            ngtest::LocalHttpServer::Reply r;
            if (request.find("GET /broken") == 0)
                r.body = "not a picture at all";
            else if (request.find("GET /missing") == 0)
                r.status = 404;
            else
                r.body = png_;
            return r;
        });
    }
    void TearDown() override {
        // A test may have stored a lambda here that captures its own locals by reference, and
        // those are gone by now.
        MoregameManager::openAddress = nullptr;
        server_.reset();
        EngineFixture::TearDown();
    }
    MoregameManager* Start() {
        auto* m = engine.CreateObject("MoregameManager")->AddComponent<MoregameManager>();
        m->storePagePrefix = "https://store.invalid/app/";
        return m;
    }
    // Polls for at most 500 rounds with a 5 ms sleep each, at least 2.5 seconds in all if
    // downloads never finish. Running out of rounds is not reported here; the expectations after
    // the call fail instead.
    void Settle(MoregameManager* m) {
        for (int i = 0; i < 500 && m->pendingDownloads() > 0; ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One frame runs even when the count was already zero, so work left by the last download
        // gets a turn.
        Frame();
    }
    // Each entry covers one case: Alpha is the featured game with a full picture, Beta's icon
    // address hits the server's /broken reply, and Gamma has both a GameLink and an AdjustLink.
    std::string List() const {
        const std::string base = server_->Url("");
        return R"({"Moregames":[
          {"GameName":"Alpha","IconLink":")" +
               base + R"(/a.png","GameLink":"https://store.invalid/app/com.alpha",
           "FullLink":")" +
               base + R"(/full.png","Feature":true},
          {"GameName":"Beta","IconLink":")" +
               base + R"(/broken.png","GameLink":"https://store.invalid/app/com.beta"},
          {"GameName":"Gamma","IconLink":")" +
               base + R"(/g.png","GameLink":"https://store.invalid/app/com.gamma",
           "AdjustLink":"https://track.invalid/gamma"}]})";
    }

    ngtest::SaveFolder folder_;
    std::string png_;
    std::unique_ptr<ngtest::LocalHttpServer> server_;
};

}  // namespace

TEST_F(MoregameTest, ABrokenPictureLeavesOnlyItsGameWithoutAnIconAndTheStripShowsTheOthers) {
    ngtest::LogCapture log;
    MoregameManager* m = Start();
    m->LoadList(List());
    Settle(m);
    EXPECT_TRUE(MoregameManager::IsMoregameLoaded);
    // Beta stays in the usable list although its icon failed; it is the strip that leaves it out,
    // which is why Fill(true) gives 2 and not 3.
    EXPECT_EQ(m->_moregameCanUse.size(), 3u);
    EXPECT_EQ(m->featureItem.GameName, "Alpha");
    EXPECT_FALSE(m->featureImage.empty());
    EXPECT_TRUE(log.ContainsSubstring("picture skipped"));

    ng::GameObject* screen = engine.CreateObject("Screen");
    auto* strip = MoregameScrollController::Build(engine, screen, {600, 140});
    EXPECT_EQ(strip->Fill(false), 0);  // the remote record says no
    EXPECT_EQ(strip->Fill(true), 2);
    std::vector<std::string> names;
    for (const auto& g : strip->moregameInfos) names.push_back(g.GameName);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Beta"), 0);

    // A column stacks the same icons down from its top, each as wide as the column allows.
    auto* column =
        MoregameScrollController::Build(engine, screen, {104, 320}, MoregameScrollController::Axis::Column);
    ASSERT_EQ(column->Fill(true), 2);
    const auto& first = ng::ui::EnsureRect(*column->listMoregameScrollSlotControl[0]);
    const auto& second = ng::ui::EnsureRect(*column->listMoregameScrollSlotControl[1]);
    // The numbers fit a margin of 4 and a gap of 8: 104 - 2 * 4 = 96 for the icon, the first at
    // -4, the second at -4 - 96 - 8 = -108, and a content height of 2 * (96 + 8) = 208.
    EXPECT_EQ(first.size(), (ng::Vec2{96, 96}));
    EXPECT_EQ(first.anchoredPosition(), (ng::Vec2{0, -4}));
    EXPECT_EQ(second.anchoredPosition(), (ng::Vec2{0, -108}));
    EXPECT_EQ(ng::ui::EnsureRect(*column->contentRect).size().y, 208);

    std::vector<std::string> opened;
    MoregameManager::openAddress = [&](const std::string& a) { opened.push_back(a); };
    for (auto* slot : strip->listMoregameScrollSlotControl)
        slot->GetComponent<ng::ui::Button>()->onClick.Invoke();
    // Sorting keeps the check independent of slot order. Gamma must open its AdjustLink, which
    // wins over its GameLink.
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.invalid/app/com.alpha",
                                                "https://track.invalid/gamma"}));
}

TEST_F(MoregameTest, TheFullScreenShowsOnceARunAndNeverOnTheFirstRunUnlessForced) {
    MoregameManager* m = Start();
    ASSERT_TRUE(m->openFirstTime);  // a fresh device
    m->LoadList(List());
    Settle(m);
    int calls = 0;
    // An unforced call that shows nothing must also leave its callback alone, so calls stays at 0
    // here and after the repeated call further down.
    m->ShowMoregameFull([&](bool) { ++calls; }, false);
    EXPECT_FALSE(m->FullMoregameShowed);
    EXPECT_EQ(calls, 0);

    m->openFirstTime = false;  // a later run
    bool closed = false;
    m->ShowMoregameFull([&](bool ok) { closed = ok; }, false);
    ASSERT_TRUE(m->FullMoregameShowed);
    auto views = engine.FindObjectsOfType<MoreGameFullManager>();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_FALSE(views[0]->closeBtn->gameObject().activeSelf());
    // The close button appears only after a wait, which 3.1 seconds is enough to pass.
    Run(3.1);
    EXPECT_TRUE(views[0]->closeBtn->gameObject().activeSelf());
    views[0]->closeBtn->onClick.Invoke();
    EXPECT_TRUE(closed);
    m->ShowMoregameFull([&](bool) { ++calls; }, false);  // once a run
    EXPECT_EQ(calls, 0);

    m->featureImage.clear();
    // Starts as true so that a false can only come from the callback having run.
    bool answer = true;
    m->ShowMoregameFull([&](bool ok) { answer = ok; }, true);
    EXPECT_FALSE(answer);  // nothing to show
}

TEST_F(MoregameTest, ABadListAndNonWebAddressesOpenNothing) {
    MoregameManager* m = Start();
    // This is valid JSON with a number where the list belongs, so it tests the shape check and not
    // the parser.
    m->LoadList("{\"Moregames\": 7}");
    EXPECT_TRUE(m->_moregameCanUse.empty());
    // Built by hand and passed straight to the click handler, which shows that the address is
    // checked at the click and not just while a list loads.
    MoregameInfor evil;
    evil.GameName = "x";
    evil.AdjustLink = "file:///etc/passwd";
    ngtest::LogCapture log;
    m->OnClickItem(evil);
    EXPECT_TRUE(log.ContainsSubstring("not opening file:///etc/passwd"));
}
