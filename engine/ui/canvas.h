#pragma once
// Canvas: the root of a tree of UI objects drawn over the world in window space, and the place a
// subtree can take its own drawing order.
//
// A root canvas (no canvas above it) covers the window: its rectangle is the window size divided
// by its scale factor, its pivot is the window's centre, and its transform scale is the scale
// factor, so one canvas unit is scaleFactor window pixels. A CanvasScaler on the same object picks
// the scale factor from a reference resolution.
//
// A nested canvas with overrideSorting draws its subtree (and takes touches for it) in its own
// place in the global order: canvases sort by sorting layer, then sortingOrder, then the order they
// were found in the tree. Without overrideSorting a nested canvas is part of its parent's order.
//
// Safe area: the window region not covered by notches or rounded corners, in window pixels. The
// UI system sets it on every root canvas; SafeAreaFitter fits a rectangle into it.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace ng::ui {

struct Insets {
    float left = 0, right = 0, top = 0, bottom = 0;  // window pixels
    constexpr bool operator==(const Insets&) const = default;
};

class Canvas final : public Component {
  public:
    bool overrideSorting = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // The nearest canvas above this one (null for a root).
    Canvas* parentCanvas() const;
    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    Canvas* rootCanvas();
    // Takes its own place in the drawing order (roots always do).
    bool sortsOnItsOwn() const { return overrideSorting || isRootCanvas(); }

    // Window size in pixels and the resulting layout; set by the UI system (or tests).
    void SetScreen(Vec2 windowPixels, float scaleFactor, Insets safeArea = {});
    Vec2 screenSize() const { return screen_; }
    float scaleFactor() const { return scale_; }
    Insets safeArea() const { return safe_; }
    // Root rectangle in canvas units (origin at the pivot = window centre).
    Rect rootRect() const;
    // Window pixel (y down, top-left origin) to world (y up) and back.
    Vec2 WindowToWorld(Vec2 window) const { return {window.x, screen_.y - window.y}; }
    Vec2 WorldToWindow(Vec2 world) const { return {world.x, screen_.y - world.y}; }

    // Set by the UI system's layout: the canvas's last pass met a layout group and changed
    // something, so it may not have settled (laid out again next frame; others only after a change).
    bool layoutEveryFrame = true;
    uint64_t laidOutEpoch = 0;

  protected:
    void OnDestroyRequested() override;

  private:
    Vec2 screen_{1280, 720};
    float scale_ = 1;
    Insets safe_;
};

// Chooses the root canvas's scale factor.
class CanvasScaler final : public Component {
  public:
    enum class ScreenMatchMode {
        MatchWidthOrHeight,  // blend of width and height matching by `match` (0 width, 1 height)
        Expand,              // the whole reference area stays visible (smaller scale wins)
        Shrink,              // the reference area fills the screen (larger scale wins)
    };
    Vec2 referenceResolution{1280, 720};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;

    float ScaleFor(Vec2 windowPixels) const;
};

// Keeps its rectangle inside the root canvas's safe area (anchors follow the area every frame).
class SafeAreaFitter : public Component {
  public:
    void OnLateUpdate() override { Apply(); }
    void Apply();
};

}  // namespace ng::ui
