#pragma once
// A fresh engine with a headless render system and a camera at the origin.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "support/engine_fixture.h"

namespace ngtest {

class RenderFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ng::render::RenderSettings s;
        s.headless = true;
        s.width = kWidth;
        s.height = kHeight;
        rs = engine.AddSystem<ng::render::RenderSystem>(s);
        ASSERT_TRUE(rs->ok());
        cameraObject = engine.CreateObject("Main Camera");
        camera = cameraObject->AddComponent<ng::render::Camera>();
        camera->orthographicSize = 5;  // 10 units high, 17.78 wide
    }

    ng::render::Image Draw() {
        rs->DrawFrame(engine);
        return rs->graphics().ReadPixels();
    }
    // Screen pixel of a world point.
    ng::render::Image::Pixel PixelAt(const ng::render::Image& img, ng::Vec2 world) const {
        ng::Vec2 p = camera->WorldToScreen(ng::Vec3(world));
        return img.At(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    static constexpr int kWidth = 320, kHeight = 180;
    ng::render::RenderSystem* rs = nullptr;
    ng::GameObject* cameraObject = nullptr;
    ng::render::Camera* camera = nullptr;
};

}  // namespace ngtest
