/*
 * Drives CameraController inside a live engine with a render system and one camera object at z
 * -10. The movement tests give a command, run game time forward and then read the camera position,
 * since moves and following unfold over frames. The controller is reached through a shared
 * instance, so the fixture resets it before and after each test.
 */
#include "game/match/camera_controller.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"

namespace {

using ng::Vec3;

struct CameraControllerTest : ngtest::EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        // Comes before the component is added, because the first test expects Instance() to be
        // exactly this cc.
        CameraController::ResetInstanceForTests();
        ng::render::RenderSettings s;
        s.width = 160;
        s.height = 90;
        engine.AddSystem<ng::render::RenderSystem>(s);
        camObject = engine.CreateObject("Main Camera");
        camObject->transform().SetPosition({0, 0, -10});
        camObject->AddComponent<ng::render::Camera>();
        cc = camObject->AddComponent<CameraController>();
    }
    void TearDown() override {
        CameraController::ResetInstanceForTests();
        EngineFixture::TearDown();
    }
    Vec3 cam() const { return camObject->transform().position(); }
    ng::GameObject* camObject = nullptr;
    CameraController* cc = nullptr;
};

TEST_F(CameraControllerTest, BindsTheCameraAndItsRig) {
    EXPECT_EQ(CameraController::Instance(), cc);
    ASSERT_NE(cc->mainCamera(), nullptr);
    EXPECT_EQ(&cc->mainCamera()->gameObject(), camObject);
    ASSERT_NE(cc->rig(), nullptr);
    EXPECT_EQ(&cc->rig()->gameObject(), camObject);
}

TEST_F(CameraControllerTest, MoveTakesDistanceOverSpeedPlusTheDelayAndKeepsZ) {
    bool arrived = false;
    // 20 units at speed 10 take 2 s, and the delay makes it 2.5 s, so the checks at 2.4 s and 2.55
    // s sit on both sides of the arrival. The z of 99 must be ignored.
    cc->MoveCameraToPos({20, 0, 99}, 10, 0.5f, ng::Ease::InOutQuad, [&] { arrived = true; });
    Run(0.5);
    EXPECT_NEAR(cam().x, 0, 1e-4);
    Run(1.9);
    EXPECT_FALSE(arrived);
    EXPECT_GT(cam().x, 15);
    Run(0.15);
    EXPECT_TRUE(arrived);
    EXPECT_FLOAT_EQ(cam().x, 20);
    EXPECT_FLOAT_EQ(cam().z, -10);
}

TEST_F(CameraControllerTest, ANewMoveCancelsTheRunningOneAndSpeedZeroDoesNotHang) {
    int first = 0, second = 0;
    cc->MoveCameraToPos({20, 0, 0}, 10, 0, ng::Ease::Linear, [&] { ++first; });
    Run(0.5);
    ngtest::LogCapture logs;
    // Distance over speed would divide by zero here, so the move has to end within 0.1 s. The
    // first move still had 1.5 s to go, and its callback must stay silent.
    cc->MoveCameraToPos({-3, 4, 0}, 0, 0, ng::Ease::Linear, [&] { ++second; });
    Run(0.1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(cam().x, -3);
    EXPECT_FLOAT_EQ(cam().y, 4);
    EXPECT_TRUE(logs.ContainsSubstring("MoveCameraToPos with speed 0"));
}

TEST_F(CameraControllerTest, FollowReplacesTargetsAndClearLeavesTheCameraWhereItIs) {
    ng::GameObject* a = engine.CreateObject("a");
    ng::GameObject* b = engine.CreateObject("b");
    a->transform().SetPosition({5, 5, 0});
    b->transform().SetPosition({-5, 2, 0});
    // Gives SetFollow() an existing target to throw out; without it, a list of one would prove
    // nothing.
    cc->rig()->AddCameraTarget(a, 1, 1);
    cc->SetFollow(&b->transform());
    ASSERT_EQ(cc->rig()->targets().size(), 1u);
    EXPECT_EQ(cc->rig()->targets()[0].target.Get(), b);
    EXPECT_FLOAT_EQ(cc->rig()->targets()[0].influenceH, 1);
    EXPECT_FLOAT_EQ(cc->rig()->targets()[0].influenceV, 1);
    Run(2);
    EXPECT_NEAR(cam().x, -5, 0.01);
    EXPECT_NEAR(cam().y, 2, 0.01);
    cc->ClearFollow();
    b->transform().SetPosition({50, 50, 0});
    Run(1);
    EXPECT_NEAR(cam().x, -5, 0.01);
    EXPECT_FLOAT_EQ(cam().z, -10);
}

TEST_F(CameraControllerTest, MadeFromNothingItFindsOrMakesACamera) {
    // With both the instance and its object gone, Instance() has to build a controller with a
    // camera.
    CameraController::ResetInstanceForTests();
    engine.Destroy(camObject);
    Frame();
    ngtest::LogCapture logs;
    CameraController* made = CameraController::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(logs.Contains("CameraController is nothing"));
    ASSERT_NE(made->mainCamera(), nullptr);
    made->ShakeCamera(0);
    made->ShakeCamera("Victory");
    Run(1);
    EXPECT_FALSE(made->rig()->isShaking());
}

}  // namespace
