#pragma once
// SceneRoad: how the rooms under the scene flow (the match's replay, the tutorial's end) ask for a
// scene change. The scene flow installs its loader, which goes through the loading curtain; with
// none installed the engine loads the scene directly at the end of the frame. Main thread only.
#include <functional>
#include <string>

struct SceneRoad {
    using Loader = std::function<void(const std::string& scene)>;

    static void Load(const std::string& scene);
    // Replaces the loader; an empty one restores the direct load.
    static void SetLoader(Loader loader);
    static bool HasLoader();
};
