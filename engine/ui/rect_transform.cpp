/*
 * Computes rectangles from anchors, pivot and offsets relative to the parent, and writes the
 * resulting position into the transform. Setters snapshot the parameters, change them and end in
 * Changed, which advances the global layout epoch if anything differs and then refreshes the
 * position. Rectangles are cached against that epoch, so one change anywhere makes them all
 * recompute on their next use. A root canvas ends the climb through the parents: its rectangle
 * comes from the canvas, not from anchors.
 */
#include "engine/ui/rect_transform.h"

#include <cstring>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace ng::ui {

RectTransform& EnsureRect(GameObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return *object.AddComponent<RectTransform>();
}

void RectTransform::OnCreate() {
    transform().SetLaidOut(true);
    Transform::BumpLayoutEpoch();
}

void RectTransform::OnDestroyRequested() {
    Transform::BumpLayoutEpoch();
}

void RectTransform::Changed(const Params& before) {
    const Params now = params();
    // Setting equal values leaves the epoch, and so the cached rectangles, alone. The bump has to
    // come before Refresh, which reads rectangles through that cache.
    if (std::memcmp(&before, &now, sizeof(Params)) != 0) Transform::BumpLayoutEpoch();
    Refresh();
}

void RectTransform::AddPart(Part kind, Component* part) {
    Transform::BumpLayoutEpoch();
    // Adding a component that is already listed does not list it twice.
    for (auto& [k, h] : parts_)
        if (h.Get() == part) return;
    // Handles whose component is gone are dropped here, so the list does not grow as parts come
    // and go.
    std::erase_if(parts_, [](const auto& e) { return !e.second.Get(); });
    parts_.emplace_back(kind, Handle<Component>(part));
}

Component* RectTransform::FirstPart(Part kind) const {
    // A component waiting to be destroyed still resolves through its handle, so it is skipped
    // explicitly.
    for (const auto& [k, h] : parts_)
        if (k == kind)
            if (Component* c = h.Get(); c && !c->IsDestroyRequested()) return c;
    return nullptr;
}

Canvas* RectTransform::OwnRootCanvas() const {
    // The cast is valid only if AddPart is given nothing but a Canvas under Part::Canvas.
    auto* c = static_cast<Canvas*>(FirstPart(Part::Canvas));
    return c && c->isRootCanvas() ? c : nullptr;
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    if (!p) return nullptr;
    // The cache counts only for the same parent object and a rectangle that is still alive, so
    // moving to another parent or losing its rectangle forces a new lookup.
    if (p == cachedParentObject_)
        if (auto* r = static_cast<RectTransform*>(cachedParentRect_.Get()); r && !r->IsDestroyRequested())
            return r;
    RectTransform* r = p->GetComponent<RectTransform>();
    // A missing rectangle is not cached, so one added to the parent later is found.
    cachedParentObject_ = r ? p : nullptr;
    cachedParentRect_ = Handle<Component>(r);
    return r;
}

Rect RectTransform::ParentRect() const {
    if (RectTransform* p = parentRect()) return p->rect();
    return {};
}

Rect RectTransform::rect() const {
    // Kept until anything a rectangle hangs on changes (see Transform::LayoutEpoch).
    const uint64_t epoch = Transform::LayoutEpoch();
    if (rectEpoch_ != epoch) {
        // Asks the parent for its rectangle, which uses its own cache in turn, so a shared
        // ancestor is computed once per epoch.
        rectCache_ = ComputeRect();
        rectEpoch_ = epoch;
    }
    return rectCache_;
}

Rect RectTransform::ComputeRect() const {
    if (Canvas* canvas = OwnRootCanvas()) return canvas->rootRect();
    return RectIn(ParentRect());
}

// The result is relative to the object's own pivot, which is its local origin. In a 400 wide
// parent, anchors 0 to 1 with a sizeDelta of -20 give a width of 380, and a centred pivot puts x
// at -190.
Rect RectTransform::RectIn(const Rect& p) const {
    const Vec2 size{p.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                    p.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Refresh() {
    // A root canvas is centred on the screen and scaled by its factor; its own anchors play no
    // part.
    if (Canvas* canvas = OwnRootCanvas()) {
        const Vec2 s = canvas->screenSize();
        const float k = canvas->scaleFactor();
        transform().SetLocalPosition({s.x * 0.5f, s.y * 0.5f, 0});
        transform().SetLocalScale({k, k, 1});
        return;
    }
    RefreshIn(ParentRect());
}

Rect RectTransform::RefreshIn(const Rect& p) {
    const Vec2 aMin{p.x + p.width * anchorMin_.x, p.y + p.height * anchorMin_.y};
    const Vec2 aMax{p.x + p.width * anchorMax_.x, p.y + p.height * anchorMax_.y};
    // The pivot also picks the reference point inside the anchor box. In a 400 wide parent with a
    // centred pivot, both anchors at 1 give x = 200, and an anchoredPosition of -10 puts the
    // object at 190.
    const Vec2 ref{aMin.x + (aMax.x - aMin.x) * pivot_.x, aMin.y + (aMax.y - aMin.y) * pivot_.y};
    const Vec3 old = transform().localPosition();
    transform().SetLocalPosition({ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, old.z});
    return RectIn(p);
}

void RectTransform::SetPivotKeepPlace(Vec2 pivot) {
    // The pivot point moves by dp * size and the anchor box's reference point by dp * box size;
    // their difference is dp * sizeDelta.
    const Params before = params();
    // Taken before pivot_ is overwritten. Moving the pivot from 0 to 0.5 with a sizeDelta of 100
    // adds 50 to anchoredPosition.
    const Vec2 dp = pivot - pivot_;
    pivot_ = pivot;
    anchoredPosition_ += Vec2{dp.x * sizeDelta_.x, dp.y * sizeDelta_.y};
    Changed(before);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    const Params before = params();
    const Vec2 off = v - offsetMin();
    sizeDelta_ -= off;
    // Keeps the opposite corner still. With a centred pivot and off = 10, the size drops by 10 and
    // the position rises by 5: the left edge moves by 10, the right edge by 0.
    anchoredPosition_ += Vec2{off.x * (1 - pivot_.x), off.y * (1 - pivot_.y)};
    Changed(before);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Params before = params();
    const Vec2 off = v - offsetMax();
    sizeDelta_ += off;
    // The mirror case: the size grows by off and the pivot's share of it moves the position, so
    // the lower-left corner stays put.
    anchoredPosition_ += Vec2{off.x * pivot_.x, off.y * pivot_.y};
    Changed(before);
}

void RectTransform::SetSize(Vec2 size) {
    const Params before = params();
    const Rect p = ParentRect();
    // sizeDelta is what the size adds to the anchor box: a width of 300 stretched across a 400
    // wide parent is stored as -100.
    sizeDelta_ = {size.x - p.width * (anchorMax_.x - anchorMin_.x),
                  size.y - p.height * (anchorMax_.y - anchorMin_.y)};
    Changed(before);
}

void RectTransform::Stretch() {
    const Params before = params();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    pivot_ = {0.5f, 0.5f};
    anchoredPosition_ = {};
    sizeDelta_ = {};
    Changed(before);
}

void RectTransform::Place(Vec2 anchor, Vec2 pivot, Vec2 anchoredPosition, Vec2 size) {
    const Params before = params();
    // With both anchors on one point the anchor box has no size, so sizeDelta is the size itself,
    // whatever the parent measures.
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivot;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = size;
    Changed(before);
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    const Rect r = rect();
    // Corners run lower-left, lower-right, upper-right, upper-left.
    out[0] = transform().TransformPoint({r.x, r.y, 0});
    out[1] = transform().TransformPoint({r.x + r.width, r.y, 0});
    out[2] = transform().TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = transform().TransformPoint({r.x, r.y + r.height, 0});
}

Vec2 RectTransform::WorldCenter() const {
    return transform().TransformPoint(Vec3(rect().center(), 0)).xy();
}

bool RectTransform::WorldToLocal(Vec2 world, Vec2& local) const {
    const Affine2 m = transform().LocalToWorld();
    const float det = m.a * m.d - m.b * m.c;
    // A transform scaled to nothing on an axis has no inverse. local is then left unset, so
    // callers must check the result before using it.
    if (std::fabs(det) < 1e-9f) return false;
    local = m.Inverse().Apply(world);
    return true;
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    Vec2 local;
    return WorldToLocal(world, local) && rect().Contains(local);
}

}  // namespace ng::ui
