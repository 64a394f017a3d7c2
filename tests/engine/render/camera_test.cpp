/*
 * Checks the camera's conversions between world, screen and viewport coordinates, and which camera
 * the render system uses. World y points up while screen y points down, so the conversions have to
 * flip it. Tests set the screen size and the orthographic size, half the view's height in world
 * units, and compare with positions worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "render_fixture.h"

namespace {

using ng::Vec2;
using ng::Vec3;

struct CameraTest : ngtest::RenderFixture {};

TEST_F(CameraTest, WorldAndScreenConvertBothWaysWithYDown) {
    cameraObject->transform().SetPosition({10, -4, -10});
    camera->SetScreenSize(1280, 720);
    // The view is 2 * 4 = 8 units high, so 720 / 8 = 90 px per unit, and half its width is 640 /
    // 90 = 64 / 9 units.
    camera->orthographicSize = 4;  // 90 px per unit
    struct Case {
        Vec3 world;
        Vec2 screen;
    } cases[] = {
        {{10, -4, 0}, {640, 360}},            // centre
        {{11, -4, 0}, {730, 360}},            // right
        {{10, -3, 0}, {640, 270}},            // up is smaller y on screen
        {{10, 0, 0}, {640, 0}},               // top edge
        {{10 - 64.0f / 9, -8, 0}, {0, 720}},  // bottom-left corner
    };
    for (const Case& c : cases) {
        Vec2 s = camera->WorldToScreen(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3) << c.world.x << "," << c.world.y;
        // The same table read backwards. Only x and y are compared, as a screen point carries no
        // depth.
        Vec3 back = camera->ScreenToWorld(c.screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-4);
        EXPECT_NEAR(back.y, c.world.y, 1e-4);
    }
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), 90);
    ng::render::Bounds2 view = camera->ViewBounds();
    EXPECT_NEAR(view.min.y, -8, 1e-4);
    EXPECT_NEAR(view.max.x, 10 + 64.0f / 9, 1e-4);
    // Viewport: 0..1 from the bottom-left.
    Vec2 v = camera->WorldToViewport({10, 0, 0});
    EXPECT_NEAR(v.x, 0.5f, 1e-5);
    EXPECT_NEAR(v.y, 1.0f, 1e-5);
    Vec3 w = camera->ViewportToWorld({0, 0});
    EXPECT_NEAR(w.x, view.min.x, 1e-4);
    EXPECT_NEAR(w.y, view.min.y, 1e-4);
}

TEST_F(CameraTest, ViewportRectNarrowsTheCameraToPartOfTheScreen) {
    camera->SetScreenSize(1000, 500);
    // The rectangle's centre on screen is 500 + 500 / 2 = 750, and an aspect of 1 makes the view
    // as wide as it is high.
    camera->viewportRect = {0.5f, 0, 0.5f, 1};  // right half: 500 x 500
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
    Vec2 centre = camera->WorldToScreen({0, 0, 0});
    EXPECT_FLOAT_EQ(centre.x, 750);
    EXPECT_FLOAT_EQ(centre.y, 250);
    EXPECT_NEAR(camera->ViewBounds().max.x, 5, 1e-5);
}

// Adding a second camera must not take over from the first, but setting it does. When the set
// camera is destroyed, the choice falls back to the first after a frame; with that one inactive
// too, there is no camera and callers get null.
TEST_F(CameraTest, RenderSystemPicksTheFirstEnabledCameraUnlessOneIsSet) {
    EXPECT_EQ(rs->camera(), camera);
    ng::GameObject* other = engine.CreateObject("Other");
    auto* second = other->AddComponent<ng::render::Camera>();
    EXPECT_EQ(rs->camera(), camera);
    rs->SetCamera(second);
    EXPECT_EQ(rs->camera(), second);
    engine.Destroy(other);
    Frame();
    EXPECT_EQ(rs->camera(), camera);
    cameraObject->SetActive(false);
    EXPECT_EQ(rs->camera(), nullptr);
}

}  // namespace
