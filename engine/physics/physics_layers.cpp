/*
 * Names the game's fixed layers in the Layers registry by walking a small table of index and name
 * pairs.
 */
#include "engine/physics/physics_layers.h"

#include "engine/core/layers.h"

namespace ng {

void PhysicsLayers::RegisterDefaults() {
    struct Entry {
        int index;
        const char* name;
    };
    static constexpr Entry kEntries[] = {{kDefault, "Default"}, {kIgnoreRaycast, "Ignore Raycast"},
                                         {kUI, "UI"},           {kPlayer, "Player"},
                                         {kWall, "Wall"},       {kBoss, "Boss"},
                                         {kItem, "Item"}};
    for (const Entry& e : kEntries) {
        // If the game has already named index 8 "Hero", that entry is skipped and "Player" is not
        // defined here.
        if (!Layers::LayerToName(e.index).empty() || Layers::NameToLayer(e.name) >= 0) continue;
        Layers::Define(e.index, e.name);
    }
}

}  // namespace ng
