#pragma once
// The screens of the splash and home scenes ("MainUI/SplMenu", "MainUI/HomeMenu",
// "Popup/NotEnoughCoinPopup"), registered as templates under "Prefabs/UI/".
namespace ng {
class Engine;
}

// Call once per engine, before any scene loads.
void RegisterHomeScreens(ng::Engine& engine);
