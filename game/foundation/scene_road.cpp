/*
 * Routes a scene request to the installed loader, or straight to the engine when none is set; with
 * neither loader nor engine the request is dropped.
 */
#include "game/foundation/scene_road.h"

#include "engine/core/engine.h"
#include "game/foundation/runtime.h"

namespace {
SceneRoad::Loader& Current() {
    static SceneRoad::Loader loader;
    return loader;
}
}  // namespace

void SceneRoad::Load(const std::string& scene) {
    if (Current()) {
        Current()(scene);
        return;
    }
    if (HasGameEngine()) GameEngine().LoadScene(scene);
}

void SceneRoad::SetLoader(Loader loader) {
    Current() = std::move(loader);
}

bool SceneRoad::HasLoader() {
    return static_cast<bool>(Current());
}
