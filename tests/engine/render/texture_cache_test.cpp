/*
 * Checks how SVG art becomes textures: the steps its size is rounded to, the placeholder for art
 * that cannot be drawn, packing into shared atlas pages, and the raster folder that a later cache
 * reads instead of drawing again. The fixture writes small SVG files, and the tests ask for them
 * by name without the extension. Results are judged by the cache's counters and by pixels read
 * back from a software Graphics. The last two tests turn to that Graphics itself, its geometry and
 * its clip stack.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/render/graphics.h"
#include "engine/render/texture_cache.h"
#include "support/log_capture.h"

namespace {

using ng::render::TextureCache;

struct TextureCacheTest : ::testing::Test {
    void SetUp() override {
        // One folder per test process: ctest runs the cases of this suite side by side.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::path(::testing::TempDir()) /
              ("ng_art_" + std::to_string(::getpid()) + "_" + info->name());
        // Makes dir and sub in one call. It has to come before the writes, since an ofstream does
        // not create missing folders.
        std::filesystem::create_directories(dir / "sub");
        Write("sub/box.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="64" viewBox="0 0 128 64">)"
              R"(<rect x="0" y="0" width="128" height="64" fill="#ff0000"/></svg>)");
        // No width or height here, and commas in the viewBox: the size can only come from the
        // viewBox's last two numbers, 30 and 90.
        Write("boxonly.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0, 0, 30, 90"></svg>)");
        // The file exists but holds no SVG, which is a different failure from a missing file and
        // has its own warning.
        Write("broken.svg", "this is not a picture");
        g = ng::render::Graphics::CreateSoftware(64, 64);
        ASSERT_NE(g, nullptr);
        cache = std::make_unique<TextureCache>(*g, dir.string());
    }
    void TearDown() override {
        // The cache was built on *g, so it goes first and g after it.
        cache.reset();
        g.reset();
        // With an error code, a folder that cannot be removed does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The name includes the extension, unlike in Get. The temporary stream closes at the end of
    // the statement, so the text is in the file before the cache looks for it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

    std::filesystem::path dir;
    std::unique_ptr<ng::render::Graphics> g;
    std::unique_ptr<TextureCache> cache;
};

// The width picks the bucket and the height follows the art's 2:1 shape: 100 goes up to 128,
// giving 128 x 64. 110 lands in the same bucket and must return the very same texture, while 20
// goes to 24 and gets its own.
TEST_F(TextureCacheTest, RasterisesAtTheBucketKeepingTheAspectAndSharesNearbySizes) {
    const auto& a = cache->Get("sub/box", 100, 50);
    EXPECT_FALSE(cache->IsPlaceholder(a));
    EXPECT_EQ(a.width(), 128);  // bucket of 100
    EXPECT_EQ(a.height(), 64);
    const auto& b = cache->Get("sub/box", 110, 55);
    EXPECT_EQ(&a, &b);
    const auto& c = cache->Get("sub/box", 20, 10);
    EXPECT_NE(&a, &c);
    EXPECT_EQ(c.width(), 24);
    // Counted before the clamping requests below, which ask for further sizes.
    EXPECT_EQ(cache->textureCount(), 2u);
    // Sizes are clamped, never zero or huge.
    EXPECT_EQ(cache->Get("sub/box", 0, 0).width(), 8);
    EXPECT_LE(cache->Get("sub/box", 100000, 50000).width(), TextureCache::kMaxSize);
}

TEST_F(TextureCacheTest, MissingBrokenAndEscapingNamesGiveThePlaceholderWithOneWarningEach) {
    ngtest::LogCapture logs;
    // Four failing requests, three rounds each: twelve placeholders, but only four log lines.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(cache->IsPlaceholder(cache->Get("nope/missing", 64, 64)));
        // The width changes each round (32, 72, 112), so the single warning has to hold for the
        // name, whatever the size.
        EXPECT_TRUE(cache->IsPlaceholder(cache->Get("broken", 32 + i * 40, 32)));
        EXPECT_TRUE(cache->IsPlaceholder(cache->Get("../etc/passwd", 32, 32)));
        EXPECT_TRUE(cache->IsPlaceholder(cache->LoadPng("/no/such.png")));
    }
    EXPECT_EQ(logs.lines.size(), 4u);
    EXPECT_TRUE(logs.ContainsSubstring("no art \"nope/missing\""));
    EXPECT_TRUE(logs.ContainsSubstring("cannot draw art \"broken\""));
    EXPECT_TRUE(cache->placeholder().valid());
}

TEST_F(TextureCacheTest, FramesShareAnAtlasPageWithEmptyPaddingAndLookLikeTheirTexture) {
    Write("green.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">)"
          R"(<rect x="0" y="0" width="32" height="32" fill="#00ff00"/></svg>)");
    ng::render::SpriteFrame a = cache->GetFrame("sub/box", 100, 50);
    ng::render::SpriteFrame b = cache->GetFrame("green", 30, 30);
    ng::render::SpriteFrame again = cache->GetFrame("sub/box", 110, 55);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(cache->atlasPageCount(), 1u);
    // 110 shares the bucket of 100, so the frame is found in its old place and not packed a second
    // time.
    EXPECT_EQ(again.rect, a.rect);
    EXPECT_EQ(a.rect.w, 128);
    EXPECT_EQ(b.rect.w, 32);
    // Frames do not touch: at least the padding apart.
    bool apart = a.rect.x + a.rect.w + 2 * TextureCache::kAtlasPadding <= b.rect.x ||
                 b.rect.x + b.rect.w + 2 * TextureCache::kAtlasPadding <= a.rect.x ||
                 a.rect.y + a.rect.h + 2 * TextureCache::kAtlasPadding <= b.rect.y ||
                 b.rect.y + b.rect.h + 2 * TextureCache::kAtlasPadding <= a.rect.y;
    // A gap of twice kAtlasPadding on any one of the four sides is enough.
    EXPECT_TRUE(apart);
    // Drawn from the page, scaled down with smoothing: pure colours, no neighbour bleeding in.
    g->Clear(ng::Color::Black());
    g->DrawTexture(*b.texture, b.rect, {0, 0, 20, 20});
    ng::render::Image img = g->ReadPixels();
    // The corners matter most: smoothing there may sample past the frame's edge, where a red
    // neighbour would show up in r. Green need only pass 200, as mixing with empty padding can
    // darken it.
    for (int i : {0, 10, 19}) {
        EXPECT_EQ(img.At(i, i).r, 0) << i;
        EXPECT_GT(img.At(i, i).g, 200) << i;
    }
    // Missing art stands in with the placeholder, never a null texture.
    EXPECT_TRUE(cache->IsPlaceholder(*cache->GetFrame("nope", 40, 40).texture));
}

// Each cache here stands for one program start: its counters begin at zero, and only the files in
// the raster folder carry over. The counters are read after red(), because that call makes the
// request.
TEST_F(TextureCacheTest, TheRasterFolderServesTheNextStartAndRedrawsChangedOrDamagedPictures) {
    const std::string rasters = (dir / "rasters").string();
    // The colour of a picture, drawn at the top-left of the output.
    auto red = [&](TextureCache& c) {
        ng::render::SpriteFrame f = c.GetFrame("sub/box", 100, 50);
        g->Clear(ng::Color::Black());
        g->DrawTexture(*f.texture, f.rect, {0, 0, 16, 8});
        return static_cast<int>(g->ReadPixels().At(4, 4).r);
    };
    {
        TextureCache first(*g, dir.string(), rasters);
        EXPECT_EQ(red(first), 255);
        EXPECT_EQ(first.rasterisedCount(), 1);
        EXPECT_EQ(first.rasterReadCount(), 0);
    }
    {
        TextureCache second(*g, dir.string(), rasters);
        EXPECT_EQ(red(second), 255);
        EXPECT_EQ(second.rasterisedCount(), 0);
        EXPECT_EQ(second.rasterReadCount(), 1);
        EXPECT_EQ(second.Get("sub/box", 100, 50).width(), 128);  // read, not drawn, at the same size
        EXPECT_EQ(second.rasterisedCount(), 0);
    }
    // Edited art: its old pixels are stale.
    Write("sub/box.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="64" viewBox="0 0 128 64">)"
          R"(<rect x="0" y="0" width="128" height="64" fill="#000080"/></svg>)");
    {
        // The new SVG is exactly as long as the old one (only the colour's digits differ), so
        // comparing file sizes would not reveal the edit.
        TextureCache third(*g, dir.string(), rasters);
        EXPECT_EQ(red(third), 0);
        EXPECT_EQ(third.rasterisedCount(), 1);
    }
    // A damaged file (here cut short) is drawn again, never shown.
    for (const auto& e : std::filesystem::directory_iterator(rasters))
        std::filesystem::resize_file(e.path(), std::filesystem::file_size(e.path()) / 2);
    {
        TextureCache fourth(*g, dir.string(), rasters);
        EXPECT_EQ(red(fourth), 0);
        EXPECT_EQ(fourth.rasterisedCount(), 1);
        // A file that turns out damaged does not count as read.
        EXPECT_EQ(fourth.rasterReadCount(), 0);
    }
    // The fourth cache replaced the damaged file, so this one reads it again.
    TextureCache fifth(*g, dir.string(), rasters);
    EXPECT_EQ(red(fifth), 0);
    EXPECT_EQ(fifth.rasterReadCount(), 1);
}

TEST_F(TextureCacheTest, ArtSizeReadsTheRootTag) {
    EXPECT_EQ(cache->ArtSize("sub/box"), (ng::Vec2{128, 64}));
    EXPECT_EQ(cache->ArtSize("boxonly"), (ng::Vec2{30, 90}));
    // Unreadable and missing art both give zero, so a caller has to check before dividing by the
    // size.
    EXPECT_EQ(cache->ArtSize("broken"), (ng::Vec2{0, 0}));
    EXPECT_EQ(cache->ArtSize("nope"), (ng::Vec2{0, 0}));
}

// A size on a step stays there (8), one just past it moves up (9 to 12, 129 to 192), and the ends
// clamp: 1 gives 8, 5000 gives 2048.
TEST(TextureBuckets, RoundUpThroughTheLadder) {
    struct Case {
        int in, out;
    } cases[] = {{1, 8}, {8, 8}, {9, 12}, {13, 16}, {100, 128}, {129, 192}, {700, 768}, {5000, 2048}};
    for (auto c : cases) EXPECT_EQ(TextureCache::Bucket(c.in), c.out) << c.in;
}

TEST(GraphicsGeometry, TextureCoordinatesJustOutsideZeroToOneStillDraw) {
    // SDL 2 refuses a whole geometry call over one coordinate past 1 by rounding.
    auto g = ng::render::Graphics::CreateSoftware(20, 20);
    ASSERT_NE(g, nullptr);
    // The folder need not exist, since the placeholder needs no art.
    ng::render::TextureCache cache(*g, "/nonexistent");
    const ng::render::Texture& t = cache.placeholder();
    g->Clear(ng::Color::Black());
    // Rounds to the first float above 1, the smallest possible overshoot.
    const float over = 1.0000001f;
    ng::render::Vertex v[] = {{{0, 0}, ng::Color::White(), {0, 0}},
                              {{20, 0}, ng::Color::White(), {over, 0}},
                              {{20, 20}, ng::Color::White(), {over, over}},
                              {{0, 20}, ng::Color::White(), {-1e-7f, over}}};
    int idx[] = {0, 1, 2, 0, 2, 3};
    g->DrawGeometry(v, idx, &t);
    // The output was cleared to black, so any brightness shows that the call drew something.
    EXPECT_GT(g->ReadPixels().At(10, 10).Luma(), 10);
}

TEST(GraphicsClip, NestedClipsIntersectAndAnEmptyClipHidesEverything) {
    auto g = ng::render::Graphics::CreateSoftware(40, 40);
    ASSERT_NE(g, nullptr);
    g->Clear(ng::Color::Black());
    g->PushClip({0, 0, 20, 40});
    g->PushClip({10, 0, 30, 40});  // the clip is now x 10..20
    EXPECT_EQ(*g->currentClip(), (ng::render::RectI{10, 0, 10, 40}));
    g->FillRect({0, 0, 40, 40}, ng::Color::White());
    g->PushClip({30, 0, 5, 5});  // disjoint: nothing
    // Red reveals two mistakes: at (32, 2) if the third clip replaced the others instead of
    // intersecting, and at (15, 5), where white would lose brightness, if an empty clip meant no
    // clip.
    g->FillRect({0, 0, 40, 40}, ng::Color::Hex(0xff0000));
    g->PopClip();
    g->PopClip();
    g->PopClip();
    EXPECT_FALSE(g->currentClip().has_value());
    ng::render::Image img = g->ReadPixels();
    EXPECT_EQ(img.At(5, 5).Luma(), 0);
    EXPECT_EQ(img.At(15, 5).Luma(), 255);
    EXPECT_EQ(img.At(25, 5).Luma(), 0);
    EXPECT_EQ(img.At(32, 2).r, 0);
}

}  // namespace
