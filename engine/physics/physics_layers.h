#pragma once
// The layers the game uses, at fixed indices, registered in one place.
//
//   index  name              holds
//   0      "Default"         everything by default; hidden, caught and freshly revived survivors
//   2      "Ignore Raycast"  objects that queries skip unless their mask names this layer
//   5      "UI"              colliders of popups (pointer drags in the tasks)
//   8      "Player"          visible survivors: what monsters look for
//   9      "Wall"            walls and doors: sight lines, rope wrapping, the path grid
//   10     "Boss"            monsters
//   11     "Item"            grab targets: target objects, machines, door switches
//
// Every other index is free for the game to name with Layers::Define. By default every layer
// collides with every layer; PhysicsWorld::SetLayerCollision changes that.
#include <cstdint>

namespace ng {

struct PhysicsLayers {
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;
    static constexpr int kPlayer = 8;
    static constexpr int kWall = 9;
    static constexpr int kBoss = 10;
    static constexpr int kItem = 11;

    // The mask queries use when none is given: every layer but "Ignore Raycast".
    static constexpr uint32_t kDefaultQueryMask = ~(1u << kIgnoreRaycast);

    // Names the indices above, leaving alone any index the game has already named and any name
    // already given to another index. Safe to call more than once; PhysicsWorld calls it.
    static void RegisterDefaults();
};

}  // namespace ng
