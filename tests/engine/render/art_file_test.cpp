// Art files are checked before any decoder sees them; the bundled art passes the checks unchanged.
#include "engine/render/art_file.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/content.h"

namespace {

namespace fs = std::filesystem;
using ng::render::ReadSvgArt;
using ng::render::SvgArt;

// Only the opening tag: each case appends its own body and closing tag, or leaves the tag out to
// build a broken file. The two-to-one shape of 40 x 20 is what the raster size test relies on.
const std::string kBox = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)";

// Gives each test a folder of its own. The process id keeps concurrent runs apart and the test
// name keeps tests within one run apart, so fixed file names such as "stop.svg" cannot clash.
struct ArtFileTest : ::testing::Test {
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("ng_artfile_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The overload taking an error code does not report a failed removal by throwing, so
        // cleanup cannot turn a passing test into a failing one.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned. Binary mode keeps NUL bytes and line
        // endings as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    fs::path dir;
};

// A PNG header declaring w x h, then nothing: what a decoder would trust.
std::string PngHeader(uint32_t w, uint32_t h) {
    // The explicit length of 16 is needed because the literal holds NUL bytes, at the first of
    // which a plain conversion would stop. It covers the 8-byte signature, the 4-byte chunk length
    // (0x0D, 13) and the 4-byte chunk type.
    std::string s("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    // PNG stores integers with the highest byte first: 30000 is 0x7530 and goes out as 00 00 75
    // 30.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    // Bit depth 8, colour type 6 (RGBA), then compression, filter and interlace methods of 0.
    // These 5 bytes and the 8 bytes of width and height make up the 13 the chunk length declares.
    s += std::string("\x08\x06\0\0\0", 5);
    s += std::string(4, '\0');  // CRC, unchecked here
    return s;
}

// Each case becomes a real file that ReadSvgArt must refuse, with an error that names both the
// path and the reason, and with no text left in the result. A new check in the reader belongs here
// as one more row.
TEST_F(ArtFileTest, FilesTheDecodersCannotTakeSafelyAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        std::string name, bytes;
        const char* reason;
    };
    // Reasons are matched as substrings, so a row needs only the part of the message that tells
    // its check from the others. Where a reason holds a size, it is the computed one: 100in by 1in
    // at 96 pixels to the inch gives 9600x96. The last row puts as many spaces as the cap allows
    // between two tags, so the tags alone push the file over it.
    const Case cases[] = {
        {"gradient stop of 1e400%", "stop.svg",
         kBox +
             R"(<linearGradient id="g"><stop offset="1e400%" stop-color="#1e4000"/><stop offset="1"/></linearGradient>)"
             R"x(<rect width="40" height="20" fill="url(#g)"/></svg>)x",
         "the number 1e400 is out of range"},
        {"huge coordinate in a path", "path.svg", kBox + R"(<path d="M0 0L99999999999 0z"/></svg>)",
         "the number 99999999999 is out of range"},
        {"PNG bytes named .svg", "png.svg", PngHeader(30000, 30000) + std::string(170, '\x01'),
         "not SVG text"},
        {"declares 30000 x 30000", "huge.svg",
         R"(<svg width="30000" height="30000"><rect width="1" height="1"/></svg>)",
         "declares 30000x30000 pixels"},
        {"declares it in inches", "inches.svg", R"(<svg width="100in" height="1in"></svg>)",
         "declares 9600x96 pixels"},
        {"no declared size", "nosize.svg",
         R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)", "declares no size"},
        {"a width the rasteriser reads as zero", "space.svg", R"(<svg width=" 10" height="10"></svg>)",
         "the <svg> width \" 10\" is not a length"},
        {"a negative height beside a viewBox", "negative.svg", R"(<svg height="-5" viewBox="0 0 9 9"></svg>)",
         "is not a length"},
        {"a nested svg that would change the size", "nested.svg", kBox + R"(<svg width="0"></svg></svg>)",
         "an <svg> inside another"},
        {"not a tag", "text.svg", "hello <svg width='1' height='1'/>", "no root element"},
        {"no svg root", "html.svg", "<html></html>", "the element <html> is not one art may use"},
        {"an svg tag hidden in another tag's value", "hidden.svg",
         R"(<svg x="http://a<svg width="8" height="8" viewBox="0 0 8 8"></svg>)",
         "a '<', '>' or '&' in the value"},
        {"a viewBox short of four numbers, then the height", "viewbox.svg",
         R"(<svg width="48" viewBox="0 0 440" height="28"></svg>)",
         "viewBox \"0 0 440\" is not four numbers"},
        {"a gradient of one stop", "onestop.svg",
         kBox + R"(<linearGradient id="g"><stop offset="0" stop-color="#fff"/></linearGradient></svg>)",
         "a gradient with a single stop"},
        {"a stop outside a gradient", "straystop.svg", kBox + R"(<g><stop offset="0"/></g></svg>)",
         "a <stop> outside a gradient"},
        {"a size below a pixel", "tiny.svg", R"(<svg viewBox="0 0 2 0.0001"></svg>)", "below one pixel"},
        {"a number too long for the rasteriser", "long.svg",
         R"(<svg viewBox="0 0 8 8.000000000000000000000000000000000000001"></svg>)", "is out of range"},
        {"a size given twice", "twice.svg", R"(<svg width="8" height="8" width="0"></svg>)",
         "has width twice"},
        {"an unquoted value", "unquoted.svg", R"(<svg width=8 height="8"></svg>)", "without a quoted value"},
        {"a tag left open", "open.svg", kBox + R"(<rect width="4" height="4")", "tag is not closed"},
        {"a DOCTYPE with entities", "doctype.svg", R"(<!DOCTYPE svg [<!ENTITY a "b">]><svg></svg>)",
         "a tag without a valid name"},
        {"wrong extension", "art.png", kBox + "</svg>", "art must be an .svg file"},
        {"larger than the cap", "big.svg", kBox + std::string(ng::render::kMaxArtFileBytes, ' ') + "</svg>",
         "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write(c.name, c.bytes);
        // Fresh for every case, so neither a message nor text from an earlier row can satisfy the
        // checks below.
        SvgArt art;
        std::string error;
        EXPECT_FALSE(ReadSvgArt(path, art, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(art.text.empty());
    }
    const std::string fifo = (dir / "fifo.svg").string();
    // Opening a fifo for plain reading waits until some process opens it for writing, and none
    // does here. A reader that opened the path without guarding against this would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    SvgArt art;
    std::string error;
    EXPECT_FALSE(ReadSvgArt(fifo, art, error)) << "a fifo is refused without blocking";
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// The caller's request is far above the limit on both sides. The result must be kMaxRasterSide
// wide and half as high, which shows that the 40 x 20 shape of the art is kept and not the square
// shape of the request.
TEST_F(ArtFileTest, ArtIsOnlyRasterisedAtTheCallersClampedSize) {
    SvgArt art;
    std::string error;
    ASSERT_TRUE(ReadSvgArt(Write("box.svg", kBox + R"(<rect width="40" height="20" fill="#1e4000"/></svg>)"),
                           art, error))
        << error;
    EXPECT_EQ(art.size, (ng::Vec2{40, 20}));
    SDL_Surface* s = ng::render::RasteriseSvg(art, 100000, 100000, error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(s->w, ng::render::kMaxRasterSide);
    EXPECT_EQ(s->h, ng::render::kMaxRasterSide / 2);
    SDL_FreeSurface(s);
}

TEST_F(ArtFileTest, PngPicturesAreCheckedByNameSignatureAndDeclaredSize) {
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(small, nullptr);
    const std::string good = (dir / "good.png").string();
    // Written by SDL_image itself, so the accepted case is a genuine PNG and not another handmade
    // header.
    ASSERT_EQ(IMG_SavePNG(small, good.c_str()), 0);
    SDL_FreeSurface(small);
    std::string error;
    SDL_Surface* loaded = ng::render::LoadPngFile(good, error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(loaded->w, 4);
    // The surface LoadPngFile returns belongs to the caller, which has to free it.
    SDL_FreeSurface(loaded);

    struct Case {
        std::string name, bytes;
        const char* reason;
    };
    // The first two files hold a header and no picture data, so an error quoting the declared size
    // can only come from reading the header. The zero width shows that sizes are checked at the
    // lower end too. "short.png" has 4 bytes, fewer than the 8 of a full signature.
    const Case cases[] = {
        {"huge.png", PngHeader(30000, 30000), "PNG of 30000x30000 pixels"},
        {"empty.png", PngHeader(0, 10), "PNG of 0x10 pixels"},
        {"svg.png", kBox + "</svg>", "not a PNG file"},
        {"short.png", "\x89PNG", "not a PNG file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ng::render::LoadPngFile(Write(c.name, c.bytes), error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // These are the very bytes that loaded above, so the name is the only thing left to refuse.
    fs::copy_file(good, dir / "renamed.svg");
    EXPECT_EQ(ng::render::LoadPngFile((dir / "renamed.svg").string(), error), nullptr);
    EXPECT_NE(error.find("not a .png file"), std::string::npos) << error;
}

// Runs the same reader over the real art folder and its subfolders, so a check made too strict for
// a picture in use shows up here with that picture's path in the trace.
TEST(BundledArt, EveryPicturePassesTheChecksAndRasterises) {
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(ng::content::Path("art"))) {
        if (entry.path().extension() != ".svg") continue;
        SCOPED_TRACE(entry.path().string());
        SvgArt art;
        std::string error;
        ASSERT_TRUE(ReadSvgArt(entry.path().string(), art, error)) << error;
        // A small target is enough, since only the success of rasterising is tested and not the
        // look of the result.
        SDL_Surface* s = ng::render::RasteriseSvg(art, 16, 16, error);
        ASSERT_NE(s, nullptr) << error;
        SDL_FreeSurface(s);
        ++count;
    }
    // Without a lower bound, a wrong or nearly empty art folder would pass, as the loop would have
    // little or nothing to check.
    EXPECT_GT(count, 100);
}

}  // namespace
