#pragma once
// Which screens and buttons report themselves to analytics ("screen_follow"): every screen of the
// table in the source, each time it opens (the settings and not-enough popups as the form they open
// in), and its buttons and toggles by the names the templates give their objects. Installed once
// per engine; screens of later scenes are covered as they open.
namespace ng {
class Engine;
}

void InstallScreenAnalytics(ng::Engine& engine);
