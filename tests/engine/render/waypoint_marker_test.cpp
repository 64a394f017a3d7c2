/*
 * Checks where a waypoint marker goes: above a target inside the view, or at the screen's edge
 * towards one outside it. The fixture makes the marker a child of its target and sets a 1280 x 720
 * screen, so positions can be worked out by hand. Two tests read ComputePlacement directly, and
 * the last one draws frames and looks for bright pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/waypoint_marker.h"
#include "render_fixture.h"

namespace {

using ng::Vec2;
using ng::render::WaypointMarker;

struct WaypointMarkerTest : ngtest::RenderFixture {
    void SetUp() override {
        RenderFixture::SetUp();
        camera->SetScreenSize(1280, 720);
        camera->orthographicSize = 5;  // 72 px per unit; view 17.78 x 10
        target = engine.CreateObject("key");
        ng::GameObject* m = engine.CreateObject("waypoint", target);
        marker = m->AddComponent<WaypointMarker>();
    }
    ng::GameObject* target = nullptr;
    WaypointMarker* marker = nullptr;
};

TEST_F(WaypointMarkerTest, SitsOverAnOnScreenTargetAndAtTheEdgeTowardsAnOffScreenOne) {
    // World y points up and screen y down, so the target at (2, 1) is at (784, 288) and its marker
    // 1.2 units higher, at y 201.6. For (20, 20) the marker can go 596 px sideways but only 316
    // up, so it stops at (956, 44).
    const float m = 44;  // edge margin at 720 px high
    struct Case {
        Vec2 world;
        bool onScreen;
        Vec2 screen;
        float angle;
    } cases[] = {
        {{2, 1}, true, {640 + 144, 360 - 72 - 1.2f * 72}, -90},  // over it, pointing down
        {{40, 0}, false, {1280 - m, 360}, 0},                    // right
        {{-40, 0}, false, {m, 360}, 180},                        // left
        {{0, 30}, false, {640, m}, 90},                          // above
        {{0, -30}, false, {640, 720 - m}, -90},                  // below
        // Up-right along the diagonal of a square offset: the top edge is met first.
        {{20, 20}, false, {640 + (360 - m), m}, 45},
    };
    for (const Case& c : cases) {
        target->transform().SetPosition({c.world.x, c.world.y, 0});
        WaypointMarker::Placement p;
        ASSERT_TRUE(marker->ComputePlacement(*camera, p));
        EXPECT_EQ(p.onScreen, c.onScreen) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(p.screen.x, c.screen.x, 0.01) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(p.screen.y, c.screen.y, 0.01) << c.world.x << "," << c.world.y;
        // The remainder makes angles a full turn apart equal, so -180 passes for 180.
        EXPECT_NEAR(std::remainder(p.angleDeg - c.angle, 360.0f), 0, 0.01) << c.world.x << "," << c.world.y;
    }
}

TEST_F(WaypointMarkerTest, FollowsTheCameraAndAnExplicitTarget) {
    ng::GameObject* other = engine.CreateObject("spot");
    other->transform().SetPosition({0, -30, 0});
    marker->SetTarget(other);
    // The spot is now in the middle of the view and the parent, at the origin, is 30 units above
    // it. Being on screen thus proves that the explicit target is used.
    cameraObject->transform().SetPosition({0, -30, 0});
    WaypointMarker::Placement p;
    ASSERT_TRUE(marker->ComputePlacement(*camera, p));
    EXPECT_TRUE(p.onScreen);
    engine.Destroy(other);
    Frame();
    // Back to the parent once the explicit target is gone.
    ASSERT_TRUE(marker->ComputePlacement(*camera, p));
    EXPECT_EQ(marker->target(), target);
}

TEST_F(WaypointMarkerTest, DrawsOnlyWhileActive) {
    // Back to the real output size, because this test looks at drawn pixels.
    camera->SetScreenSize(kWidth, kHeight);
    target->transform().SetPosition({40, 0, 0});
    rs->lighting().enabled = true;  // the marker shows through the night
    camera->backgroundColor = ng::Color::Black();
    // The brightest pixel in the last 40 columns. With a black background and the target far off
    // to the right, only the marker can light them.
    auto brightAtRightEdge = [&] {
        ng::render::Image img = Draw();
        int best = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = kWidth - 40; x < kWidth; ++x) best = std::max(best, img.At(x, y).Luma());
        return best;
    };
    EXPECT_GT(brightAtRightEdge(), 100);
    marker->gameObject().SetActive(false);
    EXPECT_LT(brightAtRightEdge(), 10);
}

}  // namespace
