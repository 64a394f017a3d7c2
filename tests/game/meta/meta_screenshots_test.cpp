// Pictures of the meta popups at phone and tablet shapes: each must render a real picture (written
// to NG_SCREENSHOT_DIR to look at, or to a scratch folder).
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "engine/render/render_system.h"
#include "meta_fixture.h"

namespace {

// The name ends up in both the picture's file name and the case name, so it must be unique and
// hold only letters, digits or underscores.
struct Shape {
    const char* name;
    int width, height;
};
// Names the case by its shape, never by its bytes (which hold a pointer).
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

// Distinct colours over a 16x16 grid of samples: a blank or failed frame has one or two.
size_t SampledColours(const std::string& path) {
    // A missing or unreadable picture counts as zero colours, so the caller's check fails on it
    // too.
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return 0;
    // Four bytes a pixel, whatever format the PNG was read in; the offset of x * 4 below depends
    // on it.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return 0;
    std::set<uint32_t> colours;
    for (int gy = 0; gy < 16; ++gy)
        for (int gx = 0; gx < 16; ++gx) {
            // The middle of each cell: at a width of 1280 the samples run from 40 to 1240, so none
            // falls outside the picture.
            const int x = (2 * gx + 1) * s->w / 32, y = (2 * gy + 1) * s->h / 32;
            colours.insert(*reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                              static_cast<ptrdiff_t>(y) * s->pitch +
                                                              static_cast<ptrdiff_t>(x) * 4));
        }
    SDL_FreeSurface(s);
    return colours.size();
}

class MetaScreenshots : public metatest::MetaFixture, public ::testing::WithParamInterface<Shape> {};

TEST_P(MetaScreenshots, EveryPopup) {
    const char* env = std::getenv("NG_SCREENSHOT_DIR");
    // The process id keeps test processes running at the same time out of each other's scratch
    // folder.
    const std::string dir =
        env && *env
            ? std::string(env)
            : (std::filesystem::temp_directory_path() / ("ng_meta_shots_" + std::to_string(::getpid())))
                  .string();
    const Shape shape = GetParam();
    ng::render::RenderSettings s;
    s.headless = true;
    s.width = shape.width;
    s.height = shape.height;
    auto* rs = engine.AddSystem<ng::render::RenderSystem>(s);
    std::filesystem::create_directories(dir);
    struct Shot {
        const char* id;
        std::vector<std::any> params;
        const char* name;
    };
    const Shot shots[] = {
        {GlobalUIInfo::SettingPopup, {std::any(true)}, "settings_home"},
        {GlobalUIInfo::SettingPopup, {std::any(false)}, "settings_match"},
        {GlobalUIInfo::FirstEditProfilePopup, {}, "profile"},
        {GlobalUIInfo::DailyRewardPopup, {}, "daily"},
        {GlobalUIInfo::SpinPopup, {std::any(true)}, "spin"},
        {GlobalUIInfo::SkinPopup, {std::any(true)}, "skins"},
        {GlobalUIInfo::NewSkinPopup, {}, "new_skin"},
    };
    // Three days claimed and the fourth open, so the calendar is drawn with both kinds of mark.
    data->SetIndexOfDayDaily(3);
    for (const Shot& shot : shots) {
        // An identifier without a registered template is passed over, not failed.
        if (!engine.HasTemplate(std::string(GlobalUIInfo::UIDefaultPath) + shot.id)) continue;
        CanvasManager::Push(shot.id, shot.params);
        // Long enough for buttons that come late, such as the calendar's noThanks, to be in the
        // picture.
        Run(3.2);
        const std::string path = dir + "/" + shot.name + "_" + shape.name + ".png";
        EXPECT_TRUE(rs->SaveScreenshotNow(engine, path));
        EXPECT_GT(SampledColours(path), 8u) << path << " looks blank";
        // Closed before the next one opens, or the pictures would show popups on top of each
        // other.
        CanvasManager::PopAllLayer(eUILayer::Popup);
        Run(0.1);
    }
    // A folder named by the environment belongs to the caller and is kept.
    if (!env || !*env) std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MetaScreenshots,
                         ::testing::Values(Shape{"16x9", 1280, 720}, Shape{"19x9", 1560, 720},
                                           Shape{"20x9", 1600, 720}, Shape{"4x3", 1024, 768}),
                         [](const auto& info) { return std::string("s") + info.param.name; });

}  // namespace
