#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "anim_fixture.h"
#include "engine/anim/bone_follower.h"
#include "engine/anim/skeleton_afterimage.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

using ng::Vec2;
using ng::anim::SkeletonRenderer;

namespace {

// One red square picture on the root, one unit across, and an arm with a hand.
const char* kSquare = R"({
  "skeleton": {"name": "square", "height": 2},
  "bones": [{"name": "root"}, {"name": "side", "parent": "root", "x": 1}, {"name": "hand", "parent": "side", "y": -1}],
  "slots": [{"name": "box", "bone": "side", "attachment": "box"}],
  "skins": [{"name": "default", "attachments": {"box": {"box": {"art": "red", "width": 1, "height": 1}}}}],
  "events": {"tick": {}},
  "animations": {"lift": {"duration": 1, "bones": {"side": {"translate": [{"time": 0, "y": 0}, {"time": 1, "y": 2}]}},
                          "events": [{"time": 0.5, "name": "tick"}]}}
})";

struct RendererTest : ::testing::Test {
    std::filesystem::path artDir;
    ng::Engine engine;
    ng::render::RenderSystem* rs = nullptr;
    SkeletonRenderer* figure = nullptr;

    void SetUp() override {
        artDir = std::filesystem::temp_directory_path() / ("anim-art-" + std::to_string(::getpid()));
        std::filesystem::create_directories(artDir);
        std::ofstream(artDir / "red.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" )"
               R"(viewBox="0 0 64 64"><rect width="64" height="64" fill="#ff0000"/></svg>)";
        ng::render::RenderSettings settings;
        settings.width = 200;
        settings.height = 200;
        settings.artDir = artDir.string();
        rs = engine.AddSystem<ng::render::RenderSystem>(settings);
        ASSERT_TRUE(rs->ok());
        auto* cam = engine.CreateObject("camera")->AddComponent<ng::render::Camera>();
        cam->orthographicSize = 5;  // 20 pixels a unit on 200 x 200
        cam->backgroundColor = ng::Color::Black();
        figure = engine.CreateObject("figure")->AddComponent<SkeletonRenderer>();
        figure->SetSkeletonData(ng::anim::ParseSkeletonData(std::string_view(kSquare), "square"));
        ASSERT_TRUE(figure->valid());
    }
    void TearDown() override { std::filesystem::remove_all(artDir); }

    bool RedAt(int x, int y) {
        rs->DrawFrame(engine);
        auto p = rs->graphics().ReadPixels().At(x, y);
        return p.r > 200 && p.g < 60;
    }
};

TEST_F(RendererTest, DrawsThroughTheObjectTransformAndMirrors) {
    figure->transform().SetLocalPosition({2, 0, 0});
    // The square sits one unit right of the root: world x 2.5..3.5, y -0.5..0.5.
    EXPECT_TRUE(RedAt(160, 100));
    EXPECT_FALSE(RedAt(140, 100));
    figure->skeleton()->scaleX = -1;  // facing left: now at world x 0.5..1.5
    EXPECT_TRUE(RedAt(120, 100));
    EXPECT_FALSE(RedAt(160, 100));
    figure->showSkeleton = false;  // hidden, still there
    EXPECT_FALSE(RedAt(120, 100));
    ng::render::Bounds2 b;
    EXPECT_FALSE(figure->GetWorldBounds(b));
}

TEST_F(RendererTest, AnimatesOnGameTimeAndFollowersRideTheBones) {
    auto* follower = engine.CreateObject("hand point")->AddComponent<ng::anim::BoneFollower>();
    follower->SetTarget(figure, "hand");
    int ticks = 0;
    figure->state().AddEventListener(
        [&](ng::anim::TrackEntry&, const ng::anim::Event& e) { ticks += e.name() == "tick"; });
    figure->state().SetAnimation(0, "lift", true);
    figure->transform().SetLocalPosition({-1, 0, 0});
    for (int i = 0; i < 32; ++i) engine.Tick(1.0f / 60);  // just over half a second
    EXPECT_EQ(ticks, 1);
    Vec2 p = follower->transform().position().xy();
    EXPECT_NEAR(p.x, 0, 1e-4f);
    EXPECT_NEAR(p.y, 0, 0.1f);  // side raised by about 1, hand one below it
    // Only the followed bones were posed on the way; a question about the rest poses them all.
    ng::render::Bounds2 box;
    ASSERT_TRUE(figure->GetWorldBounds(box));
    EXPECT_NEAR(box.center().y, p.y + 1, 1e-4f);
    Vec2 side;
    float turn = 0;
    ASSERT_TRUE(figure->GetBoneWorld("side", side, turn));
    EXPECT_NEAR(side.y, p.y + 1, 1e-4f);
    engine.time().timeScale = 0;
    for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60);
    EXPECT_NEAR(follower->transform().position().y, p.y, 1e-5f);
    EXPECT_EQ(ticks, 1);
    figure->useUnscaledTime = true;
    for (int i = 0; i < 60; ++i) engine.Tick(1.0f / 60);
    EXPECT_EQ(ticks, 2);
}

TEST_F(RendererTest, AfterimageTrailsWhileEnabledAndClearsWhenSwitchedOff) {
    auto* ghost = figure->gameObject().AddComponent<ng::anim::SkeletonAfterimage>();
    ghost->color = {1, 0, 0, 1};
    ghost->lifetime = 100;  // no visible fading within the test
    ghost->maxImages = 8;
    for (int i = 0; i < 20; ++i) {
        figure->transform().SetLocalPosition({-4 + 0.2f * static_cast<float>(i), 0, 0});
        engine.Tick(1.0f / 60);
    }
    EXPECT_GT(ghost->imageCount(), 3u);
    // The figure is now at x -0.2 (square at 0.3..1.3); the trail reaches back to the left.
    EXPECT_TRUE(RedAt(70, 100));
    ghost->SetEnabled(false);
    EXPECT_EQ(ghost->imageCount(), 0u);
    EXPECT_FALSE(RedAt(70, 100));
}

TEST_F(RendererTest, UiSkeletonFitsTheRectangleItIsGiven) {
    auto* ui = engine.CreateObject("ui figure")->AddComponent<ng::anim::SkeletonGraphic>();
    ui->SetSkeletonData(figure->skeletonData());
    ui->anchor = {0.5f, 0.5f};
    ui->fill = 1;  // the data's height of 2 fills the rectangle: 25 pixels a unit in a 50-pixel one
    auto& g = rs->graphics();
    g.Clear(ng::Color::Black());
    ui->Draw(g, rs->textures(), {0, 0, 50, 50});
    auto img = g.ReadPixels();
    // Root at (25, 25); the square one unit right: x 37.5..62.5, y 12.5..37.5 (clipped by nothing).
    EXPECT_GT(img.At(45, 25).r, 200);
    EXPECT_LT(img.At(30, 25).r, 60);
    g.Clear(ng::Color::Black());
    ui->Draw(g, rs->textures(), {100, 100, 100, 100});  // twice the size, elsewhere
    img = g.ReadPixels();
    EXPECT_GT(img.At(190, 150).r, 200);
    EXPECT_LT(img.At(160, 150).r, 60);
}

}  // namespace
