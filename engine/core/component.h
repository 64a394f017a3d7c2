#pragma once
// Component: behaviour attached to a GameObject. The object owns its components.
//
// Lifecycle (called by the engine, never by game code):
//   OnCreate      once, when the object is first active in the hierarchy (at AddComponent if it is)
//   OnEnable      each time the component becomes enabled on an active object
//   OnStart       once, before the first physics or frame step after the first OnEnable
//   OnFixedUpdate each physics step (0.02 s of scaled time)
//   OnUpdate      each frame;  OnLateUpdate  each frame after routines and tweens
//   OnDisable     when disabled or its object leaves the active hierarchy (routines are stopped then)
//   OnDestroy     at the end-of-frame flush after Destroy(), if OnCreate ran
//   OnTriggerEnter/Stay/Exit   after each physics step, for trigger contacts (see engine/physics)
//   OnBecameVisible/Invisible  when the object enters or leaves the camera view (see engine/render)
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace ng {

class Engine;
class GameObject;
class Transform;
class Collider;

// The per-step callbacks a component type overrides; the engine steps only those (a type that
// does nothing each frame costs nothing each frame). kListensVisibility: the type overrides
// OnBecameVisible or OnBecameInvisible, so its object's renderers are tested against the view.
enum ComponentStep : uint8_t { kStepFixed = 1, kStepUpdate = 2, kStepLate = 4, kListensVisibility = 8 };

class Component;
namespace detail {
// The steps T overrides. A callback out of reach from here (not public) counts as overridden.
template <class T>
constexpr uint8_t StepsOf() {
    uint8_t steps = 0;
    if constexpr (requires { &T::OnFixedUpdate; }) {
        if (!std::is_same_v<decltype(&T::OnFixedUpdate), void (Component::*)()>) steps |= kStepFixed;
    } else {
        steps |= kStepFixed;
    }
    if constexpr (requires { &T::OnUpdate; }) {
        if (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) steps |= kStepUpdate;
    } else {
        steps |= kStepUpdate;
    }
    if constexpr (requires { &T::OnLateUpdate; }) {
        if (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>) steps |= kStepLate;
    } else {
        steps |= kStepLate;
    }
    if constexpr (requires {
                      &T::OnBecameVisible;
                      &T::OnBecameInvisible;
                  }) {
        if (!std::is_same_v<decltype(&T::OnBecameVisible), void (Component::*)()> ||
            !std::is_same_v<decltype(&T::OnBecameInvisible), void (Component::*)()>)
            steps |= kListensVisibility;
    } else {
        steps |= kListensVisibility;
    }
    return steps;
}
}  // namespace detail

class Component : public Lifetime {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool IsDestroyRequested() const { return destroyRequested_; }
    // OnStart has run.
    bool hasStarted() const { return started_; }

    // Routines owned by this component.
    RoutineId StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(const std::string& name);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Convenience look-ups on the same object.
    template <class T>
    T* GetComponent() const;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

  protected:
    // Engine-internal: Destroy() was called on this component (the rest of its teardown follows
    // at the end-of-frame flush).
    virtual void OnDestroyRequested() {}

  private:
    friend class GameObject;
    friend class Engine;
    friend class Scheduler;

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroyRequested_ = false;
    bool awaitingBuild_ = false;  // attached during a build; wakes at EndBuild
    bool live_ = false;           // started, enabled and active: in the engine's step lists
    uint8_t steps_ = kStepFixed | kStepUpdate | kStepLate | kListensVisibility;
    uint64_t order_ = 0;  // creation order, the order of every step
    int routineCount_ = 0;
};

}  // namespace ng

// Users of components always need GameObject too (and it defines GetComponent above).
#include "engine/core/game_object.h"
