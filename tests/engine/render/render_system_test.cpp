#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "render_fixture.h"
#include "support/log_capture.h"

namespace {

using ng::Vec2;
using ng::render::Bounds2;

std::vector<std::string>* gDrawn = nullptr;

// A unit box at its object that records when it is drawn.
struct Probe : ng::render::Renderer {
    mutable int boundsAsked = 0;
    bool GetWorldBounds(Bounds2& out) const override {
        ++boundsAsked;
        out = Bounds2::FromCenterSize(transform().position().xy(), {1, 1});
        return true;
    }
    void Draw(ng::render::RenderContext&) override {
        if (gDrawn) gDrawn->push_back(gameObject().name());
    }
};

struct Watcher : ng::Component {
    std::vector<std::string> events;
    void OnBecameVisible() override { events.push_back("visible"); }
    void OnBecameInvisible() override { events.push_back("invisible"); }
};

struct RenderSystemTest : ngtest::RenderFixture {
    void SetUp() override {
        RenderFixture::SetUp();
        gDrawn = &drawn;
    }
    void TearDown() override {
        gDrawn = nullptr;
        RenderFixture::TearDown();
    }
    Probe* Make(const std::string& name, const std::string& layer, int order, Vec2 pos, bool ySort = false) {
        ng::GameObject* o = engine.CreateObject(name);
        o->transform().SetPosition({pos.x, pos.y, 0});
        auto* p = o->AddComponent<Probe>();
        p->SetSortingLayer(layer);
        p->sortingOrder = order;
        p->ySort = ySort;
        return p;
    }
    std::vector<std::string> drawn;
};

TEST_F(RenderSystemTest, DrawsByLayerThenOrderThenYThenAge) {
    Make("fx", "Effects", -5, {0, 0});
    Make("floor", "Floor", 0, {0, 0});
    Make("bg", "Background", 10, {0, 0});
    Make("upper", "Characters", 0, {0, 2}, true);
    Make("flat", "Characters", 0, {0, -3});  // not y-sorted: before the y-sorted ones
    Make("lower", "Characters", 0, {0, -2}, true);
    Make("front", "Characters", 1, {0, 3}, true);  // a higher order wins over y
    Make("floor2", "Floor", 0, {0, 0});            // same keys: the older first
    Draw();
    EXPECT_EQ(drawn,
              (std::vector<std::string>{"bg", "floor", "floor2", "flat", "upper", "lower", "front", "fx"}));

    // Y sort follows movement.
    drawn.clear();
    engine.Find("lower")->transform().SetPosition({0, 5, 0});
    Draw();
    EXPECT_EQ(drawn,
              (std::vector<std::string>{"bg", "floor", "floor2", "flat", "lower", "upper", "front", "fx"}));
}

TEST_F(RenderSystemTest, UnknownSortingLayerFallsBackToDefaultWithOneWarning) {
    ngtest::LogCapture logs;
    Probe* p = Make("x", "NoSuchLayer", 0, {0, 0});
    Make("y", "NoSuchLayer", 0, {0, 0});
    EXPECT_EQ(p->sortingLayerValue(), ng::render::SortingLayers::ValueOf("Default"));
    EXPECT_EQ(logs.Count("SortingLayers: unknown sorting layer \"NoSuchLayer\", using Default"), 1u);
}

TEST_F(RenderSystemTest, SkipsRenderersOutsideTheView) {
    Make("in", "Default", 0, {0, 0});
    Make("edge", "Default", 0, {9.2f, 0});  // view half width 8.89; box reaches 8.7
    Make("out", "Default", 0, {30, 0});
    Draw();
    EXPECT_EQ(drawn, (std::vector<std::string>{"in", "edge"}));
}

TEST_F(RenderSystemTest, VisibilityEventsFollowTheFirstAndLastRendererOfAnObject) {
    Probe* p = Make("target", "Default", 0, {30, 0});
    auto* w = p->gameObject().AddComponent<Watcher>();
    Frame();
    EXPECT_TRUE(w->events.empty());

    p->transform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(w->events, (std::vector<std::string>{"visible"}));
    EXPECT_TRUE(p->isVisible());

    // A second renderer on the same object: entering adds nothing, leaving needs both gone.
    auto* second = p->gameObject().AddComponent<Probe>();
    Frame();
    EXPECT_EQ(w->events.size(), 1u);
    second->SetEnabled(false);
    Frame();
    EXPECT_EQ(w->events.size(), 1u);

    p->transform().SetPosition({-40, 0, 0});
    Frame();
    EXPECT_EQ(w->events, (std::vector<std::string>{"visible", "invisible"}));

    // Back in view, then the renderer is switched off: the object is told it left.
    p->transform().SetPosition({0, 0, 0});
    Frame();
    p->SetEnabled(false);
    Frame();
    EXPECT_EQ(w->events, (std::vector<std::string>{"visible", "invisible", "visible", "invisible"}));
}

// An object nobody listens to costs the visibility pass nothing; asked, it still knows.
TEST_F(RenderSystemTest, OnlyListeningObjectsAreFollowedEachFrame) {
    Probe* p = Make("plain", "Default", 0, {0, 0});
    Frame();
    const int asked = p->boundsAsked;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(p->boundsAsked, asked);
    EXPECT_TRUE(p->isVisible());
    p->transform().SetPosition({30, 0, 0});
    EXPECT_FALSE(p->isVisible());

    // A listener added later hears the renderer come into view.
    p->transform().SetPosition({0, 0, 0});
    auto* w = p->gameObject().AddComponent<Watcher>();
    Frame();
    EXPECT_EQ(w->events, (std::vector<std::string>{"visible"}));
    engine.Destroy(w);
    Frame();
    const int after = p->boundsAsked;
    Frame();
    EXPECT_EQ(p->boundsAsked, after);
}

TEST_F(RenderSystemTest, CallbacksMayDestroyAndCreateRenderersSafely) {
    struct Spawner : ng::Component {
        void OnBecameVisible() override {
            engine().Destroy(&gameObject());
            ng::GameObject* o = engine().CreateObject("spawned");
            o->AddComponent<Probe>();
        }
    };
    const char* names[] = {"p0", "p1", "p2", "p3", "p4"};
    for (int i = 0; i < 5; ++i) {
        Probe* p = Make(names[i], "Default", 0, {static_cast<float>(i), 0});
        p->gameObject().AddComponent<Spawner>();
    }
    Frame();
    Frame();
    EXPECT_EQ(rs->rendererCount(), 5u);
    EXPECT_EQ(engine.Find("p0"), nullptr);
}

TEST_F(RenderSystemTest, OverlaysRunAfterTheWorldInOrderAndCanBeRemoved) {
    Make("world", "Default", 0, {0, 0});
    rs->AddOverlayPass(10, [&](ng::render::Graphics&) { drawn.push_back("ui"); });
    int marker = rs->AddOverlayPass(-100, [&](ng::render::Graphics&) { drawn.push_back("markers"); });
    rs->AddOverlayPass(10, [&](ng::render::Graphics&) { drawn.push_back("ui2"); });
    Draw();
    EXPECT_EQ(drawn, (std::vector<std::string>{"world", "markers", "ui", "ui2"}));
    drawn.clear();
    rs->RemoveOverlayPass(marker);
    Draw();
    EXPECT_EQ(drawn, (std::vector<std::string>{"world", "ui", "ui2"}));
}

TEST_F(RenderSystemTest, HeadlessDrawsOnlyWhenAScreenshotIsAsked) {
    Make("world", "Default", 0, {0, 0});
    Frame();
    Frame();
    EXPECT_TRUE(drawn.empty());
    std::string path = ::testing::TempDir() + "render_shot.png";
    std::remove(path.c_str());
    rs->RequestScreenshot(path);
    Frame();
    EXPECT_EQ(drawn.size(), 1u);
    Frame();
    EXPECT_EQ(drawn.size(), 1u);
    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, kWidth);
    EXPECT_EQ(s->h, kHeight);
    SDL_FreeSurface(s);
}

}  // namespace

TEST_F(RenderSystemTest, AFrameThatEndsInASceneLoadIsNotShownAndItsScreenshotWaits) {
    engine.RegisterScene(
        "next", [](ng::Engine& e) { e.CreateObject("Main Camera")->AddComponent<ng::render::Camera>(); });
    std::string path = ::testing::TempDir() + "render_scene_shot.png";
    std::remove(path.c_str());
    Frame();
    const uint64_t shown = rs->framesPresented();
    // The scene is built at the end of the frame, after the layout and before the draw.
    engine.LoadScene("next");
    rs->RequestScreenshot(path);
    Frame();
    EXPECT_EQ(rs->framesPresented(), shown);
    EXPECT_FALSE(std::filesystem::exists(path));
    Frame();
    EXPECT_EQ(rs->framesPresented(), shown + 1);
    EXPECT_TRUE(std::filesystem::exists(path));
}

namespace {
// A box whose size can change without its transform moving; none at all at size 0.
struct SizedProbe : ng::render::Renderer {
    float half = 0.5f;
    mutable int boundsAsked = 0;
    bool GetWorldBounds(Bounds2& out) const override {
        ++boundsAsked;
        if (half <= 0) return false;
        out = Bounds2::FromCenterSize(transform().position().xy(), {2 * half, 2 * half});
        return true;
    }
    void Draw(ng::render::RenderContext&) override {}
};
}  // namespace

// Listeners are followed through a grid of their last bounds: whatever moves (them or the camera),
// each one's visibility is the view's, every frame, while far still ones are not even asked.
TEST_F(RenderSystemTest, FollowedVisibilityMatchesTheViewWhateverMoves) {
    std::vector<SizedProbe*> probes;
    uint32_t seed = 7;
    auto rnd = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 300; ++i) {
        ng::GameObject* o = engine.CreateObject("p" + std::to_string(i));
        o->transform().SetPosition({rnd(-150, 150), rnd(-150, 150), 0});
        auto* p = o->AddComponent<SizedProbe>();
        p->half = rnd(0.2f, i % 50 == 0 ? 40.0f : 3.0f);  // a few wider than the grid takes
        o->AddComponent<Watcher>();
        probes.push_back(p);
    }
    // Parents carry some along without their own transforms being set.
    ng::GameObject* carrier = engine.CreateObject("carrier");
    for (int i = 0; i < 10; ++i) probes[static_cast<size_t>(i)]->transform().SetParent(&carrier->transform());

    auto check = [&](int frame) {
        const Bounds2 view = camera->ViewBounds();
        for (SizedProbe* p : probes) {
            if (!p->isActiveAndEnabled()) continue;
            Bounds2 b;
            const bool expect = p->GetWorldBounds(b) && view.Overlaps(b);
            ASSERT_EQ(p->isVisible(), expect) << p->gameObject().name() << " at frame " << frame;
        }
    };
    for (int frame = 0; frame < 400; ++frame) {
        if (frame % 3 == 0)
            cameraObject->transform().SetPosition({rnd(-160, 160), rnd(-160, 160), -10});
        else
            cameraObject->transform().Translate({rnd(-2, 2), rnd(-2, 2), 0});
        for (int k = 0; k < 5; ++k) {
            SizedProbe* p = probes[static_cast<size_t>(rnd(0, 299.99f))];
            p->transform().Translate({rnd(-20, 20), rnd(-20, 20), 0});
        }
        carrier->transform().Translate({rnd(-3, 3), rnd(-3, 3), 0});
        SizedProbe* t = probes[static_cast<size_t>(rnd(0, 299.99f))];
        t->SetEnabled(!t->enabled());
        Frame();
        check(frame);
    }

    // With nothing moving, a far still listener is asked for its bounds only as the sweep passes.
    cameraObject->transform().SetPosition({0, 0, -10});
    ng::GameObject* far = engine.CreateObject("far");
    far->transform().SetPosition({400, 400, 0});
    auto* fp = far->AddComponent<SizedProbe>();
    far->AddComponent<Watcher>();
    Frame();
    const int asked = fp->boundsAsked;
    for (int i = 0; i < ng::render::VisibilityIndex::kSweepFrames; ++i) Frame();
    EXPECT_LE(fp->boundsAsked - asked, 2);
}

// A change of look with no move: near the view it counts at once; far away, within a sweep.
TEST_F(RenderSystemTest, ALookChangeWithoutAMoveIsSeen) {
    auto make = [&](const char* name, Vec2 at) {
        ng::GameObject* o = engine.CreateObject(name);
        o->transform().SetPosition({at.x, at.y, 0});
        auto* p = o->AddComponent<SizedProbe>();
        return std::pair{p, o->AddComponent<Watcher>()};
    };
    auto [nearP, nearW] = make("near", {0, 0});
    auto [farP, farW] = make("far", {60, 0});
    Frame();
    EXPECT_EQ(nearW->events, (std::vector<std::string>{"visible"}));

    nearP->half = 0;  // nothing drawn
    Frame();
    EXPECT_EQ(nearW->events, (std::vector<std::string>{"visible", "invisible"}));
    nearP->half = 0.5f;
    Frame();
    EXPECT_EQ(nearW->events, (std::vector<std::string>{"visible", "invisible", "visible"}));

    farP->half = 60;  // now reaches over the view
    int frames = 0;
    while (farW->events.empty() && frames < 300) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(farW->events, (std::vector<std::string>{"visible"}));
    EXPECT_LE(frames, ng::render::VisibilityIndex::kSweepFrames + 1);
}
