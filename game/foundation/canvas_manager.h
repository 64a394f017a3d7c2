#pragma once
// CanvasManager: the UI stack. It sits on the scene's UI canvas, builds the "UI" rectangle with one
// holder per layer (Background, Menu, Popup, AlwaysOnTop, drawn in that order) and opens screens by
// identifier from the templates DefaultDataPath + identifier. Closed screens are cached by
// identifier and reused by the next Push. It also routes the back key (Escape) to the top screen,
// at most once every 0.15 s while held.
//
// Every operation is process-wide (static); the tables are too, and forget screens whose scene
// went away. Screens are owned by their scene (children of the layer holders). Callbacks raised
// here (Init, EventOnMenuPushed/Popped) may push and pop further screens. Main thread only.
#include <any>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/ui_event.h"
#include "game/foundation/base_ui_menu.h"
#include "game/foundation/global_ui_info.h"
#include "game/foundation/mono_singletons.h"

namespace ng::ui {
class Canvas;
class RectTransform;
}  // namespace ng::ui

class CanvasManager : public SingletonMono<CanvasManager> {
  public:
    static constexpr float kBackKeyRepeat = 0.15f;

    ng::ui::Canvas* _UICanvas = nullptr;
    ng::ui::RectTransform* _UIRectTrans = nullptr;
    ng::ui::RectTransform* _AdsRectTrans = nullptr;
    std::array<ng::ui::RectTransform*, kUILayerCount> layerHolders{};
    float mLastBackeyTime = -1;

    static inline std::string DefaultDataPath;
    // Raised after every open and close, with the screen.
    static inline ng::ui::UiEvent<BaseUIMenu*> EventOnMenuPushed;
    static inline ng::ui::UiEvent<BaseUIMenu*> EventOnMenuPopped;

    void OnCreate() override;
    void OnUpdate() override;

    static BaseUIMenu* Init(const std::string& dataPath, const std::string& defaultMenuIdentifier,
                            const std::vector<std::any>& initParams = {});
    // Opens a screen; null (and a logged error) when its template is missing or is not a screen.
    static BaseUIMenu* Push(const std::string& identifier, const std::vector<std::any>& initParams = {});
    static bool PopSelf(BaseUIMenu* screen, bool destroy);
    static bool Pop(const std::string& identifier);
    static void PopTop(eUILayer layer);
    static void PopAllLayer(eUILayer layer);
    static void ClearAllUI();
    static BaseUIMenu* GetCurrentMenu(eUILayer topLayer = eUILayer::AlwaysOnTop);
    static BaseUIMenu* GetCurrentMenuByLayer(eUILayer layer);

    // The open screens of a layer, oldest first (automation, tests).
    static std::vector<BaseUIMenu*> OpenScreens(eUILayer layer);
    // How many closed screens wait in the cache for an identifier.
    static size_t CachedCount(const std::string& identifier);
    // A canvas object for a scene: canvas, scaler (1280 x 720, whole area visible) and the manager.
    static CanvasManager* CreateSceneCanvas(ng::Engine& engine, const std::string& name = "Canvas");
    // Forgets every table and callback (tests).
    static void ResetForTests();

    ng::ui::RectTransform* LayerHolder(eUILayer layer) const {
        return layerHolders[static_cast<size_t>(layer)];
    }

  private:
    using ScreenList = std::vector<ng::Handle<BaseUIMenu>>;
    static std::map<std::string, ScreenList>& UICached();
    static std::array<ScreenList, kUILayerCount>& OpenedUIStack();
    static void Prune();
};
