#pragma once
// The game's scenes and the objects each one is built from.
#include <string>

namespace ng {
class Engine;
}

struct GameStart {
    std::string firstScene;  // empty: the normal start-up road through the splash
    int night = -1;          // 1-based night for a match started directly
};

inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kSplashScene = "SplashScene";
inline constexpr const char* kHomeScene = "HomeScene";
inline constexpr const char* kMatchScene = "GamePlayMenu";

void RegisterGameScenes(ng::Engine& engine, const GameStart& start);
