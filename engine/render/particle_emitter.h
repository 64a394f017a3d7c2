#pragma once
// ParticleEmitter: simple particles for delivery, victory and machine effects. Emits continuously
// (rate per second while playing) and in bursts (count at a time into each cycle), within a cone
// around a direction. Each particle lives for a drawn lifetime, moves at a drawn speed under
// gravity, and changes size and colour over its life. Particles live in world space (they stay
// behind when the emitter moves). Stepped in OnUpdate on scaled time (or unscaled time).
// The emitter has its own random generator, so particles never disturb the game's draws.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"

namespace ng::render {

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
};

struct ColorKey {
    float t;  // 0..1 of the life
    Color color;
};

struct ParticleSettings {
    float duration = 1.0f;  // one cycle
    bool looping = true;
    bool playOnEnable = true;
    float lifetimeMin = 0.6f, lifetimeMax = 1.0f;
    float speedMin = 1.0f, speedMax = 2.0f;
    float sizeMin = 0.2f, sizeMax = 0.3f;              // world units
    float rotationSpeedMin = 0, rotationSpeedMax = 0;  // degrees per second
    float rateOverTime = 10;                           // particles per second while playing
    std::vector<ParticleBurst> bursts;
    float directionDeg = 90;                 // centre of the cone (0 = +x, 90 = up)
    float spreadDeg = 360;                   // full width of the cone
    float radius = 0;                        // particles start within this distance of the emitter
    float gravity = 0;                       // world units per second squared, downward
    float drag = 0;                          // fraction of speed lost per second
    float sizeStart = 1.0f, sizeEnd = 0.0f;  // size multipliers at birth and death
    std::vector<ColorKey> colorOverLife{{0, Color::White()}, {1, Color{1, 1, 1, 0}}};
    int maxParticles = 200;
    std::string art;  // empty: a soft round dot
    BlendMode blend = BlendMode::Blend;
    bool unscaledTime = false;
};

class ParticleEmitter : public Renderer {
  public:
    ParticleSettings settings;
    Color tint = Color::White();

    void Play();
    // Stops emitting; with clear, removes the living particles too.
    void Stop(bool clear = false);
    // Emits now; age pre-ages them (they were born that long ago in this step).
    void Emit(int count, float age = 0);
    bool isPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    size_t particleCount() const { return particles_.size(); }
    void Seed(uint32_t seed) { rng_ = seed ? seed : 1; }
    // Advances the simulation (OnUpdate calls it with the frame's delta).
    void Simulate(float dt);

    // Colour of the over-life gradient at t in 0..1.
    Color ColorAt(float t) const;

    void OnEnable() override;
    void OnUpdate() override;
    bool GetWorldBounds(Bounds2& out) const override;
    void Draw(RenderContext& ctx) override;

  private:
    struct Particle {
        Vec2 pos, vel;
        float age = 0, life = 1, size = 0.2f, rotation = 0, spin = 0;
    };
    float Rand01();
    float Range(float a, float b) { return a + (b - a) * Rand01(); }

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    size_t nextBurst_ = 0;
    uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace ng::render
