#pragma once
// A System is an engine-wide service that takes part in the frame (physics world, renderer, input).
// Systems are owned by the Engine and called in the order they were added.

namespace ng {

class Engine;

class System {
  public:
    virtual ~System() = default;
    virtual void OnInput(Engine&) {}
    // After the components' OnFixedUpdate of a physics step (the physics world steps here and
    // delivers trigger callbacks).
    virtual void OnFixedStep(Engine&, float /*dt*/) {}
    virtual void OnLateUpdate(Engine&) {}
    virtual void OnRender(Engine&) {}
    // After the end-of-frame flush.
    virtual void OnFrameEnd(Engine&) {}
};

}  // namespace ng
