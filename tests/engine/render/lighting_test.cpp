#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/light2d.h"
#include "engine/render/light_pass.h"
#include "engine/render/polygon_renderer.h"
#include "engine/render/shadow_caster2d.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace {

using ng::Vec2;
using ng::render::Light2D;
using ng::render::Segment;

struct LightingTest : ngtest::RenderFixture {
    void SetUp() override {
        RenderFixture::SetUp();
        // A white floor over the whole view.
        ng::GameObject* floor = engine.CreateObject("floor");
        auto* poly = floor->AddComponent<ng::render::PolygonRenderer>();
        poly->SetShape({{-20, -20}, {20, -20}, {20, 20}, {-20, 20}});
        poly->topColor = ng::Color::White();
        poly->SetSortingLayer("Floor");
        rs->lighting().enabled = true;
        rs->lighting().ambient = ng::Color::Hex(0x101010);
    }
    Light2D* AddLight(Vec2 at, float inner, float outer, float shadow = 1) {
        ng::GameObject* o = engine.CreateObject("light");
        o->transform().SetPosition({at.x, at.y, 0});
        auto* l = o->AddComponent<Light2D>();
        l->innerRadius = inner;
        l->outerRadius = outer;
        l->shadowIntensity = shadow;
        return l;
    }
    void AddWall(Vec2 centre, Vec2 size) {
        ng::GameObject* o = engine.CreateObject("wall");
        o->transform().SetPosition({centre.x, centre.y, 0});
        o->AddComponent<ng::render::ShadowCaster2D>()->SetBox(size);
    }
};

TEST_F(LightingTest, LitFloorIsBrighterThanTheDarkAndFadesWithDistance) {
    AddLight({-4, 0}, 1, 4);
    ng::render::Image img = Draw();
    int atLight = PixelAt(img, {-4, 0}).Luma();
    int halfway = PixelAt(img, {-1.5f, 0}).Luma();
    int dark = PixelAt(img, {5, 0}).Luma();
    EXPECT_GT(atLight, 230);
    EXPECT_GT(atLight, halfway);
    EXPECT_GT(halfway, dark);
    EXPECT_NEAR(dark, 16, 3);  // the ambient colour times white
    EXPECT_EQ(rs->lastFrameStats().lightsDrawn, 1);
}

TEST_F(LightingTest, AWallShadowsThePointsBehindIt) {
    AddLight({-4, 0}, 1, 7);
    AddWall({-1, 0}, {0.5f, 2});
    ng::render::Image img = Draw();
    // Same distance from the light: behind the wall versus off to the side.
    int behind = PixelAt(img, {1, 0}).Luma();
    int open = PixelAt(img, {-4, 5}).Luma();
    EXPECT_LT(behind, 25);
    EXPECT_GT(open, behind + 40);
    // Past the wall's end the light goes on.
    EXPECT_GT(PixelAt(img, {1, 2.6f}).Luma(), behind + 20);
}

TEST_F(LightingTest, LightReachesIntoAWallFaceButNeverOutThroughAThinWall) {
    cameraObject->transform().SetPosition({-1, 0.5f, 0});
    camera->orthographicSize = 2.5f;  // 36 px per unit
    AddWall({-1, 0}, {0.2f, 6});
    AddLight({-2, -1.5f}, 1, 7);
    ng::render::Image img = Draw();
    // Just inside the lit face: lit.
    EXPECT_GT(PixelAt(img, {-1.07f, -1.2f}).Luma(), 60);
    // A ray at a grazing angle crosses the wall; a little past its far side it is dark, though
    // the depth light reaches into walls is longer than the wall is thick along that ray.
    Vec2 dir = Vec2{0.3f, 0.954f}.Normalized();
    float entry = 0.9f / dir.x;    // where the ray meets x = -1.1
    float through = 0.2f / dir.x;  // the wall's thickness along the ray
    Vec2 past = Vec2{-2, -1.5f} + dir * (entry + through + 0.15f);
    EXPECT_LT(PixelAt(img, past).Luma(), 25);
}

TEST_F(LightingTest, ShadowAndWallEdgesFadeInsteadOfStepping) {
    AddLight({-4, 0}, 1, 10);
    AddWall({-1, 0}, {0.5f, 2});
    ng::render::Image img = Draw();
    // Behind the wall's corner (-1.25, 1) the shadow's edge runs through (1, 1.82); the lit side
    // fades into the shadow across a band that widens with the distance from the corner.
    const int lit = PixelAt(img, {1, 2.1f}).Luma();
    const int soft = PixelAt(img, {1, 1.7f}).Luma();
    const int dark = PixelAt(img, {1, 1.2f}).Luma();
    EXPECT_GT(lit, dark + 60);
    EXPECT_GT(soft, dark + 10);
    EXPECT_LT(soft, lit - 10);
    // Light reaching into the wall's face fades with the depth instead of stopping at once.
    const int rim = PixelAt(img, {-1.2f, 0.3f}).Luma();
    const int deeper = PixelAt(img, {-1.0f, 0.3f}).Luma();
    EXPECT_GT(rim, deeper + 10);
    EXPECT_GT(deeper, PixelAt(img, {-0.8f, 0.3f}).Luma());
    // Switched off, the edge is hard again.
    rs->lighting().penumbra = 0;
    EXPECT_LE(PixelAt(Draw(), {1, 1.7f}).Luma(), dark + 3);
}

TEST_F(LightingTest, AFigureLitAtItsFeetIsOneLightWhereItsBodyCrossesAShadow) {
    AddLight({-4, 0}, 1, 10);
    AddWall({-1, 0}, {0.5f, 2});
    // A tall opaque picture standing in the light just below the wall's shadow (whose lower edge
    // crosses x = 1 at y = -1.82), reaching up into it. Drawn after the floor.
    ng::GameObject* o = engine.CreateObject("figure");
    o->transform().SetPosition({1, -2.6f, 0});
    auto* s = o->AddComponent<ng::render::SpriteRenderer>();
    s->SetArt("tiles/floor_office_carpet");
    s->SetSize({0.6f, 3});
    s->pivot = {0.5f, 0};
    s->ySort = true;
    auto luma = [&](float y) { return PixelAt(Draw(), {1.2f, y}).Luma(); };
    const int feet = luma(-2.4f), head = luma(0.2f);
    EXPECT_GT(feet, head + 40);  // lit pixel by pixel, the shadow cuts the body
    s->litAtFoot = true;
    const int feetOne = luma(-2.4f), headOne = luma(0.2f);
    EXPECT_NEAR(headOne, feetOne, 6);  // one light from the feet up
    EXPECT_NEAR(feetOne, feet, 25);    // and about the light the feet stood in
    // The floor beside it keeps its own light and shadow.
    EXPECT_LT(PixelAt(Draw(), {2.5f, 0.2f}).Luma(), feetOne - 40);
}

TEST_F(LightingTest, ShadowIntensityZeroLetsLightThroughAndHalfDimsIt) {
    AddWall({-1, 0}, {0.5f, 2});
    Light2D* l = AddLight({-4, 0}, 1, 7, 0);
    int through = PixelAt(Draw(), {1, 0}).Luma();
    l->shadowIntensity = 0.5f;
    int half = PixelAt(Draw(), {1, 0}).Luma();
    l->shadowIntensity = 1;
    int full = PixelAt(Draw(), {1, 0}).Luma();
    EXPECT_GT(through, half + 10);
    EXPECT_GT(half, full + 10);
}

TEST_F(LightingTest, GlobalSwitchAndLightingOffShowTheSceneUnlit) {
    AddLight({-4, 0}, 1, 3);
    EXPECT_LT(PixelAt(Draw(), {6, 3}).Luma(), 30);
    rs->SetGlobalLight(true);
    EXPECT_GT(PixelAt(Draw(), {6, 3}).Luma(), 250);
    rs->SetGlobalLight(false);
    rs->lighting().enabled = false;
    EXPECT_GT(PixelAt(Draw(), {6, 3}).Luma(), 250);
}

TEST_F(LightingTest, AHugeUnshadowedLightLightsTheWholeMap) {
    // The map booster: shadow intensity 0, radii 100.
    AddWall({0, 0}, {2, 8});
    AddLight({-6, 0}, 100, 100, 0);
    ng::render::Image img = Draw();
    EXPECT_GT(PixelAt(img, {8, 4}).Luma(), 250);
    EXPECT_GT(PixelAt(img, {3, 0}).Luma(), 250);
}

TEST(VisibilityPolygon, RaysStopAtTheNearestEdgeAndAnglesGrazeCorners) {
    std::vector<Segment> walls = {{{2, -1}, {2, 1}}, {{4, -5}, {4, 5}}};
    struct Case {
        Vec2 dir;
        float expected;
    } cases[] = {
        {{1, 0}, 2},     // the near wall first
        {{1, 0.7f}, 4},  // above the near wall: the far one (along x 4, length scales)
        {{-1, 0}, 10},   // nothing: the reach
        {{0, 1}, 10},    // parallel to both
    };
    for (const Case& c : cases) {
        Vec2 d = c.dir.Normalized();
        float t = ng::render::CastRay({0, 0}, d, 10, walls);
        float want = c.expected;
        if (c.expected == 4) want = 4 / d.x;
        EXPECT_NEAR(t, want, 1e-4) << c.dir.x << "," << c.dir.y;
    }
    std::vector<float> angles;
    ng::render::VisibilityAngles({0, 0}, 3, walls, 16, angles);
    EXPECT_TRUE(std::is_sorted(angles.begin(), angles.end()));
    // The near wall's two ends (within reach) get rays on both sides; the far wall is out of reach
    // except where it crosses the rim: none (its closest point is 4 away).
    float corner = std::atan2(1.0f, 2.0f);
    int nearCorner = 0;
    for (float a : angles)
        if (std::fabs(a - corner) < 1e-3f) ++nearCorner;
    EXPECT_EQ(nearCorner, 3);
    EXPECT_EQ(angles.size(), 16u + 6u);
}

}  // namespace
