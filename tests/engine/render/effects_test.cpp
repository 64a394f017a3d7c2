/*
 * Tests particles, lines and sprites, partly by their numbers and partly by the pixels they leave.
 * The particle tests step an emitter by hand with Simulate, so time advances by exact amounts. The
 * others draw a frame into an image and sample it at world positions through PixelAt, mostly over
 * a black background so that untouched places read as dark.
 */
#include <gtest/gtest.h>

#include "engine/render/line_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace {

using ng::Vec2;
using ng::Vec3;
using ng::render::ParticleEmitter;

struct EffectsTest : ngtest::RenderFixture {
    ParticleEmitter* MakeEmitter() {
        ng::GameObject* o = engine.CreateObject("fx");
        auto* e = o->AddComponent<ParticleEmitter>();
        // Stopped straight away, so a test can fill in the settings before the first particle and
        // start the emitter itself with Play.
        e->Stop(true);
        return e;
    }
};

TEST_F(EffectsTest, BurstsFireOncePerCycleAndParticlesDieAtTheirLifetime) {
    ParticleEmitter* e = MakeEmitter();
    e->settings.rateOverTime = 0;
    // Each entry is a time in the cycle and a count. The first ten particles are born at 0 and
    // pass their 0.8 s lifetime before t = 0.85; the five from t = 0.5 are then still alive. As
    // the emitter does not loop, nothing replaces them and it ends up no longer alive.
    e->settings.bursts = {{0, 10}, {0.5f, 5}};
    e->settings.duration = 1;
    e->settings.looping = false;
    e->settings.lifetimeMin = e->settings.lifetimeMax = 0.8f;
    e->Play();
    e->Simulate(0.1f);
    EXPECT_EQ(e->particleCount(), 10u);
    e->Simulate(0.5f);  // t = 0.6: second burst
    EXPECT_EQ(e->particleCount(), 15u);
    e->Simulate(0.25f);  // t = 0.85: the first ten are 0.85 old
    EXPECT_EQ(e->particleCount(), 5u);
    e->Simulate(1.0f);
    EXPECT_EQ(e->particleCount(), 0u);
    EXPECT_FALSE(e->isAlive());
}

TEST_F(EffectsTest, ContinuousEmissionFollowsTheRateAndTheCap) {
    ParticleEmitter* e = MakeEmitter();
    e->settings.rateOverTime = 20;
    e->settings.lifetimeMin = e->settings.lifetimeMax = 10;
    e->settings.maxParticles = 30;
    e->Play();
    // At 20 per second, one step of 1/60 s is worth a third of a particle. The fraction has to
    // carry over between steps, or nothing would be emitted at all.
    for (int i = 0; i < 30; ++i) e->Simulate(1.0f / 60);  // 0.5 s
    EXPECT_EQ(e->particleCount(), 10u);
    // Two more seconds would bring the total to 50, and with a lifetime of 10 s none has died yet,
    // so only the cap can hold the count at 30.
    for (int i = 0; i < 120; ++i) e->Simulate(1.0f / 60);
    EXPECT_EQ(e->particleCount(), 30u);
}

TEST_F(EffectsTest, ColourAndSizeChangeOverLife) {
    ParticleEmitter* e = MakeEmitter();
    e->settings.colorOverLife = {
        {0, ng::Color::Hex(0xff0000)}, {0.5f, ng::Color::Hex(0x00ff00)}, {1, ng::Color::Hex(0x0000ff, 0)}};
    EXPECT_EQ(e->ColorAt(0), ng::Color::Hex(0xff0000));
    // A quarter of the way through life is midway between the keys at 0 and 0.5, so red and green
    // are each at one half. Past the last key, as at 2 below, the last colour holds.
    ng::Color mid = e->ColorAt(0.25f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5);
    EXPECT_NEAR(mid.g, 0.5f, 1e-5);
    EXPECT_NEAR(e->ColorAt(1).a, 0, 1e-6);
    EXPECT_NEAR(e->ColorAt(2).b, 1, 1e-6);
}

TEST_F(EffectsTest, LineWithScrollingTextureDrawsAlongItsPoints) {
    camera->backgroundColor = ng::Color::Black();
    ng::GameObject* o = engine.CreateObject("guide");
    auto* line = o->AddComponent<ng::render::LineRenderer>();
    line->SetPositions({{-6, 0, 0}, {0, 0, 0}, {0, 3, 0}});
    line->SetWidth(0.5f);
    line->SetColor(ng::Color::White());
    EXPECT_NEAR(line->Length(), 9, 1e-5);
    ng::render::Image plain = Draw();
    EXPECT_GT(PixelAt(plain, {-3, 0}).Luma(), 250);
    EXPECT_GT(PixelAt(plain, {0, 1.5f}).Luma(), 250);
    // One unit off the line, well beyond the 0.25 that a width of 0.5 reaches to either side, so
    // the background must show.
    EXPECT_LT(PixelAt(plain, {-3, 1}).Luma(), 5);

    // Textured with the placeholder's checks, scrolled by a quarter repeat: the line still covers
    // the same ground and the pattern moves.
    line->textureArt = "no/such/art";
    line->textureTileLength = 1;
    ng::render::Image a = Draw();
    line->textureOffset = {0.25f, 0};  // one check of the placeholder
    ng::render::Image b = Draw();
    int changed = 0;
    // Samples only the horizontal first stretch, stopping short of the corner. Each sample must be
    // lit in the first image, and counting changes over many samples allows for those that fall on
    // the same shade before and after the scroll.
    for (float x = -5.9f; x < -0.5f; x += 0.1f) {
        EXPECT_GT(PixelAt(a, {x, 0}).Luma(), 10);
        if (PixelAt(a, {x, 0}).r != PixelAt(b, {x, 0}).r) ++changed;
    }
    EXPECT_GT(changed, 10);
}

TEST_F(EffectsTest, SpritesMirrorByNegativeScaleAboutTheirPivot) {
    // A left-hand pivot: scaled by -1 the picture lies left of the object instead of right.
    ng::GameObject* o = engine.CreateObject("s");
    auto* s = o->AddComponent<ng::render::SpriteRenderer>();
    s->SetArt("no/such/art");  // the placeholder's checks
    s->SetSize({2, 2});
    // The pivot is a fraction of the size, so the 2 x 2 sprite spans x from 0 to 2. A scale of -1
    // mirrors that about the object to -2 to 0.
    s->pivot = {0, 0.5f};
    ng::render::Bounds2 b;
    ASSERT_TRUE(s->GetWorldBounds(b));
    EXPECT_NEAR(b.min.x, 0, 1e-5);
    EXPECT_NEAR(b.max.x, 2, 1e-5);
    camera->backgroundColor = ng::Color::Black();
    ng::render::Image right = Draw();
    EXPECT_GT(PixelAt(right, {1, 0}).Luma(), 5);
    EXPECT_EQ(PixelAt(right, {-1, 0}).Luma(), 0);
    o->transform().SetLocalScale({-1, 1, 1});
    ASSERT_TRUE(s->GetWorldBounds(b));
    EXPECT_NEAR(b.min.x, -2, 1e-5);
    ng::render::Image left = Draw();
    EXPECT_EQ(PixelAt(left, {1, 0}).Luma(), 0);
    EXPECT_GT(PixelAt(left, {-1, 0}).Luma(), 5);
}

// An opaque floor may let the renderer skip what lies under it, but only what sorts lower. The
// test moves one floor above and below the other, then makes it translucent, and checks which tint
// reaches the screen.
TEST_F(EffectsTest, OpaqueFloorsHideOnlyWhatIsDrawnBeforeThem) {
    // The placeholder's checks tinted red or blue tell the floors apart.
    auto floor = [&](const char* name, ng::Color tint, int order, Vec2 centre, Vec2 size) {
        ng::GameObject* o = engine.CreateObject(name);
        o->transform().SetPosition({centre.x, centre.y, 0});
        auto* s = o->AddComponent<ng::render::SpriteRenderer>();
        s->SetArt("no/such/art");
        s->SetSize(size);
        s->drawMode = ng::render::SpriteDrawMode::Tiled;
        // Without blending the floor counts as opaque, which is what allows it to hide others.
        s->blend = ng::render::BlendMode::None;
        s->color = tint;
        s->sortingOrder = order;
        return s;
    };
    // The building spans x from -10 to 10 and the room -10 to 0, so x = -3.5 lies in both and x =
    // 3.5 in the building alone.
    floor("building", ng::Color::Hex(0xff0000), 0, {0, 0}, {20, 12});
    auto* room = floor("room", ng::Color::Hex(0x0000ff), 1, {-5, 0}, {10, 12});
    // Compares the two channels instead of exact colours, so it does not matter whether the sample
    // falls on a light or a dark check.
    auto redOrBlue = [&](const ng::render::Image& img, Vec2 at) {
        auto p = PixelAt(img, at);
        return p.r > p.b ? 'r' : 'b';
    };
    for (int i = 0; i < 2; ++i) {  // the second frame has a settled zoom (exact-size tiles)
        ng::render::Image img = Draw();
        EXPECT_EQ(redOrBlue(img, {-3.5f, 0.5f}), 'b');
        EXPECT_EQ(redOrBlue(img, {3.5f, 0.5f}), 'r');
    }
    // Drawn first, the room hides nothing of the building above it.
    room->sortingOrder = -1;
    EXPECT_EQ(redOrBlue(Draw(), {-3.5f, 0.5f}), 'r');
    // Not opaque: no longer an occluder, and the building shows through it.
    room->sortingOrder = 1;
    room->color.a = 0.5f;
    room->blend = ng::render::BlendMode::Blend;
    auto p = PixelAt(Draw(), {-3.5f, 0.5f});
    // Both tints must be present: red missing would mean the building was still skipped under the
    // translucent room.
    EXPECT_GT(p.r, 10);
    EXPECT_GT(p.b, 10);
}

}  // namespace
