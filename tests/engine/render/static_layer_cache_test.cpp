#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/render/polygon_renderer.h"
#include "engine/render/static_layer_cache.h"
#include "render_fixture.h"

namespace {

using ng::Color;
using ng::Vec2;
using ng::render::Image;
using ng::render::PolygonRenderer;

// Solid squares (no art needed) drawn through the software renderer with the cache on it, small
// chunks and a short settling time, so every path is reached in a few frames.
struct StaticCacheTest : ngtest::RenderFixture {
    void SetUp() override {
        RenderFixture::SetUp();
        auto& c = rs->staticCache();
        c.onSoftware = true;
        c.chunkPixels = 64;
        c.stableFrames = 3;
    }
    PolygonRenderer* Square(Vec2 at, float size, Color colour, int order = 0) {
        ng::GameObject* o = engine.CreateObject("square");
        o->transform().SetPosition({at.x, at.y, 0});
        auto* p = o->AddComponent<PolygonRenderer>();
        float h = size / 2;
        p->SetShape({{-h, -h}, {h, -h}, {h, h}, {-h, h}});
        p->topColor = colour;
        p->sortingOrder = order;
        return p;
    }
    Image Settle() {
        for (int i = 0; i < 5; ++i) rs->DrawFrame(engine);
        return Draw();
    }
    // Pixels that differ by more than a rounding step.
    static int Differing(const Image& a, const Image& b) {
        int n = 0;
        for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
            for (size_t c = 0; c < 3; ++c)
                if (std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c])) > 2) {
                    ++n;
                    break;
                }
        return n;
    }
    static constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1};
};

TEST_F(StaticCacheTest, StillRenderersComeFromChunksAndLookTheSame) {
    // Edges on whole pixels (18 per unit), overlapping, across chunk borders.
    for (int i = 0; i < 12; ++i) Square({-6.0f + i, (i % 3) - 1.0f}, 2.0f, i % 2 ? kRed : kBlue, i);
    rs->staticCache().enabled = false;
    Image direct = Settle();
    rs->staticCache().enabled = true;
    Image cached = Settle();
    EXPECT_TRUE(rs->lastFrameStats().staticCacheUsed);
    EXPECT_EQ(rs->lastFrameStats().renderersCached, 12);
    EXPECT_EQ(rs->lastFrameStats().chunksBuilt, 0);  // built while settling, reused since
    // Only rounding at edges: an edge may fall one pixel over where a chunk's coordinates round
    // the other way (a square's edge is 36 pixels; a wrong look would differ in thousands).
    EXPECT_LT(Differing(direct, cached), 100);
}

TEST_F(StaticCacheTest, MovingACachedRendererRebuildsWhatItCovered) {
    PolygonRenderer* p = Square({-3, 0}, 1.5f, kRed);
    Image before = Settle();
    ASSERT_EQ(PixelAt(before, {-3, 0}).r, 255);
    p->transform().SetPosition({3, 0, 0});
    Image moved = Draw();  // the very next frame
    EXPECT_NE(PixelAt(moved, {-3, 0}).r, 255);
    EXPECT_EQ(PixelAt(moved, {3, 0}).r, 255);
    EXPECT_FALSE(ng::render::StaticLayerCache::IsCached(*p));
    // Once it holds still again it is cached at its new place.
    Image settled = Settle();
    EXPECT_TRUE(ng::render::StaticLayerCache::IsCached(*p));
    EXPECT_EQ(PixelAt(settled, {3, 0}).r, 255);
    EXPECT_NE(PixelAt(settled, {-3, 0}).r, 255);
    // A colour change counts as a change too.
    p->topColor = kGreen;
    Image recoloured = Draw();
    EXPECT_EQ(PixelAt(recoloured, {3, 0}).g, 255);
    EXPECT_EQ(PixelAt(recoloured, {3, 0}).r, 0);
}

TEST_F(StaticCacheTest, ZoomDropsTheChunksAndRebuildsThemOnceSettled) {
    Square({2, 1}, 1.0f, kRed);
    Settle();
    size_t chunksBefore = rs->staticLayerCache().chunkCount();
    ASSERT_GT(chunksBefore, 0u);
    camera->orthographicSize = 2.5f;  // twice as close: the square now covers (1.5..2.5)*2 from the centre
    Image zooming = Draw();
    EXPECT_FALSE(rs->lastFrameStats().staticCacheUsed);  // drawn directly while the zoom moves
    EXPECT_EQ(PixelAt(zooming, {2, 1}).r, 255);
    Image settled = Settle();
    EXPECT_TRUE(rs->lastFrameStats().staticCacheUsed);
    EXPECT_EQ(PixelAt(settled, {2, 1}).r, 255);
    EXPECT_EQ(PixelAt(settled, {2.45f, 1.45f}).r, 255);
    EXPECT_NE(PixelAt(settled, {2.6f, 1.0f}).r, 255);
}

TEST_F(StaticCacheTest, CachedRenderersInFrontOfAMovingOneStillCoverIt) {
    // Back (cached) < mover < front (cached): the mover shows over the back square and under the
    // front one, also as it walks.
    Square({0, 0}, 3.0f, kBlue, 0);
    Square({1, 0}, 1.0f, kRed, 2);
    PolygonRenderer* mover = Square({0.5f, 0}, 1.0f, kGreen, 1);
    for (int frame = 0; frame < 8; ++frame) {
        mover->transform().SetPosition({0.5f + 0.05f * frame, 0, 0});
        Image img = Draw();
        Vec2 m = mover->transform().position().xy();
        EXPECT_EQ(PixelAt(img, {m.x - 0.45f, 0}).g, 255) << frame;  // over the back square
        EXPECT_EQ(PixelAt(img, {1.2f, 0}).r, 255) << frame;         // under the front one
        EXPECT_EQ(PixelAt(img, {-1.2f, 0}).b, 255) << frame;        // the back one elsewhere
    }
    EXPECT_TRUE(rs->lastFrameStats().staticCacheUsed);
    EXPECT_EQ(rs->lastFrameStats().renderersCached, 2);
}

TEST_F(StaticCacheTest, RemovedRendererLeavesNoTrace) {
    PolygonRenderer* p = Square({0, 0}, 1.0f, kRed);
    Settle();
    ASSERT_TRUE(rs->lastFrameStats().staticCacheUsed);
    p->gameObject().SetActive(false);
    Image img = Draw();
    EXPECT_NE(PixelAt(img, {0, 0}).r, 255);
}

}  // namespace

namespace {
// Nothing is cleared under the chunks: wherever the camera stands, to a fraction of a pixel, they
// cover every pixel of the output, edges included.
TEST_F(StaticCacheTest, ChunksCoverTheWholeOutputWhereverTheCameraStands) {
    for (int i = 0; i < 6; ++i) Square({-5.0f + 2 * i, 0}, 1.0f, kRed, i);
    camera->backgroundColor = kGreen;
    Settle();
    const Color stale{1, 0, 1, 1};
    for (int step = 0; step < 40; ++step) {
        const float d = 0.37f * static_cast<float>(step) / 18.0f;  // pixels are 1/18 of a unit
        cameraObject->transform().SetPosition({d * 3.1f, -d * 1.7f, -10});
        rs->graphics().Clear(stale);
        Image img = Draw();
        ASSERT_TRUE(rs->lastFrameStats().staticCacheUsed);
        int left = 0;
        for (size_t p = 0; p + 3 < img.rgba.size(); p += 4)
            if (img.rgba[p] == 255 && img.rgba[p + 1] == 0 && img.rgba[p + 2] == 255) ++left;
        ASSERT_EQ(left, 0) << "step " << step;
    }
}
}  // namespace
