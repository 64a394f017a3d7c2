#pragma once
// The engine the game runs on. The app (and each test) sets it once; the game's singletons and
// managers reach the scene through it. The runtime itself never uses this.
namespace ng {
class Engine;
}

ng::Engine& GameEngine();
bool HasGameEngine();
void SetGameEngine(ng::Engine* engine);
