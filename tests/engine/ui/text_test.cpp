// Text layout over the Latin and CJK faces: runs, strike-through, wrapping, best fit, outlines.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "engine/ui/font.h"

using ng::ui::FontFace;
using ng::ui::FontLibrary;
using ng::ui::TextStyle;

namespace {

// GoogleTest calls the suite functions once around all the tests, so they share one FontLibrary,
// which the suite owns and deletes. Skipping in SetUp also keeps the test body from running, so
// each body can assume that fonts exist.
struct TextTest : ::testing::Test {
    static void SetUpTestSuite() { fonts = new FontLibrary(); }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
    }
    void SetUp() override {
        if (!fonts->available()) GTEST_SKIP() << "no fonts installed";
    }
    static FontLibrary* fonts;
};
FontLibrary* TextTest::fonts = nullptr;

TEST_F(TextTest, LatinAndCjkInOneStringGoToTheFaceThatHasTheGlyphs) {
    auto layout = fonts->Layout("玩家 0 成功!!!", TextStyle{24}, 0);
    ASSERT_EQ(layout.lines.size(), 1u);
    const auto& segs = layout.lines[0].segments;
    // Only a minimum is required, because the test does not pin down how the closing exclamation
    // marks are split into segments.
    ASSERT_GE(segs.size(), 3u);
    EXPECT_EQ(segs[0].face, FontFace::Cjk);
    EXPECT_EQ(segs[0].utf8, "玩家");
    EXPECT_EQ(segs[1].face, FontFace::Latin);
    EXPECT_EQ(segs[1].utf8, " 0 ");
    EXPECT_EQ(segs[2].face, FontFace::Cjk);
    for (const auto& s : segs) EXPECT_GT(s.width, 0);
}

TEST_F(TextTest, StrikeThroughMarksOnlyTheTaggedPart) {
    auto glyphs = FontLibrary::ParseRich("a<s>bc</s>d");
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_FALSE(glyphs[0].strike);
    EXPECT_TRUE(glyphs[1].strike);
    EXPECT_TRUE(glyphs[2].strike);
    EXPECT_FALSE(glyphs[3].strike);
    EXPECT_EQ(FontLibrary::StripTags("<s>Find 6 items</s> 2/6"), "Find 6 items 2/6");
    auto layout = fonts->Layout("<s>done</s> next", TextStyle{20}, 0);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_TRUE(layout.lines[0].segments.front().strike);
    EXPECT_FALSE(layout.lines[0].segments.back().strike);
    // An unclosed or stray tag is plain text or ignored, never a failure.
    EXPECT_EQ(FontLibrary::StripTags("</s>a<s"), "a<s");
}

TEST_F(TextTest, WrapsAtSpacesBetweenCjkCharactersAndInsideOverlongWords) {
    const float width = 200;
    for (const char* text :
         {"Carry six objects back to the start point before dawn", "完成首先完成首先完成首先完成首先完成首先",
          "Supercalifragilisticexpialidocious"}) {
        SCOPED_TRACE(text);
        auto layout = fonts->Layout(text, TextStyle{24}, width);
        EXPECT_GT(layout.lines.size(), 1u);
        for (const auto& line : layout.lines) EXPECT_LE(line.width, width + 0.5f);
        EXPECT_FLOAT_EQ(layout.height, layout.lineHeight * static_cast<float>(layout.lines.size()));
    }
    auto breaks = fonts->Layout("one\ntwo\n\nfour", TextStyle{24}, 0);
    // The empty line between the two adjacent newlines counts too: "one", "two", "" and "four". A
    // width of 0 sets no wrapping limit.
    EXPECT_EQ(breaks.lines.size(), 4u);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    const ng::Vec2 box{180, 60};
    const std::string text = "NEW MODE UNLOCKED!!!";
    const int size = fonts->BestFitSize(text, TextStyle{}, box, 10, 60, true);
    auto fits = [&](int s) {
        auto l = fonts->Layout(text, TextStyle{s}, box.x);
        return l.width <= box.x + 0.5f && l.height <= box.y + 0.5f;
    };
    EXPECT_TRUE(fits(size));
    // This holds only while the box, not the upper limit of 60, stops the search: if 60 itself
    // fitted, 61 might fit as well.
    EXPECT_FALSE(fits(size + 1));
    EXPECT_EQ(fonts->BestFitSize(text, TextStyle{}, {5, 5}, 12, 40, true), 12);  // nothing fits: the minimum
}

TEST_F(TextTest, BrokenUtf8IsDrawnAsReplacementCharacters) {
    // 0xE6 announces a three-byte UTF-8 sequence, but 0x28 is a plain "(" and not a continuation
    // byte, so the sequence breaks off after its first byte.
    const std::string broken = std::string("ok") + static_cast<char>(0xE6) + static_cast<char>(0x28) + "!";
    auto layout = fonts->Layout(broken, TextStyle{20}, 0);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_GT(layout.width, 0);
}

}  // namespace

namespace {
// Rows and columns of a surface where some pixel is at least half opaque / has a bright fill.
struct Box {
    // The box starts inside out, so the first kept pixel sets all four edges. If no pixel is kept,
    // x1 and y1 stay at -1, below x0 and y0.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
// Scans the whole surface and grows the box around each pixel that keep accepts, judging by red
// and alpha alone. The edges are inclusive, so a single pixel at (3, 5) gives x0 = x1 = 3 and y0 =
// y1 = 5.
template <class Pred>
Box BoxOf(SDL_Surface* s, Pred keep) {
    Box b;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, bl, a;
            // The pitch is in bytes and may include padding, so the row offset is added to a byte
            // pointer before the cast. Indexing by x as Uint32 requires a surface with 32 bits per
            // pixel.
            SDL_GetRGBA(
                static_cast<Uint32*>(static_cast<void*>(static_cast<Uint8*>(s->pixels) + y * s->pitch))[x],
                s->format, &r, &g, &bl, &a);
            if (!keep(r, a)) continue;
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
        }
    SDL_UnlockSurface(s);
    return b;
}
}  // namespace

TEST_F(TextTest, AnOutlineSitsEvenlyAroundItsLetters) {
    for (const char* text : {"H", "玩"}) {
        for (int outline : {2, 4}) {
            const TextStyle style{40, true};
            const auto layout = fonts->Layout(text, style, 0);
            // White letters in a black outline: the outline's box is the letters' grown by the
            // outline on every side.
            SDL_Surface* s =
                fonts->Render(layout, style, ng::Color::White(), outline, {}, ng::Color::Black(), 0);
            ASSERT_NE(s, nullptr);
            const Box all = BoxOf(s, [](Uint8, Uint8 a) { return a > 128; });
            // White fill and black outline are both opaque, so only the red channel tells them
            // apart. The high threshold leaves out the grey blends where they meet.
            const Box fill = BoxOf(s, [](Uint8 r, Uint8 a) { return a > 128 && r > 200; });
            // The boxes hold plain numbers, so the surface can be released before the comparisons.
            SDL_FreeSurface(s);
            SCOPED_TRACE(std::string(text) + " outline " + std::to_string(outline));
            EXPECT_NEAR(fill.y0 - all.y0, all.y1 - fill.y1, 1);
            if (std::string(text) == "H") {
                EXPECT_NEAR(fill.x0 - all.x0, all.x1 - fill.x1, 1);
            }
            // Equal gaps alone would also pass with no outline at all, so the top gap is tied to
            // the requested width. With outline 4 it may be 3 to 5 pixels.
            EXPECT_NEAR(fill.y0 - all.y0, outline, 1);
        }
    }
}
