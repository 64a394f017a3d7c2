#pragma once
// TweenManager: owns and updates every running tween. One per Engine, updated in the tween phase
// of the frame (after routines). Tweens added during an update start on the next one.
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace ng {

class Engine;

class TweenManager {
  public:
    explicit TweenManager(Engine& engine) : engine_(engine) {}

    template <class T, class... Args>
    T& Create(Args&&... args) {
        auto t = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *t;
        pending_.push_back(std::move(t));
        return ref;
    }
    Sequence& CreateSequence() { return Create<Sequence>(); }

    void Update(float scaledDelta, float unscaledDelta);
    // Kills every tween with that target; returns how many.
    int Kill(const void* target, bool complete = false);
    int KillById(const std::string& id, bool complete = false);
    void KillAll();
    bool IsTweening(const void* target) const;
    size_t ActiveCount() const;

    Engine& engine() const { return engine_; }

  private:
    Engine& engine_;
    std::vector<std::shared_ptr<Tween>> active_;
    std::vector<std::shared_ptr<Tween>> pending_;
};

}  // namespace ng
