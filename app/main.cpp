// nightgrab: command line, window or headless, the frame loop.
#include <SDL.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device_id.h"
#include "engine/platform/input.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web_page.h"
#endif
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/automation/autoplay.h"
#include "game/automation/dev_shortcuts.h"
#include "game/automation/game_dump.h"
#include "game/automation/script_driver.h"
#include "game/data/enums.h"
#include "game/data/game_clock.h"
#include "game/data/remote_config_service.h"
#include "game/data/vexlo_settings.h"
#include "game/foundation/runtime.h"
#include "game/foundation/save_game_manager.h"
#include "game/match/match_dev_options.h"
#include "game/match/stick_settings.h"
#include "game/meta/game_scenes.h"
#include "game/services/analytics_sinks.h"
#include "game/services/api.h"
#include "game/showcase/showcase_scene.h"
#include "options.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}

bool WriteDump(ng::Engine& engine, const std::string& path) {
    const std::string text = DumpGame(engine).dump(2) + "\n";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        ng::log::Error("cannot write dump to " + path + ": " + std::strerror(errno));
        return false;
    }
    // Buffered bytes may fail only at flush or close (a full disk): check every step.
    bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    int err = ok ? 0 : errno;
    if (ok && std::fflush(out) != 0) ok = false, err = errno;
    if (std::fclose(out) != 0 && ok) ok = false, err = errno;
    if (!ok) ng::log::Error("cannot write dump to " + path + ": " + std::strerror(err));
    return ok;
}

void ApplyPlatformOptions(const AppOptions& o) {
    if (!o.contentDir.empty()) ng::content::SetDir(o.contentDir);
    if (!o.dataDir.empty()) ng::platform::SetDataFolderOverride(o.dataDir);
    if (!o.deviceId.empty()) ng::platform::SetDeviceIdOverride(o.deviceId);
    SaveGameManager::instance().ResetCachedPlatformValues();
    if (!o.remoteConfig.empty()) RemoteConfigService::DefaultInstance().SetOverrideUrl(o.remoteConfig);
    if (!o.analytics.empty()) Vexlo::Analytics::SetAnalyticsEndpointOverride(o.analytics);
    // The ads back end: --ads, else the build settings, else the house one.
    AdsBackEnd ads = AdsBackEnd::House;
    if (!ParseAdsBackEnd(o.ads.empty() ? LoadVexloSettings().adsService : o.ads, ads) && o.ads.empty())
        ng::log::Warning("build settings: unknown adsService; using the house ads");
    API::backEnd = ads;
    JoystickMode stick;
    if (ParseJoystickMode(o.stick, stick)) SetStickModeOverride(stick);
}

}  // namespace

int main(int argc, char** argv) {
    const auto mainStart = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    AppOptions options;
    std::string error;
    if (!ParseOptions(args, options, error)) {
        if (!error.empty()) std::fprintf(stderr, "nightgrab: %s\n", error.c_str());
        std::fputs(UsageText(), error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 64;
    }
    if (!options.logLevel.empty()) {
        ng::log::Level level;
        if (!ng::log::ParseLevel(options.logLevel, level)) {
            std::fprintf(stderr, "nightgrab: unknown log level %s\n", options.logLevel.c_str());
            return 64;
        }
        ng::log::SetLevel(level);
    }
    for (const std::string& name : options.deal) {
        MissionIngameName kind = MissionIngameName::None;
        if (!FromString(name, kind) || kind == MissionIngameName::None) {
            std::fprintf(stderr, "nightgrab: --deal: unknown mini-task kind %s\n", name.c_str());
            return 64;
        }
        MatchDevOptions::deal.push_back(kind);
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Past a file-size limit a write must fail (and the save keep its old files), not kill the game.
    std::signal(SIGXFSZ, SIG_IGN);
    ApplyPlatformOptions(options);

    if (!options.clock.empty()) {
        std::optional<std::time_t> start = GameClock::ParseSetting(options.clock, GameClock::Now(), error);
        if (!start) {
            std::fprintf(stderr, "nightgrab: --clock %s: %s\n", options.clock.c_str(), error.c_str());
            return 64;
        }
        GameClock::Set(*start);
    }

    // Declared before the engine so SDL stops after it: the engine's textures and renderer are
    // freed with it, and freeing them after SDL_Quit reads freed video state.
    struct SdlSession {
        bool started = false;
        SdlSession() = default;
        SdlSession(const SdlSession&) = delete;
        SdlSession& operator=(const SdlSession&) = delete;
        ~SdlSession() {
            if (started) SDL_Quit();
        }
    } sdl;
    ng::Engine engine;
    SetGameEngine(&engine);

    if (options.seed) engine.random().Seed(*options.seed);
    RegisterGameScenes(engine, GameStart{options.scene, options.night});
    RegisterShowcaseScene(engine);
    if (options.cheats) {
        engine.sceneLoaded.push_back([&engine](const std::string& scene) {
            if (scene == kMatchScene) engine.CreateObject("DevShortcuts")->AddComponent<DevShortcuts>();
        });
    }
    if (!options.scene.empty() && !engine.HasScene(options.scene)) {
        std::fprintf(stderr, "nightgrab: unknown scene %s\n", options.scene.c_str());
        return 64;
    }

    int exitCode = 0;
    if (!options.headless) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            ng::log::Error(std::string("cannot start video, running headless: ") + SDL_GetError());
            options.headless = true;
        } else {
            sdl.started = true;
        }
    }

    // Headless frames are not real time: the clock runs with them, so scripted runs repeat.
    if (options.headless) GameClock::SetTimeSource([&engine] { return engine.time().unscaledTime; });

    // Systems in frame order: input first, the UI reads it in the same phase.
    engine.AddSystem<ng::InputSystem>(!options.headless);
    // Touch targets of at least 48 dp at phone density (a 411 dp short side), at every shape.
    engine.AddSystem<ng::ui::UISystem>(engine)->minTouchTargetFraction =
        ng::ui::UISystem::kPhoneTouchTargetFraction;
    engine.AddSystem<ng::PhysicsWorld>();
    ng::render::RenderSettings render;
    render.headless = options.headless;
    render.width = options.windowWidth;
    render.height = options.windowHeight;
    render.fullscreen = options.fullscreen;
    // A window's start reads the art rasterised by the last one (headless runs start fresh).
    if (!options.headless) render.rasterDir = ng::platform::DataFolder() + "/cache/art";
    auto* renderer = engine.AddSystem<ng::render::RenderSystem>(render);
    // Headless runs never touch a sound device; the audio still plays into a silent one.
    auto* audio = engine.AddSystem<ng::audio::AudioSystem>(options.headless ? ng::audio::DeviceDef::Silent()
                                                                            : ng::audio::DeviceDef{});
    // Sounds rendered by the last start are read back instead of rendered again.
    if (!options.headless) audio->SetCacheFolder(ng::platform::DataFolder() + "/cache/sounds");
    if (!renderer->ok()) ng::log::Warning("no renderer: running without drawing");
    // NG_STARTUP_REPORT=1: one line on stdout when the first frame, and the first match frame, is on
    // the screen (bench/startup_bench times them from outside).
    if (const char* report = std::getenv("NG_STARTUP_REPORT"); report && *report && *report != '0') {
        renderer->framePresented = [start = mainStart, first = true, match = true](ng::Engine& e) mutable {
            const bool inMatch = e.activeSceneName() == kMatchScene;
            if (!first && !(match && inMatch)) return;
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (first)
                std::printf("startup: first frame presented (%s) %.1f ms after main\n",
                            e.activeSceneName().c_str(), ms);
            if (match && inMatch)
                std::printf("startup: first match frame presented %.1f ms after main\n", ms);
            first = false;
            match = match && !inMatch;
            std::fflush(stdout);
        };
    }

    std::unique_ptr<ScriptDriver> script;
    if (!options.script.empty()) {
        ScriptDriver::Options so;
        if (!options.screenshotDir.empty()) so.screenshotDir = options.screenshotDir;
        script = std::make_unique<ScriptDriver>(engine, so);
        script->dumpProvider = [&engine] { return DumpGame(engine); };
        script->Begin(options.script);
    }

    std::unique_ptr<Autoplay> autoplay;
    if (!options.autoplay.empty()) {
        Autoplay::Options ao;
        ParseAutoplaySide(options.autoplay, ao.side);
        // Offers are taken only where their video is granted.
        ao.acceptOffers = API::backEnd == AdsBackEnd::Grant;
        if (options.night >= 1) ao.night = options.night;
        // A headless run with nothing else to do ends once the night has its result.
        ao.endRunAtResult = options.headless && !script;
        autoplay = std::make_unique<Autoplay>(engine, ao);
    }

    engine.LoadSceneNow(kBootScene);
    constexpr float kStep = 1.0f / 60.0f;
    double simulated = 0;
    auto last = std::chrono::steady_clock::now();
    // NG_FRAME_TIMES=FILE: each frame's work in milliseconds, one a line, for the frame-time measures.
    const char* frameTimesFile = std::getenv("NG_FRAME_TIMES");
    std::vector<float> frameTimes;
    // NG_REAL_TIME=1: headless frames keep their fixed step but are paced to the wall clock, so a
    // test can act on the game's network services (servers up and down) while the game runs.
    const char* realTime = std::getenv("NG_REAL_TIME");
    const bool pacedHeadless = options.headless && realTime && *realTime && *realTime != '0';
    auto nextPacedFrame = std::chrono::steady_clock::now();
    // One frame; false once the run is over.
    auto frame = [&]() -> bool {
        if (g_stop || engine.quitRequested()) return false;
        float dt = kStep;
        if (!options.headless) {
            SDL_PumpEvents();
            if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return false;
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
#ifndef __EMSCRIPTEN__  // the browser paces frames itself
            if (dt < kStep) {
                SDL_Delay(static_cast<Uint32>((kStep - dt) * 1000));
                auto after = std::chrono::steady_clock::now();
                dt += std::chrono::duration<float>(after - now).count();
                last = after;
            }
#endif
        } else if (pacedHeadless) {
            nextPacedFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<float>(kStep));
            const auto now = std::chrono::steady_clock::now();
            if (nextPacedFrame > now)
                std::this_thread::sleep_until(nextPacedFrame);
            else
                nextPacedFrame = now;  // a slow frame is not made up for with a burst
        }
        const auto tickBegan = std::chrono::steady_clock::now();
        engine.Tick(dt);
        if (frameTimesFile)
            frameTimes.push_back(
                std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - tickBegan)
                    .count());
        simulated += dt;
        if (autoplay && autoplay->OnFrame().quit) return false;
        if (script) {
            ScriptDriver::Step step = script->OnFrame();
            if (step.quit) {
                exitCode = step.exitCode;
                return false;
            }
        }
        return !(options.maxSeconds > 0 && simulated >= options.maxSeconds - 1e-9);
    };
    auto finish = [&] {
        if (!options.dumpFile.empty() && !WriteDump(engine, options.dumpFile)) exitCode = 1;
        if (frameTimesFile) {
            std::ofstream out(frameTimesFile);
            for (float t : frameTimes) out << t << "\n";
        }
        GameClock::SetTimeSource({});
        SetGameEngine(nullptr);
    };
#ifdef __EMSCRIPTEN__
    // The page calls the frames; main returns at once while its locals stay in place.
    ng::platform::web::RunFrameLoop(frame, [&] {
        finish();
        ng::platform::web::RunEnded(exitCode);
    });
    return 0;
#else
    while (frame()) {
    }
    finish();
    return exitCode;
#endif
}
