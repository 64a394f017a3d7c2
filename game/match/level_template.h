#pragma once
// The level templates "Levels/Level_1" .. "Levels/Level_6", built from the level content
// (content/levels/Level_N.tmj, read once per template and kept), and the other templates a match
// makes objects from: target objects, machines, AI destination markers and the stand-in characters
// and monsters of the pool. Also the match scene's pool configuration.
//
// A built level is one object tree under a root carrying the LevelController:
//   Floors, Walls (tag and layer "Wall", polygon colliders, shadow casters, drawn walls with a
//   picture child that switches its caster off while off screen), Props, Train, Cabinets, Vents,
//   MissionSpots, Doors (with their switches), StartPoint, EndPoint (train levels), KeyPoint,
//   CharacterPoint, TargetCharPoint, BossPoint, PointMachine, MachineSpawns, MonsterSpawns.
// Colliders need the scene's PhysicsWorld, added before a level is built.
#include <string>

#include "game/match/level_data.h"

namespace ng {
class Engine;
class GameObject;
}  // namespace ng

class PoolingManager;

inline constexpr int kLevelTemplateCount = 6;

// Builds the scene objects of a level. The root is at the world origin; its components wake when
// the outermost build ends (inside Instantiate, or at once when called outside one).
ng::GameObject* BuildLevelObject(ng::Engine& engine, const LevelData& level);

// Registers "Levels/Level_1" .. "Levels/Level_6". A level whose content does not load logs the
// loader's error and builds nothing (Instantiate returns null).
void RegisterLevelTemplates(ng::Engine& engine);
// Registers the level templates and every template the level builder asks the pool or the
// engine for.
void RegisterMatchTemplates(ng::Engine& engine);
// The pool entries of the match scene: KeyLevel, Character_Control, Character_AI and the six
// monster kinds.
void ConfigureMatchPool(PoolingManager& pool);
