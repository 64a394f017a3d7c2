#pragma once
// Plain-object singleton: created on first access, never torn down.
// The scene-component singleton bases live in mono_singletons.h.

template <class T>
class Singleton {
  public:
    static T& instance() {
        static T* object = new T();  // leaked on purpose: usable until process exit
        return *object;
    }
    static T& I() { return instance(); }

  protected:
    Singleton() = default;
};
