#pragma once
// UISystem: lays out every canvas, routes fingers to widgets and draws the UI.
//
// Frame: in the input phase (after the InputSystem, so add that system first) it takes the window
// size and safe area, runs layout groups and anchors, then hands this frame's pointer events to
// widgets (pointer_events.h). In the late phase it lays out again, so what game code moved this
// frame is drawn where it is. Draw() is the UI's render pass (RenderSystem overlay, or a test).
//
// Order: canvases that sort on their own (roots, and nested ones with overrideSorting) are drawn
// by sorting layer, sortingOrder, then tree order; inside one, graphics in tree order (children
// after parents, later siblings above earlier ones). Touches test the same list backwards: the
// graphic drawn last under the finger takes it. A RectMask clips its descendants for both.
// Owned by the Engine (AddSystem). Main thread only.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "engine/render/graphics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace ng {
class Engine;
class InputSystem;
struct PointerEvent;
namespace render {
class RenderSystem;
class TextureCache;
}  // namespace render
}  // namespace ng

namespace ng::ui {

class UISystem : public System {
  public:
    explicit UISystem(Engine& engine);
    ~UISystem() override;

    void OnInput(Engine& engine) override;
    void OnLateUpdate(Engine& engine) override;

    // Draws every canvas onto g (its output is the window, pixel for pixel).
    void Draw(render::Graphics& g, render::TextureCache& textures);
    // Draws through the render system's overlay pass from now on (done by itself at the first
    // frame when a RenderSystem exists).
    void AttachTo(render::RenderSystem& renderSystem);
    static constexpr int kOverlayOrder = 100;

    // Window size in pixels when there is neither a RenderSystem nor an InputSystem to ask.
    void SetScreenSize(Vec2 pixels) {
        screen_ = pixels;
        laidOut_ = false;
    }
    Vec2 screenSize() const { return screen_; }
    void SetSafeArea(Insets insets) {
        safeArea_ = insets;
        laidOut_ = false;
    }
    Insets safeArea() const { return safeArea_; }
    // Applies screen size and scalers and lays everything out now.
    void Layout();
    // Lays out now if the next frame's input phase would (the window changed, objects came or
    // went), so what is found on screen between frames is where the next touches will see it.
    void EnsureLaidOut();

    // The graphic that would take a touch at a world point (window pixels, y up), or null.
    Graphic* Raycast(Vec2 world);
    // Every raycast target under the point, top-most first.
    std::vector<Graphic*> RaycastAll(Vec2 world);
    // Whether a tap at the object's centre would reach it (or one of its children).
    bool IsReachable(const GameObject& object);

    // Handles one pointer event now (window pixels, y down); OnInput feeds the InputSystem's events.
    void HandlePointer(const PointerEvent& e);

    GameObject* selected() const { return selected_.Get(); }
    void SetSelected(GameObject* object);

    float dragThreshold = 10;  // window pixels a finger moves before a drag begins
    // Smallest touch target, as a fraction of the window's shorter side (0: off). A widget a
    // player works (a Selectable's object) smaller than this takes touches on a grown square
    // around its centre; its picture stays as drawn. A real hit on another widget still wins.
    float minTouchTargetFraction = 0;
    // 48 dp at phone density, where the shorter side is about 411 dp: what the game asks for.
    static constexpr float kPhoneTouchTargetFraction = 48.0f / 411.0f;
    float minTouchTargetPx() const { return minTouchTargetFraction * std::min(screen_.x, screen_.y); }

    // Sorting layers by name, lowest first; unknown names sort as "Default".
    static int SortingLayerIndex(const std::string& name);
    static void DefineSortingLayers(std::vector<std::string> names);

    FontLibrary& fonts() { return fonts_; }
    // Canvases tell the system they exist when enabled (it also looks once at its first frame).
    void RegisterCanvas(Canvas* canvas);
    // Root canvases in the order they were registered (live, enabled, active).
    std::vector<Canvas*> RootCanvases();
    // The first root canvas (for converting script coordinates), or null.
    Canvas* mainCanvas();

    struct DrawItem {
        Graphic* graphic;
        float alpha;
        bool blocksRaycasts;
        std::optional<render::RectI> clip;  // window pixels
    };
    // The draw list as of the last rebuild (tests).
    const std::vector<DrawItem>& drawList() const { return items_; }
    void RebuildDrawList();

  private:
    struct PointerState {
        PointerEventData data;
        bool down = false;
    };

    void Collect(GameObject& o, float alpha, bool blocks, std::optional<render::RectI> clip,
                 struct CanvasBatchList& batches);
    void ArrangeTree(GameObject& o, const Rect& parentRect);
    // Raycast over the current list (rebuilt first when handlers may have changed the tree).
    Graphic* RaycastCached(Vec2 world);
    // The graphic that takes a touch at a point over the current list (grown targets included).
    Graphic* Pick(Vec2 world);
    void UpdateEnter(PointerEventData& data, GameObject* now);
    Vec2 ToWorld(Vec2 window) const { return {window.x, screen_.y - window.y}; }

    Engine& engine_;
    FontLibrary fonts_;
    Vec2 screen_{1280, 720};
    void RefreshScreenSize();
    bool laidOut_ = false;
    Vec2 laidOutScreen_{};
    size_t laidOutObjects_ = 0;
    Insets safeArea_;
    std::vector<DrawItem> items_;
    std::map<int, PointerState> pointers_;
    Handle<GameObject> selected_;
    bool attached_ = false;
    bool scanned_ = false;
    bool listDirty_ = true;
    bool groupsMet_ = false;  // the canvas being laid out holds an enabled layout group
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Graphic*> scratchGraphics_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ng::ui
