#pragma once
// Game clocks. Scaled time follows timeScale (0 stops it); unscaled time never stops.
// Headless runs advance both by the fixed frame step, so runs are reproducible.
#include <cstdint>

namespace ng {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;  // physics step, in scaled seconds
    static constexpr float kMaxDeltaTime = 0.1f;     // longest frame the simulation accepts

    float timeScale = 1.0f;

    // Set by the engine each frame.
    float deltaTime = 0;          // scaled seconds of this frame (the fixed step inside physics steps)
    float unscaledDeltaTime = 0;  // real seconds of this frame
    double time = 0;              // scaled seconds since start
    double unscaledTime = 0;      // real seconds since start
    double fixedTime = 0;         // scaled seconds of physics steps done
    uint64_t frameCount = 0;      // index of the current frame; the first Tick is frame 1
    bool inFixedStep = false;
};

}  // namespace ng
