/*
 * Checks how downloaded pictures are vetted before they are kept: first from bytes in memory, then
 * over HTTP from a local server. Real PNG and JPEG files are encoded into a temporary folder, read
 * back, and then stored as they are or altered to provoke a refusal. Both StorePicture and
 * DownloadPicture answer with an empty string on success and a reason otherwise, so the tests
 * match on parts of that text.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/data/local_http_server.h"
#include "game/services/picture_download.h"
#include "support/save_folder.h"

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A small real picture, encoded by SDL_image.
std::string Picture(const ngtest::SaveFolder& folder, bool jpeg, int w = 24, int h = 16) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 90, 255));
    const std::string path = folder.File(jpeg ? "p.jpg" : "p.png");
    if (jpeg) {
        IMG_SaveJPG(s, path.c_str(), 80);
    } else {
        IMG_SavePNG(s, path.c_str());
    }
    SDL_FreeSurface(s);
    return ReadFile(path);
}

}  // namespace

TEST(PictureDownload, StoresPngAndJpegAndRefusesWhatMustNotReachTheDecoder) {
    ngtest::SaveFolder folder;
    const std::string png = Picture(folder, false);
    const std::string jpg = Picture(folder, true);
    int w = 0, h = 0;
    ASSERT_TRUE(DeclaredPictureSize(png, w, h));
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 16);
    ASSERT_TRUE(DeclaredPictureSize(jpg, w, h));
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 16);

    EXPECT_EQ(StorePicture(png, folder.File("out/a.png")), "");
    // JPEG bytes under a .png name are accepted, so the content decides and not the extension.
    EXPECT_EQ(StorePicture(jpg, folder.File("out/b.png")), "");
    EXPECT_TRUE(std::filesystem::exists(folder.File("out/b.png")));

    std::string huge = png;  // claims 30000 x 30000 in its header
    // A PNG keeps its width in bytes 16 to 19 and its height in 20 to 23, high byte first: 0x7530
    // is 30000. The pixel data still belongs to a 24 x 16 picture.
    huge[16] = 0, huge[17] = 0, huge[18] = 0x75, huge[19] = 0x30;
    huge[20] = 0, huge[21] = 0, huge[22] = 0x75, huge[23] = 0x30;
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // The two cuts fall on either side of the 33 bytes that hold the PNG signature and header
    // chunk. At 40 bytes the size can be read but decoding fails; at 20 the data ends right after
    // the width, so it does not count as a PNG at all.
    const Case refused[] = {
        {"huge declared size", huge, "more than 2048 a side"},
        {"not a picture", "<svg width='30000' height='30000'/>", "not a PNG or JPEG"},
        {"cut short", png.substr(0, 40), "does not decode"},
        {"empty", "", "not a PNG or JPEG"},
        {"header only", png.substr(0, 20), "not a PNG or JPEG"},
    };
    for (const Case& c : refused) {
        const std::string why = StorePicture(c.bytes, folder.File("out/bad.png"));
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        // All cases share one target path, so a file left by any refusal would show here.
        EXPECT_FALSE(std::filesystem::exists(folder.File("out/bad.png"))) << c.what;
    }
    PictureLimits tight;
    tight.maxBytes = 10;
    EXPECT_NE(StorePicture(png, folder.File("out/c.png"), tight).find("larger than"), std::string::npos);
}

TEST(PictureDownload, FetchesOverHttpOnlyWithinItsLimits) {
    ngtest::SaveFolder folder;
    const std::string png = Picture(folder, false);
    ngtest::LocalHttpServer server([&](const std::string& request) {
        ngtest::LocalHttpServer::Reply r;
        // The body is the same small icon that passes above, so streaming alone must push the
        // reply over the limit.
        if (request.find("GET /endless") == 0) r.stream = true;
        r.body = png;
        return r;
    });
    EXPECT_EQ(DownloadPicture(server.Url("/icon.png"), folder.File("dl/icon.png")), "");
    EXPECT_TRUE(std::filesystem::exists(folder.File("dl/icon.png")));
    EXPECT_NE(DownloadPicture(server.Url("/endless"), folder.File("dl/x.png")).find("larger than"),
              std::string::npos);
    // p.png really exists at this path, so the refusal comes from the scheme and not from a
    // missing file.
    EXPECT_NE(DownloadPicture("file://" + folder.File("p.png"), folder.File("dl/y.png")).find("only http"),
              std::string::npos);
}
