#pragma once
// The singleton bases for scene components. Each keeps one process-wide reference to the current
// instance of T; a destroyed instance reads as absent (handles go empty when their object dies).
//
//   SceneSingleton<T>      Instance() finds the first live T in the loaded scenes, or logs
//                          "<T> is nothing" and makes one on a new object named "<T>".
//                          CheckInstance() destroys this component if another one is the instance.
//   SingletonMono<T>       instance()/I() find the first live T, or make "[@<T>]" with one.
//   SingletonUIBase<T, B>  as SingletonMono; a new instance registers itself if none is registered.
//                          (SingletonUI<T> in the UI stack binds B to the screen base.)
//   ManualSingletonMono<T> instance()/I() never look up or create: an instance registers itself
//                          when created (if none is) and clears the reference when destroyed.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/foundation/runtime.h"
#include "game/foundation/type_name.h"

namespace singleton_detail {
template <class T>
T* FindFirstLive() {
    if (!HasGameEngine()) return nullptr;
    return GameEngine().FindObjectOfType<T>(true);
}
}  // namespace singleton_detail

template <class T>
class SceneSingleton : public ng::Component {
  public:
    static T* Instance() {
        if (T* t = instance_.Get()) return t;
        if (T* found = singleton_detail::FindFirstLive<T>()) {
            instance_ = ng::Handle<T>(found);
            return found;
        }
        if (!HasGameEngine()) return nullptr;
        ng::log::Error(TypeName<T>() + " is nothing");
        ng::GameObject* o = GameEngine().CreateObject(TypeName<T>());
        T* created = o->AddComponent<T>();
        instance_ = ng::Handle<T>(created);
        return created;
    }
    static bool Exists() { return instance_.Get() != nullptr; }
    // Test support: forget the registered instance.
    static void ResetInstanceForTests() { instance_.Reset(); }

  protected:
    // Call at creation: a duplicate removes itself (the component, not its object).
    bool CheckInstance() {
        if (Instance() != static_cast<T*>(this)) {
            engine().Destroy(this);
            return false;
        }
        return true;
    }

  private:
    static inline ng::Handle<T> instance_;
};

template <class T>
class SingletonMono : public ng::Component {
  public:
    static T* instance() {
        if (T* t = instance_.Get()) return t;
        if (T* found = singleton_detail::FindFirstLive<T>()) {
            instance_ = ng::Handle<T>(found);
            return found;
        }
        if (!HasGameEngine()) return nullptr;
        ng::GameObject* o = GameEngine().CreateObject("[@" + TypeName<T>() + "]");
        T* created = o->AddComponent<T>();
        instance_ = ng::Handle<T>(created);
        return created;
    }
    static T* I() { return instance(); }
    static bool IsInstanceValid() { return instance_.Get() != nullptr; }
    static void ResetInstanceForTests() { instance_.Reset(); }

  private:
    static inline ng::Handle<T> instance_;
};

template <class T, class Base>
class SingletonUIBase : public Base {
  public:
    // Registered through the base: T is not constructed yet while this runs.
    SingletonUIBase() {
        if (!Registered()) instance_ = ng::Handle<SingletonUIBase>(this);
    }
    static T* instance() {
        if (T* t = Registered()) return t;
        if (T* found = singleton_detail::FindFirstLive<T>()) {
            instance_ = ng::Handle<SingletonUIBase>(found);
            return found;
        }
        if (!HasGameEngine()) return nullptr;
        ng::GameObject* o = GameEngine().CreateObject("[@" + TypeName<T>() + "]");
        T* created = o->AddComponent<T>();
        instance_ = ng::Handle<SingletonUIBase>(created);
        return created;
    }
    static T* I() { return instance(); }
    static bool IsInstanceValid() { return Registered() != nullptr; }
    static void ResetInstanceForTests() { instance_.Reset(); }

  private:
    static T* Registered() { return static_cast<T*>(instance_.Get()); }
    static inline ng::Handle<SingletonUIBase> instance_;
};

template <class T>
class ManualSingletonMono : public ng::Component {
  public:
    // Registered through the base: T is not constructed yet while this runs.
    ManualSingletonMono() {
        if (!instance_.Get()) instance_ = ng::Handle<ManualSingletonMono>(this);
    }
    ~ManualSingletonMono() override {
        if (instance_.Get() == this) instance_.Reset();
    }
    static T* instance() { return static_cast<T*>(instance_.Get()); }
    static T* I() { return instance(); }
    static bool IsInstanceValid() { return instance_.Get() != nullptr; }

  protected:
    void OnDestroy() override {
        if (instance_.Get() == this) instance_.Reset();
    }

  private:
    static inline ng::Handle<ManualSingletonMono> instance_;
};
