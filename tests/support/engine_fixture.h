#pragma once
// A fresh engine per test, installed as the game's engine, with a clean event bus.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/foundation/event_dispatcher.h"
#include "game/foundation/runtime.h"

namespace ngtest {

class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        EventDispatcher::ClearAllListener();
        SetGameEngine(&engine);
    }
    void TearDown() override {
        EventDispatcher::ClearAllListener();
        SetGameEngine(nullptr);
    }
    // Steps whole 1/60 s frames covering the given seconds of real time.
    void Run(double seconds) {
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60);
    }
    void Frame() { engine.Tick(1.0f / 60); }

    ng::Engine engine;
};

}  // namespace ngtest
