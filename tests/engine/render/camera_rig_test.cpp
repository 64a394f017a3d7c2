/*
 * Drives a CameraRig through engine frames and checks where it puts the camera. The fixture
 * attaches the rig to the camera object; tests add targets, run frames or call Step, then read the
 * position back through cam(). Setting the smoothness to 0 makes the camera land on its aim at
 * once, which lets tests compare exact positions.
 */
#include <gtest/gtest.h>

#include "engine/render/camera_rig.h"
#include "render_fixture.h"
#include "support/log_capture.h"

namespace {

using ng::Vec2;
using ng::Vec3;
using ng::render::CameraRig;

struct CameraRigTest : ngtest::RenderFixture {
    void SetUp() override {
        // The base set-up has to come first, because the next line already uses cameraObject.
        RenderFixture::SetUp();
        rig = cameraObject->AddComponent<CameraRig>();
        cameraObject->transform().SetPosition({0, 0, -10});
    }
    ng::GameObject* At(Vec2 p) {
        ng::GameObject* o = engine.CreateObject("t");
        o->transform().SetPosition({p.x, p.y, 0});
        return o;
    }
    Vec3 cam() const { return cameraObject->transform().position(); }
    CameraRig* rig = nullptr;
};

// Each axis is a weighted mean with its own weights: x is (0 * 1 + 8 * 3) / 4 = 6, while y counts
// only a and stays 0. Once a is destroyed, b alone gives x = 8.
TEST_F(CameraRigTest, FollowsTheWeightedPointPerAxisKeepingZ) {
    rig->smoothnessX = rig->smoothnessY = 0;
    ng::GameObject* a = At({0, 0});
    ng::GameObject* b = At({8, 4});
    rig->AddCameraTarget(a, 1, 1);
    rig->AddCameraTarget(b, 3, 0);  // pulls x only
    Frame();
    EXPECT_NEAR(cam().x, 6, 1e-4);
    EXPECT_NEAR(cam().y, 0, 1e-4);
    EXPECT_FLOAT_EQ(cam().z, -10);
    // A dead target drops out.
    engine.Destroy(a);
    Frame();
    Frame();
    EXPECT_NEAR(cam().x, 8, 1e-4);
    EXPECT_NEAR(cam().y, 0, 1e-4);  // b has no vertical pull: y stays
    EXPECT_EQ(rig->targets().size(), 1u);
}

TEST_F(CameraRigTest, SmoothingClosesTheGapOverTimeAndTransitionsFadeIn) {
    rig->smoothnessX = rig->smoothnessY = 0.1f;
    rig->AddCameraTarget(At({10, 0}), 1, 1);
    Frame();
    float first = cam().x;
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 10);
    Run(1.0);
    EXPECT_NEAR(cam().x, 10, 0.01);

    // A second target fading in over 1 s moves the aim gradually to the midpoint.
    rig->smoothnessX = 0;
    // At full weight the aim is (10 + 20) / 2 = 15. With no smoothing on x, the slow start seen
    // after one frame comes from the fade alone.
    rig->AddCameraTarget(At({20, 0}), 1, 1, 1.0f);
    Frame();
    EXPECT_LT(cam().x, 11);
    Run(1.0);
    EXPECT_NEAR(cam().x, 15, 0.01);
}

TEST_F(CameraRigTest, ShakeMovesAroundThePathAndEndsOnIt) {
    EXPECT_TRUE(rig->Shake(0));
    // There are no targets, so the path rests at the origin and the camera's distance from it is
    // the shake offset itself.
    float maxOffset = 0;
    for (int i = 0; i < 20; ++i) {
        Frame();
        maxOffset = std::max(maxOffset, Vec2{cam().x, cam().y}.Length());
    }
    EXPECT_GT(maxOffset, 0.05f);
    Run(1.0);
    EXPECT_FALSE(rig->isShaking());
    EXPECT_NEAR(cam().x, 0, 1e-5);
    EXPECT_NEAR(cam().y, 0, 1e-5);

    ngtest::LogCapture logs;
    EXPECT_TRUE(rig->Shake("Bump"));
    EXPECT_FALSE(rig->Shake("NoSuchShake"));
    EXPECT_FALSE(rig->Shake(99));
    EXPECT_TRUE(logs.Contains("CameraRig: no shake preset \"NoSuchShake\""));
    EXPECT_TRUE(logs.Contains("CameraRig: no shake preset 99"));
}

TEST_F(CameraRigTest, LimitsKeepTheViewInsideAndCentreWhenTooSmall) {
    rig->smoothnessX = rig->smoothnessY = 0;
    camera->SetScreenSize(1600, 900);
    camera->orthographicSize = 5;  // half view 8.89 x 5
    rig->useLimits = true;
    rig->limits = {{-20, -10}, {20, 10}};
    ng::GameObject* t = At({100, -100});
    // The target lies far outside, so both axes end at a limit less half the view: x at 20 - 8.89
    // = 11.11, y at -10 + 5 = -5.
    rig->AddCameraTarget(t, 1, 1);
    rig->Step(0.1f);
    EXPECT_NEAR(cam().x, 20 - 5 * 16.0f / 9, 1e-3);
    EXPECT_NEAR(cam().y, -5, 1e-3);
    // Across, 4 units cannot hold a view 17.78 wide, so x goes to the middle, 0. Upwards, 32 units
    // can hold 10, so y is still clamped, to -2 + 5 = 3.
    rig->limits = {{-2, -2}, {2, 30}};  // narrower than the view: centred across
    rig->Step(0.1f);
    EXPECT_NEAR(cam().x, 0, 1e-4);
    EXPECT_NEAR(cam().y, 3, 1e-4);
}

// Halfway through, only a range is checked, which leaves the easing curve free to change. After
// 1.1 s the size must be exactly 10, and a call without a duration takes effect with no frame in
// between.
TEST_F(CameraRigTest, ZoomEasesTheSize) {
    rig->SetSize(10, 1.0f);
    Run(0.5);
    EXPECT_GT(camera->orthographicSize, 6);
    EXPECT_LT(camera->orthographicSize, 9);
    Run(0.6);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 10);
    rig->SetSize(3);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3);
}

}  // namespace
