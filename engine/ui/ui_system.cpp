/*
 * Flattens the canvas trees into one sorted list of draw items, painted from first to last and
 * searched backwards for the graphic under a pointer. Layout has to come first, because clip
 * rectangles and hit tests read the corners it leaves: OnInput lays out if needed and then routes
 * the events, OnLateUpdate lays out again for the draw. Pointer handlers may change the tree, so
 * after calling one the code sets listDirty_, and the next RaycastCached rebuilds the list. World
 * points have y up and window points y down; screen_.y converts between them, so both sides must
 * use the same size.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/render/render_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

namespace ng::ui {

namespace {

// A function-local static, so the list exists whenever it is first asked for; it is shared by the
// whole process, not kept per UISystem.
std::vector<std::string>& SortingLayers() {
    static std::vector<std::string> layers{"Default", "UI", "Popup", "Top"};
    return layers;
}

// The first enabled component of interface I on the object.
template <class I>
I* HandlerOn(GameObject* o) {
    // Null is a valid argument: a raycast that hit nothing passes through as "no handler".
    if (!o || !o->activeInHierarchy() || o->IsDestroyRequested()) return nullptr;
    for (auto& c : o->components()) {
        if (c->IsDestroyRequested() || !c->enabled()) continue;
        // A cross cast on the run-time type: a widget receives an event just by deriving from I,
        // with no registration.
        if (auto* i = dynamic_cast<I*>(c.get())) return i;
    }
    return nullptr;
}

// The nearest object from `start` upwards with a handler of interface I.
template <class I>
GameObject* FindHandler(GameObject* start) {
    // This is how events bubble: a label inside a button has no handler of its own, so the button
    // above it is found.
    for (GameObject* o = start; o; o = o->parent())
        if (HandlerOn<I>(o)) return o;
    return nullptr;
}

// No clip yet means b alone counts. {0,0,100,100} with {80,50,60,20} gives {80,50,20,20}.
// Rectangles that don't meet give a width or height of 0, which holds no point; that is not the
// same as nullopt, which clips nothing.
std::optional<render::RectI> Intersect(std::optional<render::RectI> a, render::RectI b) {
    if (!a) return b;
    const int x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const int x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
    return render::RectI{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool InClip(const std::optional<render::RectI>& clip, Vec2 window) {
    if (!clip) return true;
    // Left and top edges are inside, right and bottom are not, so two rectangles side by side
    // never both claim a point.
    return window.x >= static_cast<float>(clip->x) && window.y >= static_cast<float>(clip->y) &&
           window.x < static_cast<float>(clip->x + clip->w) &&
           window.y < static_cast<float>(clip->y + clip->h);
}

// A widget the player works (not a picture or a blocker) may take touches beyond its rectangle.
bool GrowsTouchTarget(const Graphic* g) {
    auto* s = g->gameObject().GetComponent<Selectable>();
    return s && s->enabled();
}

// Whether the point is in the square of at least minPx around a smaller graphic's rectangle.
bool InGrownTarget(const Graphic* g, Vec2 world, float minPx) {
    Vec3 c[4];
    g->rectTransform().GetWorldCorners(c);
    // The bounds of the four corners, so a rotated graphic is measured by its upright box.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Large enough on both axes means no margin at all. Otherwise each axis grows only by what it
    // lacks: with minPx 48, a 30 by 60 widget gets gx = 9 and gy = 0, a target of 48 by 60.
    if (x1 - x0 >= minPx && y1 - y0 >= minPx) return false;
    const float gx = std::max(0.0f, (minPx - (x1 - x0)) * 0.5f),
                gy = std::max(0.0f, (minPx - (y1 - y0)) * 0.5f);
    return world.x >= x0 - gx && world.x <= x1 + gx && world.y >= y0 - gy && world.y <= y1 + gy;
}

}  // namespace

// One batch per canvas that sorts on its own, filled while Collect walks the tree. The stack holds
// indexes, not pointers, because batches may reallocate when a nested canvas adds one.
struct CanvasBatchList {
    struct Batch {
        int layer;
        int order;
        // Position in discovery order, which settles ties between equal layers and orders.
        int found;
        std::vector<UISystem::DrawItem> items;
    };
    std::vector<Batch> batches;
    std::vector<size_t> stack;  // batch being filled
};

UISystem::UISystem(Engine& engine) : engine_(engine) {}
// The render system may be gone already (systems die in any order): the pass checks our flag.
UISystem::~UISystem() {
    *alive_ = false;
}

// Only the first call counts; later ones are ignored, even with another render system.
void UISystem::AttachTo(render::RenderSystem& rs) {
    if (attached_) return;
    attached_ = true;
    std::weak_ptr<bool> alive = alive_;
    render::RenderSystem* r = &rs;
    // The pass holds only a weak reference to the flag. Once this system is gone the lock fails or
    // the flag reads false, and `this` is not touched.
    rs.AddOverlayPass(kOverlayOrder, [this, alive, r](render::Graphics& g) {
        if (auto a = alive.lock(); a && *a) Draw(g, r->textures());
    });
}

// The result is the sort key itself. In the built-in list "UI" gives 1 and "Top" gives 3; an
// unknown name gives 0, the lowest layer.
int UISystem::SortingLayerIndex(const std::string& name) {
    auto& layers = SortingLayers();
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? 0 : static_cast<int>(it - layers.begin());
}

// An empty list is ignored, so index 0 keeps naming a real layer. Names are looked up at each
// rebuild of the draw list, so a new order shows from the next one.
void UISystem::DefineSortingLayers(std::vector<std::string> names) {
    if (!names.empty()) SortingLayers() = std::move(names);
}

// The same canvas can arrive from its own call and from the scan in RootCanvases; a second entry
// would have its graphics drawn twice. The order kept here decides mainCanvas and breaks sorting
// ties between roots.
void UISystem::RegisterCanvas(Canvas* canvas) {
    for (auto& h : canvases_)
        if (h.Get() == canvas) return;
    canvases_.push_back(Handle<Canvas>(canvas));
}

std::vector<Canvas*> UISystem::RootCanvases() {
    if (!scanned_) {
        scanned_ = true;  // canvases made before this system existed
        for (Canvas* c : engine_.FindObjectsOfType<Canvas>(true)) RegisterCanvas(c);
    }
    // Only dead canvases leave the list. Disabled or inactive ones are just left out of the
    // result, so they get their old place back when they return.
    std::erase_if(canvases_, [](const Handle<Canvas>& h) { return !h.Get() || h->IsDestroyRequested(); });
    std::vector<Canvas*> out;
    for (auto& h : canvases_) {
        Canvas* c = h.Get();
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    }
    return out;
}

// First in registration order, which need not be the canvas drawn first or on top.
Canvas* UISystem::mainCanvas() {
    auto roots = RootCanvases();
    return roots.empty() ? nullptr : roots.front();
}

void UISystem::SetSelected(GameObject* object) {
    GameObject* old = selected_.Get();
    if (old == object) return;
    // Stored before the old field is told, so code run by the deactivation already sees the new
    // selection.
    selected_ = Handle<GameObject>(object);
    if (old)
        if (auto* f = old->GetComponent<InputField>(); f && f->isFocused()) f->DeactivateInputField();
}

// --- layout ------------------------------------------------------------------------------------

void UISystem::ArrangeTree(GameObject& o, const Rect& parentRect) {
    // The whole subtree is skipped, so its rectangles stay as they were until it is active again.
    if (!o.activeInHierarchy()) return;
    RectTransform* rt = o.GetComponent<RectTransform>();
    if (rt)
        rt->ForEachPart(RectTransform::Part::LayoutGroup, [this](Component* c) {
            if (c->enabled()) {
                static_cast<LayoutGroup*>(c)->Arrange();
                groupsMet_ = true;
            }
        });
    // An object without a RectTransform hands its parent's rectangle straight to its children, so
    // plain grouping objects don't disturb the anchors below them.
    Rect own = parentRect;
    if (rt) own = rt->RefreshIn(parentRect);
    for (GameObject* c : o.children()) ArrangeTree(*c, own);
}

void UISystem::RefreshScreenSize() {
    // The window (in points) or the headless surface decides the size; touches are measured
    // against the same size, so the input system is told too.
    auto* input = engine_.GetSystem<InputSystem>();
    auto* rs = engine_.GetSystem<render::RenderSystem>();
    if (rs && rs->ok()) {
        int w = rs->graphics().width(), h = rs->graphics().height();
        if (SDL_Window* win = rs->window()) SDL_GetWindowSize(win, &w, &h);
        // A zero size is not taken over; the last usable one stays.
        if (w > 0 && h > 0) {
            screen_ = {static_cast<float>(w), static_cast<float>(h)};
            if (input) input->SetWindowSize(w, h);
        }
    } else if (input) {
        // Used when there is no working renderer. With no input system either, the size from
        // SetScreenSize stands.
        screen_ = {static_cast<float>(input->windowWidth()), static_cast<float>(input->windowHeight())};
    }
}

void UISystem::Layout() {
    RefreshScreenSize();
    const std::vector<Canvas*> roots = RootCanvases();
    for (Canvas* c : roots) {
        auto* scaler = c->gameObject().GetComponent<CanvasScaler>();
        c->SetScreen(screen_, scaler ? scaler->ScaleFor(screen_) : 1.0f, safeArea_);
    }
    // A canvas laid out since the last change of anything a layout reads stands as a new pass
    // would leave it. A layout group arranges its children before they are refreshed in the same
    // pass, so a pass in which a group met changes may not have settled: that canvas is laid out
    // again next frame, until a pass changes nothing.
    LayoutGroup::NoteSettingChanges();
    const uint64_t epoch = ng::Transform::LayoutEpoch();
    for (Canvas* c : roots) {
        // The epoch is shared by all transforms, so a change in one canvas sends the others
        // through a pass too.
        if (!c->layoutEveryFrame && c->laidOutEpoch == epoch) continue;
        groupsMet_ = false;
        const uint64_t before = ng::Transform::LayoutEpoch();
        // The root's rectangle comes from the canvas, not from a parent, so only its own groups
        // run here and ArrangeTree starts at its children.
        const Rect root = c->rootRect();
        if (auto* rt = c->gameObject().GetComponent<RectTransform>())
            rt->ForEachPart(RectTransform::Part::LayoutGroup, [this](Component* g) {
                if (g->enabled()) {
                    static_cast<LayoutGroup*>(g)->Arrange();
                    groupsMet_ = true;
                }
            });
        for (GameObject* child : c->gameObject().children()) ArrangeTree(*child, root);
        // Both conditions are needed: without groups one pass settles the canvas, however much it
        // wrote. With a group, frame 1 writes and sets the flag, frame 2 runs again, and if that
        // writes nothing the flag drops and later frames skip the canvas.
        c->layoutEveryFrame = groupsMet_ && ng::Transform::LayoutEpoch() != before;
    }
    // What the passes wrote is laid out: only later changes call for another pass.
    const uint64_t after = ng::Transform::LayoutEpoch();
    // Skipped canvases are stamped too; otherwise what another canvas wrote in this pass would
    // look like a change to them next frame.
    for (Canvas* c : roots) c->laidOutEpoch = after;
    // The list stores clip rectangles worked out from the old corners.
    listDirty_ = true;
    laidOut_ = true;
    laidOutScreen_ = screen_;
    laidOutObjects_ = engine_.objects().size();
}

void UISystem::EnsureLaidOut() {
    // The late phase laid everything out for the last frame's draw; touches only need a new layout
    // when the window changed size or objects came or went since (a scene load, a new screen).
    const Vec2 before = screen_;
    RefreshScreenSize();
    // SetScreenSize and SetSafeArea clear laidOut_, so either one forces a layout here. The
    // laidOutScreen_ test catches a size that was refreshed earlier without a layout following it.
    if (!laidOut_ || screen_ != before || screen_ != laidOutScreen_ ||
        engine_.objects().size() != laidOutObjects_)
        Layout();
}

void UISystem::OnInput(Engine& engine) {
    // Tried each frame until a working renderer turns up, so the two systems may be created in
    // either order.
    if (!attached_)
        if (auto* rs = engine.GetSystem<render::RenderSystem>(); rs && rs->ok()) AttachTo(*rs);
    // Must come before the events, or touches would be tested against rectangles from before a
    // resize or scene load.
    EnsureLaidOut();
    if (auto* input = engine.GetSystem<InputSystem>()) {
        for (const PointerEvent& e : input->pointerEvents()) HandlePointer(e);
    }
    // Pointers whose objects went away keep no stale handles alive.
    if (GameObject* s = selected_.Get(); s && !s->activeInHierarchy()) SetSelected(nullptr);
}

void UISystem::OnLateUpdate(Engine&) {
    Layout();
}

// --- draw list ---------------------------------------------------------------------------------

void UISystem::Collect(GameObject& o, float alpha, bool blocks, std::optional<render::RectI> clip,
                       CanvasBatchList& list) {
    if (!o.activeInHierarchy() || o.IsDestroyRequested()) return;
    // The parts registered on the object's rectangle; an object without one draws nothing itself.
    RectTransform* rt = o.GetComponent<RectTransform>();
    // The static casts rely on each part kind being registered only by its own class.
    Canvas* canvas = rt ? static_cast<Canvas*>(rt->FirstPart(RectTransform::Part::Canvas)) : nullptr;
    auto* group = rt ? static_cast<CanvasGroup*>(rt->FirstPart(RectTransform::Part::CanvasGroup)) : nullptr;
    auto* mask = rt ? static_cast<RectMask*>(rt->FirstPart(RectTransform::Part::RectMask)) : nullptr;
    // scratchGraphics_ serves as a stack shared by the recursion: this object's graphics start
    // here and are cut off again before the children are visited, which spares a vector per
    // object.
    const size_t firstGraphic = scratchGraphics_.size();
    if (rt)
        rt->ForEachPart(RectTransform::Part::Graphic, [&](Component* c) {
            if (c->enabled()) scratchGraphics_.push_back(static_cast<Graphic*>(c));
        });
    bool pushed = false;
    // The stack is empty when a root canvas arrives, so the root has to open a batch here; the
    // push of items below calls stack.back().
    if (canvas && canvas->enabled() && canvas->sortsOnItsOwn()) {
        list.batches.push_back({SortingLayerIndex(canvas->sortingLayerName),
                                canvas->sortingOrder,
                                static_cast<int>(list.batches.size()),
                                {}});
        list.stack.push_back(list.batches.size() - 1);
        pushed = true;
    }
    // Applied before the object's own graphics are added, so a group affects them as well. Alpha
    // 0.5 under a parent's 0.5 gives 0.25, or 0.5 with ignoreParentGroups. A false blocksRaycasts
    // holds for the subtree until a group that ignores its parents.
    if (group && group->enabled()) {
        alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
        blocks = group->ignoreParentGroups ? group->blocksRaycasts : blocks && group->blocksRaycasts;
    }
    for (size_t i = firstGraphic; i < scratchGraphics_.size(); ++i)
        list.batches[list.stack.back()].items.push_back({scratchGraphics_[i], alpha, blocks, clip});
    scratchGraphics_.resize(firstGraphic);
    // Comes after the object's own graphics were added, so a mask clips its descendants but not
    // itself.
    if (mask && mask->enabled() && rt) {
        Vec3 c[4];
        rt->GetWorldCorners(c);
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (auto& p : c) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        // The upper edge in world space becomes the top row in the window: on a 720 high screen, y
        // from 600 to 700 gives y = 20 and a height of 100.
        const render::RectI r{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(screen_.y - y1)),
                              static_cast<int>(std::ceil(x1 - x0)), static_cast<int>(std::ceil(y1 - y0))};
        // Nested masks can only shrink the area.
        clip = Intersect(clip, r);
    }
    for (GameObject* child : o.children()) Collect(*child, alpha, blocks, clip, list);
    // Later siblings go back into the batch of the canvas around them.
    if (pushed) list.stack.pop_back();
}

// Items hold plain Graphic pointers, so the list is good only until the tree changes. Draw,
// Raycast and RaycastAll therefore rebuild without asking listDirty_; only pointer routing reuses
// a list.
void UISystem::RebuildDrawList() {
    items_.clear();
    CanvasBatchList list;
    for (Canvas* c : RootCanvases()) {
        // Root canvases may sit under plain objects; their groups still count.
        const GroupState above =
            c->gameObject().parent() ? GroupStateOf(*c->gameObject().parent()) : GroupState{};
        Collect(c->gameObject(), above.alpha, above.blocksRaycasts, std::nullopt, list);
    }
    std::stable_sort(list.batches.begin(), list.batches.end(), [](const auto& a, const auto& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.found < b.found;
    });
    // Batches are copied whole, so a nested canvas with its own order never mixes with its
    // parent's graphics.
    for (auto& b : list.batches) items_.insert(items_.end(), b.items.begin(), b.items.end());
    listDirty_ = false;
}

// Lets several pointer events in a row share one list as long as no handler has run between them.
Graphic* UISystem::RaycastCached(Vec2 world) {
    if (listDirty_) RebuildDrawList();
    return Pick(world);
}

Graphic* UISystem::Pick(Vec2 world) {
    // Clips are stored with y down, while graphics are tested in world space.
    const Vec2 window{world.x, screen_.y - world.y};
    const float minPx = minTouchTargetPx();
    Graphic* grown = nullptr;  // the top-most small widget whose grown square holds the point
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        Graphic* g = it->graphic;
        // Such graphics are transparent to touches: the search goes on to what lies below.
        if (!g->raycastTarget || !it->blocksRaycasts) continue;
        if (!InClip(it->clip, window)) continue;
        if (g->Raycast(world)) {
            // A widget under the finger beats a neighbour's margin; a picture or blocker does not.
            if (!grown || GrowsTouchTarget(g)) return g;
            // Example: the point lies in a small button's margin and directly on the panel behind
            // it, so the button takes it. Had the direct hit been another enabled widget, that one
            // would have won. Either way the search stops, and nothing below the direct hit is
            // reached.
            return grown;
        }
        // The list runs from the top down, so the first margin found is the top-most. The clip
        // test above holds for margins too, so a widget scrolled out of its mask can't be touched
        // there.
        if (!grown && minPx > 0 && GrowsTouchTarget(g) && InGrownTarget(g, world, minPx)) grown = g;
    }
    return grown;
}

// --- raycasts ----------------------------------------------------------------------------------

std::vector<Graphic*> UISystem::RaycastAll(Vec2 world) {
    // Grown margins are not considered here, so the result can be empty where Raycast still
    // returns a small widget.
    RebuildDrawList();
    std::vector<Graphic*> out;
    const Vec2 window{world.x, screen_.y - world.y};
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->blocksRaycasts) continue;
        if (!InClip(it->clip, window)) continue;
        if (it->graphic->Raycast(world)) out.push_back(it->graphic);
    }
    return out;
}

Graphic* UISystem::Raycast(Vec2 world) {
    RebuildDrawList();
    return Pick(world);
}

// Uses the same Raycast as a real touch, so masks, blockers on top and grown margins count. False
// without a RectTransform, as there is no centre to test.
bool UISystem::IsReachable(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    auto* rt = object.GetComponent<RectTransform>();
    if (!rt) return false;
    Graphic* hit = Raycast(rt->WorldCenter());
    if (!hit) return false;
    for (const GameObject* o = &hit->gameObject(); o; o = o->parent())
        if (o == &object) return true;
    return false;
}

// --- pointer routing ---------------------------------------------------------------------------

void UISystem::UpdateEnter(PointerEventData& data, GameObject* now) {
    GameObject* was = data.pointerEnter.Get();
    if (was == now) return;
    // Handlers are compared, not graphics: moving from a button's icon to its label finds the same
    // button twice and sends nothing, while pointerEnter still follows the graphic.
    GameObject* exitObj = FindHandler<IPointerExitHandler>(was);
    GameObject* enterObj = FindHandler<IPointerEnterHandler>(now);
    data.pointerEnter = Handle<GameObject>(now);
    if (exitObj && exitObj != enterObj)
        if (auto* h = HandlerOn<IPointerExitHandler>(exitObj)) {
            h->OnPointerExit(data);
            listDirty_ = true;
        }
    // Exit goes out before enter, and the handler is looked up afresh because OnPointerExit may
    // have disabled it.
    if (enterObj && exitObj != enterObj)
        if (auto* h = HandlerOn<IPointerEnterHandler>(enterObj)) {
            h->OnPointerEnter(data);
            listDirty_ = true;
        }
}

void UISystem::HandlePointer(const PointerEvent& e) {
    const Vec2 world = ToWorld(e.position);
    // Creates the state at a pointer's first event. A finger's entry is erased when it lifts; the
    // mouse keeps its own, so hovering works between presses.
    PointerState& st = pointers_[e.id];
    PointerEventData& d = st.data;
    d.pointerId = e.id;
    // Has to be taken before position is overwritten.
    d.delta = st.down || e.phase == PointerPhase::Move ? world - d.position : Vec2{};
    d.position = world;

    if (e.phase == PointerPhase::Down) {
        // Nothing from an earlier press may leak into this one, such as a drag flag or an old
        // target.
        d = PointerEventData{};
        d.pointerId = e.id;
        d.position = d.pressPosition = world;
        st.down = true;
        Graphic* hit = RaycastCached(world);
        GameObject* hitObj = hit ? &hit->gameObject() : nullptr;
        d.rawPointerPress = Handle<GameObject>(hitObj);
        UpdateEnter(d, hitObj);
        if (GameObject* sel = selected_.Get()) {
            bool inside = false;
            // A press on the selected object or on something inside it keeps the selection; a
            // press elsewhere, or on nothing, clears it.
            for (GameObject* o = hitObj; o; o = o->parent()) inside = inside || o == sel;
            if (!inside) SetSelected(nullptr);
        }
        GameObject* press = FindHandler<IPointerDownHandler>(hitObj);
        d.eligibleForClick = true;
        // Found separately from the press target, so a button inside a scrolling area can hold the
        // press while the area waits for a drag.
        d.pointerDrag = Handle<GameObject>(FindHandler<IDragHandler>(hitObj));
        if (press) {
            d.pointerPress = Handle<GameObject>(press);
            if (auto* h = HandlerOn<IPointerDownHandler>(press)) {
                h->OnPointerDown(d);
                listDirty_ = true;
            }
        } else {
            // Without a down handler the click target is remembered instead, so objects that only
            // handle clicks still get them.
            d.pointerPress = Handle<GameObject>(FindHandler<IPointerClickHandler>(hitObj));
        }
        return;
    }

    if (e.phase == PointerPhase::Move) {
        // Without a press only the mouse has something to report; other pointers are ignored.
        if (!st.down) {
            if (e.id == InputSystem::kMouseId) {  // hovering mouse
                Graphic* hit = RaycastCached(world);
                UpdateEnter(d, hit ? &hit->gameObject() : nullptr);
            }
            return;
        }
        Graphic* hit = RaycastCached(world);
        UpdateEnter(d, hit ? &hit->gameObject() : nullptr);
        GameObject* drag = d.pointerDrag.Get();
        // Measured from where the press began, not from the last event, so slow movement adds up.
        // With the default of 10, an offset of (6, 8) is just enough.
        if (drag && !d.dragging && Vec2::Distance(world, d.pressPosition) >= dragThreshold) {
            d.dragging = true;
            if (auto* h = HandlerOn<IBeginDragHandler>(drag)) {
                h->OnBeginDrag(d);
                listDirty_ = true;
            }
            // The drag takes the press away from a button it started on.
            GameObject* press = d.pointerPress.Get();
            // The button gets its up event so that it doesn't stay pressed, and then loses the
            // click. A widget that handles both press and drag keeps its press.
            if (press && press != drag) {
                if (auto* h = HandlerOn<IPointerUpHandler>(press)) {
                    h->OnPointerUp(d);
                    listDirty_ = true;
                }
                d.eligibleForClick = false;
                d.pointerPress.Reset();
            }
        }
        // Also runs for the event that began the drag, so OnBeginDrag is followed at once by a
        // first OnDrag.
        if (d.dragging)
            if (GameObject* dg = d.pointerDrag.Get())
                if (auto* h = HandlerOn<IDragHandler>(dg)) {
                    h->OnDrag(d);
                    listDirty_ = true;
                }
        return;
    }

    // Up or Cancel.
    if (!st.down) return;
    // From here on a repeated Up or Cancel for this pointer does nothing.
    st.down = false;
    GameObject* press = d.pointerPress.Get();
    if (press)
        if (auto* h = HandlerOn<IPointerUpHandler>(press)) {
            h->OnPointerUp(d);
            listDirty_ = true;
        }
    // Looked up after OnPointerUp, which may have changed what lies under the pointer.
    Graphic* hit = RaycastCached(world);
    GameObject* hitObj = hit ? &hit->gameObject() : nullptr;
    GameObject* clickObj = FindHandler<IPointerClickHandler>(hitObj);
    // A click needs the release to find the same object as the press; sliding off a button and
    // letting go does nothing, and Cancel never clicks. The handle is read again because
    // OnPointerUp may have destroyed the object.
    if (e.phase == PointerPhase::Up && press && d.eligibleForClick && clickObj == press &&
        d.pointerPress.Get())
        if (auto* h = HandlerOn<IPointerClickHandler>(clickObj)) {
            h->OnPointerClick(d);
            listDirty_ = true;
        }
    // Sent on Cancel as well, so a drag that has begun is also closed.
    if (d.dragging)
        if (GameObject* dg = d.pointerDrag.Get())
            if (auto* h = HandlerOn<IEndDragHandler>(dg)) {
                h->OnEndDrag(d);
                listDirty_ = true;
            }
    d.dragging = false;
    d.pointerPress.Reset();
    d.pointerDrag.Reset();
    if (e.id != InputSystem::kMouseId) {
        UpdateEnter(d, nullptr);
        // st and d refer into this map entry, so nothing may use them after the erase.
        pointers_.erase(e.id);
    }
}

// --- drawing -----------------------------------------------------------------------------------

void UISystem::Draw(render::Graphics& g, render::TextureCache& textures) {
    RebuildDrawList();
    // Output pixels per window unit: a 2560 wide surface for a 1280 wide window gives 2, and a
    // clip of {10,20,30,40} becomes {20,40,60,80}.
    const float ratio = screen_.x > 0 ? static_cast<float>(g.width()) / screen_.x : 1.0f;
    DrawContext ctx{g, textures, fonts_, screen_.y, 1, ratio > 0 ? ratio : 1.0f};
    std::optional<render::RectI> current;
    bool clipped = false;
    for (const DrawItem& item : items_) {
        // Invisible items are not painted, but they stay in the list that touches search.
        if (item.alpha <= 0) continue;
        // A stored clip is already the intersection of its masks, so at most one is pushed at a
        // time, and neighbours with an equal clip share it.
        if (item.clip != current) {
            if (clipped) g.PopClip();
            clipped = false;
            if (item.clip) {
                const render::RectI c = *item.clip;
                g.PushClip({static_cast<int>(c.x * ratio), static_cast<int>(c.y * ratio),
                            static_cast<int>(std::ceil(c.w * ratio)),
                            static_cast<int>(std::ceil(c.h * ratio))});
                clipped = true;
            }
            current = item.clip;
        }
        ctx.alpha = item.alpha;
        item.graphic->Draw(ctx);
    }
    // Balances the last push, so the clip doesn't reach whatever is drawn on g next.
    if (clipped) g.PopClip();
}

}  // namespace ng::ui
