#pragma once
// Engine: the runtime context. Owns the scene objects, scenes, clocks, routines, tweens, templates,
// the random generator and the systems, and runs the frame. Tests create one, step it and throw it
// away; nothing in the runtime reaches a global engine.
//
// Frame order (Tick):
//   1. input            systems' OnInput
//   2. start            OnStart of components enabled since the last frame
//   3. physics steps    as many 0.02 s steps of scaled time as the accumulator holds (at most 5):
//                       components' OnFixedUpdate, systems' OnFixedStep (world step, triggers),
//                       then routines waiting for the physics step
//   4. start            OnStart of components enabled during physics
//   5. frame step       components' OnUpdate
//   6. routines         routines whose waits are over
//   7. tweens           scaled and unscaled tweens
//   8. late step        components' OnLateUpdate, systems' OnLateUpdate
//   9. flush            deferred destruction (looping until nothing more is destroyed), scene change
//  10. render           systems' OnRender
// Components are stepped in creation order. Components added during a step are stepped from the
// next frame. Each step walks a list of the components that override it and are started, enabled
// and active, kept as their state changes: what is switched off costs nothing.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scheduler.h"
#include "engine/core/system.h"
#include "engine/core/time.h"

namespace ng {

class TweenManager;

class Engine {
  public:
    using TemplateFactory = std::function<GameObject*(Engine&)>;
    using SceneBuilder = std::function<void(Engine&)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    TweenManager& tweens() { return *tweens_; }
    Random& random() { return random_; }

    // --- objects ---
    // A new active object in the active scene (or under parent, in the parent's scene).
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Builds an object from a registered template. Returns null (and logs) for an unknown path.
    // Components of the whole new hierarchy get OnCreate/OnEnable after it is fully built.
    GameObject* Instantiate(const std::string& templatePath, GameObject* parent = nullptr,
                            bool worldPositionStays = false);
    void RegisterTemplate(const std::string& path, TemplateFactory factory);
    bool HasTemplate(const std::string& path) const;
    // Deferred to the end of the frame; children go with their parent.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Moves a root object (and its children) to the persistent scene.
    void DontDestroyOnLoad(GameObject* object);
    // Objects in creation order, including inactive ones and ones waiting for destruction.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // First root or child object with that name that is active in the hierarchy.
    GameObject* Find(const std::string& name) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->IsDestroyRequested() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (o->IsDestroyRequested() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }

    // Groups object creation: component activation waits until the outermost EndBuild.
    void BeginBuild();
    void EndBuild();

    // --- scenes ---
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    const std::vector<std::string>& sceneNames() const { return sceneOrder_; }
    // Replaces the active scene at the end of this frame: its objects are destroyed, persistent
    // ones stay, then the builder runs. Unknown names are logged and ignored.
    void LoadScene(const std::string& name);
    // Loads at once (outside a frame: start-up and tests).
    void LoadSceneNow(const std::string& name);
    const std::string& activeSceneName() const { return activeSceneName_; }
    int activeSceneId() const { return activeSceneId_; }
    bool IsSceneLoadPending() const { return !pendingScene_.empty(); }
    // Called after a scene is built, with its name.
    std::vector<std::function<void(const std::string&)>> sceneLoaded;

    // --- systems ---
    template <class S, class... Args>
    S* AddSystem(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S* raw = s.get();
        bool replaced = false;
        for (auto& [type, system] : systemIndex_)
            if (*type == typeid(S)) {
                system = raw;
                replaced = true;
            }
        if (!replaced) systemIndex_.emplace_back(&typeid(S), raw);
        systems_.push_back(std::move(s));
        return raw;
    }
    // Asked many times a frame: a short list walked beats hashing the type.
    template <class S>
    S* GetSystem() const {
        for (const auto& [type, system] : systemIndex_)
            if (*type == typeid(S)) return static_cast<S*>(system);
        return nullptr;
    }

    // --- frame ---
    // One frame of realDelta seconds (clamped to Time::kMaxDeltaTime).
    void Tick(float realDelta);
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void RegisterComponent(Component* c);
    // Puts the component into its step lists or takes it out, after any change of its state.
    void RefreshLive(Component& c);
    void Unlist(Component& c);
    struct StepList {
        std::vector<Component*> items;  // creation order
        std::ptrdiff_t cursor = -1;     // index being stepped, kept right across changes
    };
    void Insert(StepList& list, Component& c);
    void Remove(StepList& list, Component& c);
    template <void (Component::*Step)()>
    void RunStep(StepList& list);
    void ActivateComponent(Component& c);    // object became active / component attached
    void DeactivateComponent(Component& c);  // object left the active hierarchy
    void QueueStart(Component& c);
    void RunStarts();
    void Flush();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void SetSceneRecursive(GameObject* o, int sceneId);
    void DoLoadScene(const std::string& name);

    Time time_;
    Scheduler scheduler_{time_};
    std::unique_ptr<TweenManager> tweens_;
    Random random_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // every live component, in creation order
    StepList fixedList_, updateList_, lateList_;
    uint64_t nextOrder_ = 1;
    std::vector<Handle<Component>> pendingStart_;  // handles: a queued component may die first
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    int buildDepth_ = 0;
    std::vector<Component*> builtComponents_;

    std::unordered_map<std::string, TemplateFactory> templates_;
    std::unordered_map<std::string, SceneBuilder> scenes_;
    std::vector<std::string> sceneOrder_;
    std::string activeSceneName_;
    int activeSceneId_ = 1;
    int nextSceneId_ = 2;
    std::string pendingScene_;

    std::vector<std::unique_ptr<System>> systems_;
    std::vector<std::pair<const std::type_info*, System*>> systemIndex_;  // by exact type
    float fixedAccumulator_ = 0;
    bool quitRequested_ = false;
};

}  // namespace ng
