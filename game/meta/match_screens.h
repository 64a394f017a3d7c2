#pragma once
// The match scene's screens: the HUD "MainUI/GamePlayMenu", the booster shop and the end-of-match
// popups, registered as templates under "Prefabs/UI/". Each time the match scene loads, the pieces
// that live with it are added: the time manager, the toast line (when none is kept across scenes)
// and the services facade (kept for the rest of the run, when the run has none yet).
namespace ng {
class Engine;
}

// Call once per engine, before any scene loads; the engine must outlive its scenes (it does).
void RegisterMatchScreens(ng::Engine& engine);
