#include "game/meta/meta_roads.h"

#include "engine/core/engine.h"
#include "game/foundation/canvas_manager.h"
#include "game/foundation/runtime.h"
#include "game/meta/game_scenes.h"
#include "game/meta/scene_load_manager.h"

namespace meta_roads {

void LoadSceneHome() {
    if (!HasGameEngine()) return;
    if (SceneLoadManager::Exists()) {
        SceneLoadManager::Instance()->LoadSceneHome(true);
        return;
    }
    CanvasManager::ClearAllUI();
    GameEngine().LoadScene(kHomeScene);
}

}  // namespace meta_roads
