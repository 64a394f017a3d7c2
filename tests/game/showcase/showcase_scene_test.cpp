// The Showcase scene: its plan shows every animation and skin the skeletons have, the contact
// script visits every shot, and the scene builds and steps through all of them headless without
// a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/anim/anim_assets.h"
#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/automation/script_driver.h"
#include "game/data/game_data.h"
#include "game/foundation/event_dispatcher.h"
#include "game/foundation/runtime.h"
#include "game/match/level_template.h"
#include "game/showcase/showcase_scene.h"
#include "support/log_capture.h"
#include "support/save_folder.h"

namespace {

std::set<std::string> AnimationNames(const std::string& skeleton) {
    std::set<std::string> out;
    if (auto data = ng::anim::AnimAssets::Shared().Skeleton(skeleton))
        for (const auto& a : data->animations) out.insert(a.name);
    return out;
}

TEST(ShowcasePlan, ShowsEveryAnimationSkinAndLevel) {
    const std::vector<ShowcaseShot> plan = BuildShowcasePlan();
    std::map<std::string, std::set<std::string>> played;
    std::set<std::string> worn;
    std::set<int> toured;
    for (const ShowcaseShot& shot : plan) {
        if (shot.kind == ShowcaseShot::Kind::Tour) toured.insert(shot.level);
        EXPECT_FALSE(shot.place.empty()) << shot.id;
        for (const ShowcaseFigure& f : shot.figures) {
            played[f.skeleton].insert(f.animation);
            worn.insert(f.skins.begin(), f.skins.end());
        }
    }
    EXPECT_EQ(toured, (std::set<int>{1, 2, 3, 4, 5, 6}));
    for (const char* skeleton : {"survivor", "grabbo", "stilta", "clanko"}) {
        const std::set<std::string> all = AnimationNames(skeleton);
        ASSERT_FALSE(all.empty()) << skeleton;
        for (const std::string& name : all)
            EXPECT_TRUE(played[skeleton].count(name)) << skeleton << " never plays " << name;
    }
    auto survivor = ng::anim::AnimAssets::Shared().Skeleton("survivor");
    ASSERT_TRUE(survivor);
    size_t skins = 0;
    for (const auto& skin : survivor->skins) {
        if (skin->name() == "default") continue;
        ++skins;
        EXPECT_TRUE(worn.count(skin->name())) << "never worn: " << skin->name();
    }
    EXPECT_EQ(skins, 24u + 9u + 24u);  // Char/B0-23, Char/A0-8, Item/item1_0-4_5
}

// The committed contact script steps once per shot; a shot added to the plan needs its screenshot.
TEST(ShowcasePlan, ContactScriptVisitsEveryShotOnce) {
    const std::string path = ng::content::Dir() + "/../tools/showcase.script";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::stringstream source;
    source << in.rdbuf();
    const ScriptParseResult script = ParseScript(source.str(), path);
    ASSERT_TRUE(script.ok()) << script.errors.front();
    size_t steps = 0;
    std::vector<std::string> shotsPictured;
    for (const ScriptCommand& c : script.commands) {
        if (c.kind == ScriptCommand::Kind::Key && c.down) ++steps;
        if (c.kind == ScriptCommand::Kind::Screenshot) shotsPictured.push_back(c.text);
    }
    const std::vector<ShowcaseShot> plan = BuildShowcasePlan();
    EXPECT_EQ(steps + 1, plan.size());
    // Pictures are named after their shot, so a reviewer knows what each one is meant to show.
    size_t shot = 0;
    for (const std::string& name : shotsPictured) {
        while (shot < plan.size() && name.find(plan[shot].id) == std::string::npos) ++shot;
        EXPECT_LT(shot, plan.size()) << name << " names no shot in order";
    }
}

class ShowcaseSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EventDispatcher::ClearAllListener();
        SetGameEngine(&engine);
        input = engine.AddSystem<ng::InputSystem>(false);
        engine.AddSystem<ng::ui::UISystem>(engine);
        engine.AddSystem<ng::PhysicsWorld>();
        ng::render::RenderSettings settings;
        settings.width = 640;
        settings.height = 360;
        render = engine.AddSystem<ng::render::RenderSystem>(settings);
        // Kept across the scene load, as the game keeps its services.
        ng::GameObject* services = engine.CreateObject("Services");
        services->AddComponent<GameData>();
        engine.DontDestroyOnLoad(services);
        RegisterMatchTemplates(engine);
        RegisterShowcaseScene(engine);
    }
    void TearDown() override {
        EventDispatcher::ClearAllListener();
        SetGameEngine(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(1.0f / 60);
    }
    void Press(const std::string& key) {
        input->InjectKey(key, true);
        Frames(1);
        input->InjectKey(key, false);
        Frames(1);
    }
    ShowcaseDirector* Director() { return engine.FindObjectOfType<ShowcaseDirector>(); }

    ngtest::SaveFolder saves;
    ng::Engine engine;
    ng::InputSystem* input = nullptr;
    ng::render::RenderSystem* render = nullptr;
};

TEST_F(ShowcaseSceneTest, BuildsAndStepsThroughEveryShotWithoutWarnings) {
    ngtest::LogCapture log;
    engine.LoadSceneNow(kShowcaseScene);
    Frames(3);
    ShowcaseDirector* director = Director();
    ASSERT_NE(director, nullptr);
    const int shots = static_cast<int>(director->plan().size());
    ASSERT_GT(shots, 6);
    EXPECT_EQ(director->currentShot(), 0);
    EXPECT_TRUE(render->lighting().enabled);
    EXPECT_FALSE(render->globalLight());
    const std::string pictures = saves.File("shots");
    std::filesystem::create_directories(pictures);
    for (int i = 0; i < shots; ++i) {
        Frames(3);  // a level change takes a frame to clear the old one
        ASSERT_EQ(director->currentShot(), i);
        const ShowcaseShot& shot = director->plan()[static_cast<size_t>(i)];
        EXPECT_EQ(director->figureCount(), shot.figures.size()) << shot.id;
        // A tour, the first line-up and a carrying monster are drawn, as the contact script does.
        if (i == 0 || i == 1 || shot.id.find("carry") != std::string::npos) {
            EXPECT_TRUE(render->SaveScreenshotNow(engine, pictures + "/" + shot.id + ".png")) << shot.id;
        }
        Press("Right");
    }
    Frames(3);
    EXPECT_EQ(director->currentShot(), 0) << "the show starts again after the last shot";
    for (const auto& line : log.lines) EXPECT_LT(line.level, ng::log::Level::Warning) << line.text;
}

TEST_F(ShowcaseSceneTest, KeysAndTapsStepAndShotsAdvanceByThemselves) {
    engine.LoadSceneNow(kShowcaseScene);
    Frames(3);
    ShowcaseDirector* director = Director();
    ASSERT_NE(director, nullptr);
    const int last = static_cast<int>(director->plan().size()) - 1;

    Press("Left");  // wraps round to the last shot
    Frames(3);
    EXPECT_EQ(director->currentShot(), last);
    Press("Space");
    Frames(3);
    EXPECT_EQ(director->currentShot(), 0);

    // A tap anywhere on the screen goes on.
    input->InjectPointer(0, ng::PointerPhase::Down, {320, 200});
    Frames(1);
    input->InjectPointer(0, ng::PointerPhase::Up, {320, 200});
    Frames(3);
    EXPECT_EQ(director->currentShot(), 1);

    // A line-up stays for its seconds, then the next shot comes; P holds it.
    const float seconds = director->plan()[1].seconds;
    Frames(static_cast<int>(seconds * 60) + 4);
    EXPECT_EQ(director->currentShot(), 2);
    Press("P");
    Frames(static_cast<int>(director->plan()[2].seconds * 60) * 2);
    EXPECT_EQ(director->currentShot(), 2);
}

}  // namespace
