#pragma once
// Tween: animates a value over time. Created through TweenManager or the helpers in tweens.h,
// configured by chaining right after creation, owned by the manager until it completes or is killed.
//
//   ng::tween::Move(engine, transform, {3, 0, 0}, 0.5f).SetEase(ng::Ease::InOutQuad).OnComplete([] {...});
//
// Keep a TweenHandle (not a reference) to reach a tween later.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/handle.h"
#include "engine/tween/ease.h"

namespace ng {

enum class LoopType { Restart, Yoyo };

class Tween;
using TweenHandle = std::weak_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
  public:
    virtual ~Tween() = default;

    Tween& SetEase(Ease ease) {
        ease_ = ease;
        return *this;
    }
    Tween& SetDelay(float seconds) {
        delay_ = seconds;
        return *this;
    }
    // loops: number of cycles (1 = play once), -1 = forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {
        loops_ = loops;
        loopType_ = type;
        return *this;
    }
    // The duration given at creation is read as a speed in units per second.
    Tween& SetSpeedBased(bool speedBased = true) {
        speedBased_ = speedBased;
        return *this;
    }
    // Runs on unscaled time (keeps going while the time scale is 0).
    Tween& SetUpdate(bool unscaled) {
        unscaled_ = unscaled;
        return *this;
    }
    Tween& OnComplete(std::function<void()> f) {
        onComplete_ = std::move(f);
        return *this;
    }
    Tween& OnStepComplete(std::function<void()> f) {
        onStepComplete_ = std::move(f);
        return *this;
    }
    Tween& OnUpdate(std::function<void()> f) {
        onUpdate_ = std::move(f);
        return *this;
    }
    Tween& SetId(std::string id) {
        id_ = std::move(id);
        return *this;
    }
    // Ties the tween to an object: killing by target finds it, and it dies with the object.
    Tween& SetTarget(const void* target, std::shared_ptr<LifeToken> token = nullptr) {
        target_ = target;
        targetToken_ = std::move(token);
        return *this;
    }
    Tween& Pause() {
        paused_ = true;
        return *this;
    }
    Tween& Play() {
        paused_ = false;
        return *this;
    }

    TweenHandle handle() { return weak_from_this(); }
    const void* target() const { return target_; }
    const std::string& id() const { return id_; }
    bool IsActive() const { return !killed_ && !completed_; }
    bool IsCompleted() const { return completed_; }
    bool unscaled() const { return unscaled_; }
    float duration() const { return duration_; }
    float elapsed() const { return elapsed_; }
    // Duration of every loop together, ignoring the delay; infinite loops give -1.
    float FullDuration() const;

    // Ends the tween. With complete, jumps to the end value first and calls the completion.
    void Kill(bool complete = false);
    // Jumps to the end and completes.
    void Complete() { Kill(true); }

    // Advances by dt seconds. Returns false once the tween is finished or dead. Used by the manager
    // and by sequences.
    bool Advance(float dt);
    // Places the tween at time t of its timeline (after the delay), running start-up once. Sequences.
    void GotoTime(float t, bool fireCallbacks);
    bool TargetDead() const { return targetToken_ && !targetToken_->alive; }

  protected:
    Tween(float durationOrSpeed) : duration_(durationOrSpeed) {}
    void SetDurationInternal(float d) { duration_ = d; }
    // Called once when the tween starts (after its delay): capture start values here.
    virtual void Begin() {}
    // Distance the tween covers, for speed-based durations.
    virtual float Distance() const { return 0; }
    // Applies eased progress p (0..1, may overshoot with Back/Elastic eases).
    virtual void Apply(float p) = 0;

  private:
    friend class TweenManager;
    friend class Sequence;
    void StartIfNeeded();
    void ApplyAt(float timelineTime);

    float duration_;
    float delay_ = 0;
    float delayElapsed_ = 0;
    float elapsed_ = 0;  // time into the timeline (all loops)
    Ease ease_ = Ease::OutQuad;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    int completedLoops_ = 0;
    bool speedBased_ = false;
    bool unscaled_ = false;
    bool started_ = false;
    bool paused_ = false;
    bool killed_ = false;
    bool completed_ = false;
    bool inSequence_ = false;
    std::string id_;
    const void* target_ = nullptr;
    std::shared_ptr<LifeToken> targetToken_;
    std::function<void()> onComplete_, onStepComplete_, onUpdate_;
};

// A tween driven by functions: the general form every helper builds on.
class FunctionTween : public Tween {
  public:
    FunctionTween(float duration, std::function<void()> begin, std::function<void(float)> apply,
                  std::function<float()> distance = nullptr)
        : Tween(duration),
          begin_(std::move(begin)),
          apply_(std::move(apply)),
          distance_(std::move(distance)) {}

  protected:
    void Begin() override {
        if (begin_) begin_();
    }
    float Distance() const override { return distance_ ? distance_() : 0; }
    void Apply(float p) override { apply_(p); }

  private:
    std::function<void()> begin_;
    std::function<void(float)> apply_;
    std::function<float()> distance_;
};

}  // namespace ng
