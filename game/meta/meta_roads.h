#pragma once
// The roads the meta popups take out of a screen: home, and the currency and reward popups they
// hand over to. Each uses the full piece when the game has it and a plain stand-in otherwise.
#include <functional>

namespace meta_roads {

// Leaves for the home scene with a clean UI stack.
void LoadSceneHome();

}  // namespace meta_roads
