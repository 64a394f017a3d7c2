// Pictures of the meta popups at phone and tablet shapes, to look at (NG_SCREENSHOT_DIR=dir).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "engine/render/render_system.h"
#include "meta_fixture.h"

namespace {

struct Shape {
    const char* name;
    int width, height;
};
// Names the case by its shape, never by its bytes (which hold a pointer).
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

class MetaScreenshots : public metatest::MetaFixture, public ::testing::WithParamInterface<Shape> {};

TEST_P(MetaScreenshots, EveryPopup) {
    const char* dir = std::getenv("NG_SCREENSHOT_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "set NG_SCREENSHOT_DIR to look at them";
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
    data->SetIndexOfDayDaily(3);
    for (const Shot& shot : shots) {
        if (!engine.HasTemplate(std::string(GlobalUIInfo::UIDefaultPath) + shot.id)) continue;
        CanvasManager::Push(shot.id, shot.params);
        Run(3.2);
        EXPECT_TRUE(
            rs->SaveScreenshotNow(engine, std::string(dir) + "/" + shot.name + "_" + shape.name + ".png"));
        CanvasManager::PopAllLayer(eUILayer::Popup);
        Run(0.1);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MetaScreenshots,
                         ::testing::Values(Shape{"16x9", 1280, 720}, Shape{"19x9", 1560, 720},
                                           Shape{"4x3", 1024, 768}),
                         [](const auto& info) { return std::string("s") + info.param.name; });

}  // namespace
