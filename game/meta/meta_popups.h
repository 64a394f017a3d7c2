#pragma once
// The meta game's popups, registered as templates under "Prefabs/UI/" for every scene: settings,
// first profile, daily reward, spin wheel, skin shop and the new-skin offer. Whoever pushes their
// identifiers (the home menu, the HUD, the victory popup) finds them from the first frame.
namespace ng {
class Engine;
}

// Call once per engine, before any scene loads.
void RegisterMetaPopups(ng::Engine& engine);
