#pragma once
// The full-screen night picture behind the splash, the home screen and the loading curtain. The
// picture keeps its shape and shows whole on every screen; what the screen has beyond it (the
// sides of a tall phone, the top and bottom of a tablet) is the same night's gradient.
#include <string>

namespace ng {
class Engine;
class GameObject;
}  // namespace ng

void AddBackdrop(ng::Engine& engine, ng::GameObject* parent, const std::string& art);
