/*
 * Owns the objects and drives them frame by frame. Tick runs input, pending starts, fixed steps,
 * updates, routines, tweens and late updates, then Flush, and renders last. Work that could upset
 * a running callback waits: Destroy and LoadScene leave theirs for Flush, and components attached
 * during a build wake at the outermost EndBuild. A component's way into the step lists is
 * ActivateComponent, QueueStart, RunStarts and RefreshLive. Both these lists and components_ are
 * sorted by creation order, which the binary searches and the early stop in RunStep depend on.
 */
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"

namespace ng {

namespace {
// At 0.02 s a step, a frame simulates at most 0.1 s of physics.
constexpr int kMaxFixedStepsPerFrame = 5;
}  // namespace

Engine::Engine() : tweens_(std::make_unique<TweenManager>(*this)) {}

Engine::~Engine() {
    // Tear down without lifecycle callbacks into a half-destroyed engine: stop routines and tweens
    // first, then drop objects (their tokens die with them).
    scheduler_.StopAll();
    tweens_->KillAll();
    for (auto& o : objects_) o->MarkDead();
    for (Component* c : components_)
        if (c) c->MarkDead();
    components_.clear();
    objects_.clear();
    systems_.clear();
}

// --- objects -----------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    raw->sceneId_ = activeSceneId_;
    objects_.push_back(std::move(obj));
    if (parent) raw->transform().SetParent(&parent->transform(), false);
    return raw;
}

GameObject* Engine::Instantiate(const std::string& templatePath, GameObject* parent,
                                bool worldPositionStays) {
    auto it = templates_.find(templatePath);
    if (it == templates_.end()) {
        log::Error("Instantiate: no template registered at \"" + templatePath + "\"");
        return nullptr;
    }
    BeginBuild();
    GameObject* root = nullptr;
    try {
        root = it->second(*this);
    } catch (const std::exception& e) {
        log::Error("Instantiate \"" + templatePath + "\" failed: " + e.what());
    }
    // Still inside the build, so OnCreate and OnEnable already see the final parent.
    if (root && parent) root->transform().SetParent(&parent->transform(), worldPositionStays);
    EndBuild();
    return root;
}

void Engine::RegisterTemplate(const std::string& path, TemplateFactory factory) {
    templates_[path] = std::move(factory);
}

bool Engine::HasTemplate(const std::string& path) const {
    return templates_.count(path) > 0;
}

void Engine::BeginBuild() {
    ++buildDepth_;
}

void Engine::EndBuild() {
    // An Instantiate within a scene builder takes the depth from 2 to 1 here and wakes nothing;
    // the scene's own EndBuild does.
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    // Components attached during the build wake now, in the order they were added. Tokens guard
    // against components destroyed by an earlier one's OnCreate.
    std::vector<Component*> built = std::move(builtComponents_);
    // The list is taken out first, so a build started by an OnCreate collects into an empty one.
    builtComponents_.clear();
    std::vector<std::shared_ptr<LifeToken>> tokens;
    tokens.reserve(built.size());
    for (Component* c : built) tokens.push_back(c->Token());
    for (Component* c : built) c->awaitingBuild_ = false;
    for (size_t i = 0; i < built.size(); ++i) {
        if (!tokens[i]->alive) continue;
        Component* c = built[i];
        if (c->object_->activeInHierarchy() && !c->object_->IsDestroyRequested()) ActivateComponent(*c);
    }
}

void Engine::RegisterComponent(Component* c) {
    // The numbers only grow and new components go to the back, which keeps components_ sorted for
    // Unlist.
    c->order_ = nextOrder_++;
    components_.push_back(c);
}

void Engine::RefreshLive(Component& c) {
    // isActiveAndEnabled is false once destruction is requested, so Destroy on a component takes
    // it out of the step lists right away.
    const bool want = c.started_ && c.isActiveAndEnabled() && c.IsAlive();
    if (want == c.live_) return;
    c.live_ = want;
    if (c.steps_ & kStepFixed) want ? Insert(fixedList_, c) : Remove(fixedList_, c);
    if (c.steps_ & kStepUpdate) want ? Insert(updateList_, c) : Remove(updateList_, c);
    if (c.steps_ & kStepLate) want ? Insert(lateList_, c) : Remove(lateList_, c);
}

// A component is dying: out of the step lists and the engine's own list. That list holds every
// live component in creation order, without holes, so it is found by halves, not by a walk.
void Engine::Unlist(Component& c) {
    if (c.live_) {
        c.live_ = false;
        if (c.steps_ & kStepFixed) Remove(fixedList_, c);
        if (c.steps_ & kStepUpdate) Remove(updateList_, c);
        if (c.steps_ & kStepLate) Remove(lateList_, c);
    }
    auto it = std::lower_bound(components_.begin(), components_.end(), c.order_,
                               [](const Component* x, uint64_t order) { return x->order_ < order; });
    if (it != components_.end() && *it == &c) components_.erase(it);
}

void Engine::Insert(StepList& list, Component& c) {
    auto it = std::lower_bound(list.items.begin(), list.items.end(), c.order_,
                               [](const Component* x, uint64_t order) { return x->order_ < order; });
    const std::ptrdiff_t at = it - list.items.begin();
    list.items.insert(it, &c);
    // Keeps the cursor on the component now running. With A and C listed and C running at 1,
    // inserting B at 1 moves C to 2 and the cursor follows, so C does not run twice; B waits for
    // the next step. Between steps the cursor is −1 and stays there.
    if (at <= list.cursor) ++list.cursor;
}

void Engine::Remove(StepList& list, Component& c) {
    auto it = std::lower_bound(list.items.begin(), list.items.end(), c.order_,
                               [](const Component* x, uint64_t order) { return x->order_ < order; });
    if (it == list.items.end() || *it != &c) return;
    const std::ptrdiff_t at = it - list.items.begin();
    list.items.erase(it);
    // If B of A, B, C removes itself while running at 1, the cursor drops to 0 and the loop's
    // increment lands on C, now at 1. Without this C would be skipped.
    if (at <= list.cursor) --list.cursor;
}

template <void (Component::*Step)()>
void Engine::RunStep(StepList& list) {
    // Components made during the step wait for the next one, as do ones listed during it that
    // were made after it began.
    const uint64_t limit = nextOrder_;
    for (list.cursor = 0; list.cursor < static_cast<std::ptrdiff_t>(list.items.size()); ++list.cursor) {
        Component* c = list.items[static_cast<size_t>(list.cursor)];
        if (c->order_ >= limit) break;
        (c->*Step)();
    }
    list.cursor = -1;
}

void Engine::ActivateComponent(Component& c) {
    if (c.destroyRequested_) return;
    if (!c.created_) {
        // Set before the callback, so that a nested activation cannot run OnCreate twice.
        c.created_ = true;
        c.OnCreate();
        // OnCreate may have switched its own object off; OnEnable is then left for a later
        // activation.
        if (!c.object_->activeInHierarchy()) return;
    }
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
        QueueStart(c);
    }
}

void Engine::DeactivateComponent(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    scheduler_.StopAllOwnedBy(&c);
}

void Engine::QueueStart(Component& c) {
    // A start happens once in a component's life, and a disable and enable before it must not
    // queue it twice.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.emplace_back(&c);
}

void Engine::RunStarts() {
    // Starts may enable more components; loop until the queue is empty.
    while (!pendingStart_.empty()) {
        std::vector<Handle<Component>> batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (const Handle<Component>& h : batch) {
            Component* c = h.Get();
            if (!c) continue;  // destroyed before its first step
            // Cleared even when the start is refused below, so that the next OnEnable can queue it
            // again.
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            // Listed before OnStart runs, so an OnStart that disables or destroys its component
            // finds it in the lists and takes it out again.
            RefreshLive(*c);
            c->OnStart();
        }
    }
}

// Marks and queues the object, which stays whole with its children until Flush. A second request
// is ignored, so an object is queued once.
void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyRequested_) return;
    object->destroyRequested_ = true;
    destroyQueue_.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyRequested_) return;
    component->destroyRequested_ = true;
    RefreshLive(*component);
    component->OnDestroyRequested();
    componentDestroyQueue_.push_back(component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->parent_) {
        log::Warning("DontDestroyOnLoad only works for root objects: " + object->name());
        return;
    }
    // DoLoadScene clears roots with the active scene's id, so id 0 survives while another is
    // active. Children get it too, in case one later becomes a root.
    SetSceneRecursive(object, 0);
}

void Engine::SetSceneRecursive(GameObject* o, int sceneId) {
    o->sceneId_ = sceneId;
    for (GameObject* c : o->children_) SetSceneRecursive(c, sceneId);
}

GameObject* Engine::Find(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->IsDestroyRequested() && o->activeInHierarchy() && o->name() == name) return o.get();
    return nullptr;
}

void Engine::DestroyComponentNow(Component* c) {
    if (!c->IsAlive()) return;
    if (c->enabledCalled_ && c->object_->activeInHierarchy()) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    scheduler_.StopAllOwnedBy(c);
    if (c->created_) c->OnDestroy();
    Unlist(*c);
    c->MarkDead();
    auto& list = c->object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // Done before the erase, which frees the component: c must not be used after it.
        if (c->steps_ & kListensVisibility) c->object_->AddVisibilityListeners(-1);
        list.erase(it);
    }
}

void Engine::DestroyNow(GameObject* object) {
    if (!object->IsAlive()) return;
    // Breadth first, parents ahead of children. The loop goes by index because push_back may move
    // the vector's storage.
    std::vector<GameObject*> subtree{object};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (GameObject* c : subtree[i]->children_) subtree.push_back(c);
    // The whole subtree is marked before the callbacks run, so a Destroy on one of these objects
    // from a callback is ignored instead of queueing an object about to be freed.
    for (GameObject* o : subtree) o->destroyRequested_ = true;
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            if (!c->IsAlive()) continue;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            scheduler_.StopAllOwnedBy(c.get());
        }
    }
    // A second pass, so that OnDestroy in one object comes after the OnDisable calls of the whole
    // subtree.
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            if (c->IsAlive() && c->created_) c->OnDestroy();
        }
    }
    // The surviving parent has to let go of the pointer and of the subtree's share of its watch
    // count before the object is freed.
    if (GameObject* p = object->parent_) {
        if (const int w = object->transform().watchCount_) p->transform().AddWatchCount(-w);
        Transform::BumpLayoutEpoch();
        auto& s = p->children_;
        s.erase(std::remove(s.begin(), s.end(), object), s.end());
        object->parent_ = nullptr;
    }
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            Unlist(*c);
            c->MarkDead();
        }
        o->MarkDead();
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->IsAlive(); }),
                   objects_.end());
}

void Engine::Flush() {
    // OnDestroy may destroy more: loop until nothing new appears.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) DestroyComponentNow(c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        // With a parent and its child both queued, destroying the parent frees the child; the
        // token, taken beforehand, tells so without touching the dead pointer.
        std::vector<std::shared_ptr<LifeToken>> tokens;
        for (GameObject* o : objs) tokens.push_back(o->Token());
        for (size_t i = 0; i < objs.size(); ++i)
            if (tokens[i]->alive) DestroyNow(objs[i]);
    }
    if (!pendingScene_.empty()) {
        std::string name = std::move(pendingScene_);
        // Cleared before loading, because DoLoadScene calls Flush itself and would find the same
        // scene waiting.
        pendingScene_.clear();
        DoLoadScene(name);
    }
}

// --- scenes ------------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    if (!scenes_.count(name)) sceneOrder_.push_back(name);
    scenes_[name] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) const {
    return scenes_.count(name) > 0;
}

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        log::Error("LoadScene: no scene named \"" + name + "\"");
        return;
    }
    // Takes effect at the next Flush; of several calls before that, the last one wins.
    pendingScene_ = name;
}

void Engine::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        log::Error("LoadScene: no scene named \"" + name + "\"");
        return;
    }
    pendingScene_ = name;
    Flush();
}

void Engine::DoLoadScene(const std::string& name) {
    const int old = activeSceneId_;
    // Destroying a root takes its children along, so they are not queued one by one. Destroy only
    // queues, which leaves objects_ unchanged while it is walked.
    for (auto& o : objects_)
        if (o->sceneId_ == old && !o->parent_) Destroy(o.get());
    Flush();
    activeSceneId_ = nextSceneId_++;
    activeSceneName_ = name;
    BeginBuild();
    try {
        scenes_[name](*this);
    } catch (const std::exception& e) {
        log::Error("Scene \"" + name + "\" failed to build: " + e.what());
    }
    EndBuild();
    // A copy, since a callback may change sceneLoaded while it is being walked.
    auto callbacks = sceneLoaded;
    for (auto& cb : callbacks) cb(name);
}

// --- frame -------------------------------------------------------------------------------------

void Engine::Tick(float realDelta) {
    realDelta = std::clamp(realDelta, 0.0f, Time::kMaxDeltaTime);
    ++time_.frameCount;  // routines that waited for "the next frame" during the last one are due now
    time_.unscaledDeltaTime = realDelta;
    time_.deltaTime = realDelta * std::max(0.0f, time_.timeScale);
    time_.unscaledTime += time_.unscaledDeltaTime;
    time_.time += time_.deltaTime;

    for (auto& s : systems_) s->OnInput(*this);
    RunStarts();

    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    const float frameDelta = time_.deltaTime;
    // The small margin lets a step run when float rounding leaves the sum a hair under the step
    // length.
    while (fixedAccumulator_ >= Time::kFixedDeltaTime - 1e-6f) {
        if (steps == kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;  // drop what cannot be caught up rather than spiral
            break;
        }
        fixedAccumulator_ -= Time::kFixedDeltaTime;
        ++steps;
        time_.inFixedStep = true;
        // deltaTime reads as the fixed step for callbacks in here; it is put back below, so
        // OnUpdate sees the frame's own.
        time_.deltaTime = Time::kFixedDeltaTime;
        time_.fixedTime += Time::kFixedDeltaTime;
        RunStep<&Component::OnFixedUpdate>(fixedList_);
        for (auto& s : systems_) s->OnFixedStep(*this, Time::kFixedDeltaTime);
        scheduler_.RunFixedStep();
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }

    // Runs again for components enabled during the fixed steps, so they start before their first
    // OnUpdate.
    RunStarts();
    RunStep<&Component::OnUpdate>(updateList_);
    scheduler_.RunFrame();
    tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
    RunStep<&Component::OnLateUpdate>(lateList_);
    for (auto& s : systems_) s->OnLateUpdate(*this);
    // Objects destroyed earlier in the frame stay alive through the late updates and are gone
    // before OnFrameEnd and OnRender.
    Flush();
    for (auto& s : systems_) s->OnFrameEnd(*this);
    for (auto& s : systems_) s->OnRender(*this);
}

}  // namespace ng
