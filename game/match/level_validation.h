#pragma once
// Content rules a level must meet so that the level builder, the bots and the monsters can play it,
// and the pure geometry they rest on (path-grid scan and roaming grid computed from LevelData, with
// no physics world).
//
// Everything here is a pure function of a LevelData; nothing is kept between calls.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/path_grid.h"
#include "game/match/level_data.h"

// Every broken rule of the level, one message each ("Level_3: mission spot 12 moveToTarget (4.0, -2.0)
// is inside a wall"). Empty when the level is fine.
std::vector<std::string> ValidateLevel(const LevelData& level);

// True when the circle overlaps the convex counter-clockwise polygon by more than a touch: a circle
// that only touches an edge does not overlap it.
bool CircleOverlapsPolygon(ng::Vec2 centre, float radius, const std::vector<ng::Vec2>& polygon);
bool CircleOverlapsBox(ng::Vec2 centre, float radius, const LevelBox& box);

// True when the circle overlaps a wall (drawn or not) or a cabinet: what the roaming grid and the path
// grid treat as solid. With doorsClosed the closed door panels count too.
bool LevelCircleBlocked(const LevelData& level, ng::Vec2 centre, float radius, bool doorsClosed = false);

// The level's path grid (pathGridWidth x pathGridDepth nodes of 1 unit centred on the origin), scanned
// with the level's pathClearance against walls and cabinets, and door panels when doorsClosed.
ng::nav::PathGrid ScanLevelPathGrid(const LevelData& level, bool doorsClosed = false);

// The roaming grid as the level builder computes it: lattice points
// (i * cellSize - trunc(width / 2), j * cellSize - trunc(depth / 2)) for i < width / cellSize and
// j < depth / cellSize, kept when no wall, cabinet or cabinet trigger lies within viewRadius. Lattice
// order, i outer.
std::vector<ng::Vec2> LevelRoamingGrid(const LevelData& level);
