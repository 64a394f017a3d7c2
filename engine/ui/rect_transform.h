#pragma once
// RectTransform: the rectangle of a UI object inside its parent's rectangle.
//
// Units are canvas units (reference pixels), y up. The object's own ng::Transform carries the
// result: its local position is the pivot's place in the parent (kept up to date by every setter
// and by the UI system each frame), so world positions, rotation and scale come from the usual
// transform chain. World space of a screen-overlay canvas is window pixels, origin bottom-left.
//
//   anchorMin/anchorMax  corners of the anchor box, as fractions of the parent's rectangle
//   pivot                the point (fraction of the own rectangle) placed at anchoredPosition
//   anchoredPosition     pivot relative to the anchor box's pivot point
//   sizeDelta            own size minus the anchor box's size
//   offsetMin/offsetMax  lower-left / upper-right corner relative to the anchor box's corners
//
// Tween anchoredPosition and sizeDelta (ng::tween::To with these accessors), not the transform's
// local position: the UI system rewrites that from the anchors every frame. Owned by its object.
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ng::ui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // lower-left corner and size
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

class RectTransform final : public Component {
  public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 offsetMin() const {
        return anchoredPosition_ - Vec2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
    }
    Vec2 offsetMax() const {
        return anchoredPosition_ + Vec2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
    }

    void SetAnchorMin(Vec2 v) {
        const Params before = params();
        anchorMin_ = v;
        Changed(before);
    }
    void SetAnchorMax(Vec2 v) {
        const Params before = params();
        anchorMax_ = v;
        Changed(before);
    }
    void SetAnchors(Vec2 min, Vec2 max) {
        const Params before = params();
        anchorMin_ = min;
        anchorMax_ = max;
        Changed(before);
    }
    // Changes the pivot without moving the rectangle (adjusts anchoredPosition).
    void SetPivotKeepPlace(Vec2 pivot);
    // Changes the pivot and leaves anchoredPosition as it is (the rectangle moves).
    void SetPivot(Vec2 v) {
        const Params before = params();
        pivot_ = v;
        Changed(before);
    }
    void SetAnchoredPosition(Vec2 v) {
        const Params before = params();
        anchoredPosition_ = v;
        Changed(before);
    }
    void SetSizeDelta(Vec2 v) {
        const Params before = params();
        sizeDelta_ = v;
        Changed(before);
    }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Size along the axes whatever the anchors (sizeDelta adjusted).
    void SetSize(Vec2 size);
    // Full-parent stretch with zero offsets.
    void Stretch();
    // Anchors and pivot at one point of the parent, with a fixed size and position.
    void Place(Vec2 anchor, Vec2 pivot, Vec2 anchoredPosition, Vec2 size);

    // The parent's rectangle this one is laid out in (the canvas's for a root). Empty without one.
    Rect ParentRect() const;
    // Own rectangle in local units, relative to the pivot (x, y = -pivot * size).
    Rect rect() const;
    Vec2 size() const { return rect().size(); }

    // World corners, counter-clockwise from lower-left.
    void GetWorldCorners(Vec3 out[4]) const;
    Vec2 WorldCenter() const;
    // World point (window pixels, y up) to a point in this rectangle's local space (relative to
    // the pivot). False when the rectangle is degenerate (zero scale: no plane to hit).
    bool WorldToLocal(Vec2 world, Vec2& local) const;
    bool ContainsWorldPoint(Vec2 world) const;

    // Recomputes the transform's local position from the anchors (keeps z).
    void Refresh();
    // The same with the parent's rectangle already known (the UI system's top-down pass); returns
    // this rectangle.
    Rect RefreshIn(const Rect& parent);
    Rect RectIn(const Rect& parent) const;

    RectTransform* parentRect() const;

    // UI parts on the same object tell their rectangle about themselves when created, so the UI
    // system's passes need no component search.
    enum class Part { Canvas, CanvasGroup, RectMask, Graphic, LayoutGroup };
    void AddPart(Part kind, Component* part);
    template <class T>
    void ForEachPart(Part kind, T&& fn) const {
        for (const auto& [k, h] : parts_)
            if (k == kind)
                if (Component* c = h.Get(); c && !c->IsDestroyRequested()) fn(c);
    }
    Component* FirstPart(Part kind) const;

    void OnCreate() override;
    void OnDestroyRequested() override;

  private:
    struct Params {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    Params params() const { return {anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_}; }
    // Tells layouts about a real change (bit for bit) and refreshes the position.
    void Changed(const Params& before);
    class Canvas* OwnRootCanvas() const;
    Rect ComputeRect() const;
    mutable Rect rectCache_;
    mutable uint64_t rectEpoch_ = 0;
    std::vector<std::pair<Part, Handle<Component>>> parts_;
    mutable GameObject* cachedParentObject_ = nullptr;
    mutable Handle<Component> cachedParentRect_;
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
};

// The RectTransform of an object, added if it has none.
RectTransform& EnsureRect(GameObject& object);

}  // namespace ng::ui
