#pragma once
// Which screens and buttons report themselves to analytics ("screen_follow"): every screen of the
// table below, when it opens, and its buttons named in the button table (the widget names the
// templates give them). Installed once per engine; screens of later scenes are covered as they open.
namespace ng {
class Engine;
}

void InstallScreenAnalytics(ng::Engine& engine);
