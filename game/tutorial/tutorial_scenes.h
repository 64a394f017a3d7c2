#pragma once
// The two tutorial scenes, "TutorialScene" (the first two nights) and "TutorialMode3Scene" (the
// third), each built from its hand-built map (content/levels/<scene>.tmj, the levels' format with
// levelKind "tutorial") with the survivor, the night's objects and the TutorialSceneManager, and
// the tutorial screen's template. Registered by the scene flow, which owns the road into them.
#include <string>

namespace ng {
class Engine;
class GameObject;
}  // namespace ng
struct LevelData;

inline constexpr const char* kTutorialScene = "TutorialScene";
inline constexpr const char* kTutorialMode3Scene = "TutorialMode3Scene";

// Registers both scenes and "Prefabs/UI/MainUI/TutorialPlayMenu".
void RegisterTutorialScenes(ng::Engine& engine);

// Builds a tutorial scene's world from its map into the running scene: the level, the survivor,
// the night's objects (inactive until a script shows them) and the TutorialSceneManager wired to
// them. Needs the scene's PhysicsWorld, camera and canvas. Returns the manager's object.
ng::GameObject* BuildTutorialWorld(ng::Engine& engine, const LevelData& map);
