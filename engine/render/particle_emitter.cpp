/*
 * Holds a pool of short-lived particles and moves, emits and draws them. OnUpdate hands the
 * frame's delta to Simulate, which first ages and removes living particles and then, while
 * playing, walks the emission cycle and calls Emit for births. cycleTime_, emitDebt_ and
 * nextBurst_ carry the cycle's progress between frames, and Play resets them together. Draw and
 * GetWorldBounds only read the resulting list.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/texture_cache.h"

namespace ng::render {

float ParticleEmitter::Rand01() {
    // xorshift32
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result stays below 1.
    // A zero state would stay zero under the shifts, which is why Seed swaps 0 for 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::Play() {
    playing_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    nextBurst_ = 0;
}

// Without clear, living particles finish their lives, because Simulate moves them before it looks
// at playing_.
void ParticleEmitter::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleEmitter::OnEnable() {
    Renderer::OnEnable();
    if (settings.playOnEnable) Play();
}

void ParticleEmitter::OnUpdate() {
    const Time& t = engine().time();
    Simulate(settings.unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleEmitter::Emit(int count, float age) {
    Vec2 origin = transform().position().xy();
    for (int i = 0; i < count; ++i) {
        // At the cap the rest of the request is dropped, not postponed: Simulate has already taken
        // it off emitDebt_.
        if (static_cast<int>(particles_.size()) >= settings.maxParticles) return;
        Particle p;
        // Half the spread falls on each side: direction 90 with spread 60 gives angles from 60 to
        // 120 degrees.
        float angle = (settings.directionDeg + (Rand01() - 0.5f) * settings.spreadDeg) * kDeg2Rad;
        Vec2 dir{std::cos(angle), std::sin(angle)};
        // The square root spreads births evenly over the area; a plain random factor would crowd
        // them near the centre.
        p.pos = origin + dir * (settings.radius * std::sqrt(Rand01()));
        p.vel = dir * Range(settings.speedMin, settings.speedMax);
        // The floor keeps life above zero, since Draw divides age by it.
        p.life = std::max(0.01f, Range(settings.lifetimeMin, settings.lifetimeMax));
        p.size = Range(settings.sizeMin, settings.sizeMax);
        p.rotation = Rand01() * 360.0f;
        p.spin = Range(settings.rotationSpeedMin, settings.rotationSpeedMax);
        if (age >= p.life) continue;
        if (age > 0) {
            p.age = age;
            p.pos += p.vel * age;
            p.rotation += p.spin * age;
        }
        particles_.push_back(p);
    }
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.vel.y -= settings.gravity * dt;
        // The clamp stops a particle instead of reversing it on a long step: drag 5 with dt 0.3
        // would give a factor of -0.5.
        if (settings.drag > 0) p.vel *= std::max(0.0f, 1.0f - settings.drag * dt);
        p.pos += p.vel * dt;
        p.rotation += p.spin * dt;
    }
    // Removal comes before emission so that expired particles free room under maxParticles for new
    // ones.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
    if (!playing_) return;

    // Emission runs cycle by cycle so a long frame still fires every burst once; particles born
    // during the step are aged by the rest of it.
    float remaining = dt;
    while (remaining > 0 && playing_) {
        float duration = std::max(settings.duration, 0.01f);
        // A step never crosses the cycle's end. With duration 1, cycleTime_ 0.9 and dt 0.3, a
        // looping emitter takes a step of 0.1, restarts, then takes one of 0.2.
        float step = std::min(remaining, duration - cycleTime_);
        float start = cycleTime_, end = cycleTime_ + step;
        float consumed = dt - remaining;  // of this dt, before the sub-step
        // Bursts must be sorted by time, as the first one still in the future holds back those
        // behind it.
        while (nextBurst_ < settings.bursts.size() && settings.bursts[nextBurst_].time <= end) {
            float at = consumed + std::max(0.0f, settings.bursts[nextBurst_].time - start);
            Emit(settings.bursts[nextBurst_].count, dt - at);
            ++nextBurst_;
        }
        emitDebt_ += settings.rateOverTime * step;
        // Only whole particles are emitted and the fraction is carried over. At rate 10 and steps
        // of 0.016 the debt grows by 0.16, so the seventh step reaches 1.12, emits one and keeps
        // 0.12.
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        for (int k = 0; k < n; ++k)
            Emit(1, dt - (consumed + step * static_cast<float>(k + 1) / static_cast<float>(n)));
        cycleTime_ = end;
        remaining -= step;
        // The small tolerance ends the cycle even when rounding leaves the sum just short of
        // duration.
        if (cycleTime_ >= duration - 1e-6f) {
            if (settings.looping) {
                cycleTime_ = 0;
                nextBurst_ = 0;
            } else {
                playing_ = false;
            }
        }
    }
}

// Keys must be in ascending t; outside their range the nearest end colour holds. The default keys
// give white with alpha 0.75 at t 0.25.
Color ParticleEmitter::ColorAt(float t) const {
    const auto& keys = settings.colorOverLife;
    if (keys.empty()) return Color::White();
    if (t <= keys.front().t) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            float span = keys[i].t - keys[i - 1].t;
            return Color::Lerp(keys[i - 1].color, keys[i].color, span > 0 ? (t - keys[i - 1].t) / span : 1);
        }
    }
    return keys.back().color;
}

bool ParticleEmitter::GetWorldBounds(Bounds2& out) const {
    if (particles_.empty()) return false;
    out = Bounds2::Empty();
    float maxSize = 0;
    for (const Particle& p : particles_) {
        out.Encapsulate(p.pos);
        maxSize = std::max(maxSize, p.size);
    }
    out = out.Expanded(maxSize * std::max(settings.sizeStart, settings.sizeEnd));
    return true;
}

void ParticleEmitter::Draw(RenderContext& ctx) {
    if (particles_.empty()) return;
    ScopedBlend blend(ctx.graphics, settings.blend);
    float maxPx = 0;
    for (const Particle& p : particles_) maxPx = std::max(maxPx, p.size * ctx.pixelsPerUnit);
    // One texture serves all particles, so it is requested at the largest size a living one can
    // reach, and at least 4 pixels.
    int px = std::max(4, static_cast<int>(std::ceil(maxPx * std::max(settings.sizeStart, settings.sizeEnd))));
    const Texture& tex =
        settings.art.empty() ? ctx.textures.SoftDot() : ctx.textures.Get(settings.art, px, px);
    for (const Particle& p : particles_) {
        float t = p.age / p.life;
        float s = p.size * math::Lerp(settings.sizeStart, settings.sizeEnd, t) * ctx.pixelsPerUnit;
        if (s <= 0.1f) continue;
        Color c = ColorAt(t);
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        Vec2 sp = ctx.camera.WorldToScreen(Vec3(p.pos));
        ctx.graphics.DrawTexture(tex, std::nullopt, {sp.x - s * 0.5f, sp.y - s * 0.5f, s, s}, p.rotation,
                                 std::nullopt, c);
    }
}

}  // namespace ng::render
