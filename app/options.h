#pragma once
// The command line of the game.
#include <optional>
#include <string>
#include <vector>

// The longest run --max-seconds accepts: a week of game time.
constexpr double kMaxRunSeconds = 7 * 24 * 3600;

struct AppOptions {
    bool headless = false;
    bool fullscreen = false;
    std::string dataDir;
    std::string deviceId;
    std::optional<uint64_t> seed;
    double maxSeconds = 0;  // 0: no limit
    std::string dumpFile;
    std::string scene;  // start straight in this scene
    int night = -1;     // with --scene GamePlayMenu: the night to play (1-based)
    std::string script;
    std::string screenshotDir;
    int windowWidth = 1280, windowHeight = 720;
    std::string logLevel;
    std::string remoteConfig;
    std::string analytics;  // analytics batches endpoint (http or https)
    std::string contentDir;
    std::string autoplay;           // "survivor" or "monster": the match plays itself from the role choice
    std::string clock;              // --clock: a local date and time, or +Nd / +Nh from now
    bool cheats = false;            // developer shortcuts (never on a player's road)
    std::vector<std::string> deal;  // mini-task kinds dealt first on the second night
    std::string ads;                // ads back end: house, off or grant; empty: the build settings' choice
    std::string stick;              // fixed, follow or floating: the stick mode, saved in the settings
};

// Parses argv. On an error returns false with a message for the user.
bool ParseOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);
const char* UsageText();
