#pragma once
// The full-screen night picture behind the splash, the home screen and the loading curtain. Its
// 16:9 part shows whole on every screen; the night it draws around that part fills the sides of a
// phone up to 20:9 and the top and bottom of a tablet down to 4:3, and beyond those the same
// night's gradient does.
#include <string>

namespace ng {
class Engine;
class GameObject;
}  // namespace ng

void AddBackdrop(ng::Engine& engine, ng::GameObject* parent, const std::string& art);
