#pragma once
// Routines: C++20 coroutines driven by the engine's scheduler once a frame.
//
//   ng::Routine Blink(int times) {
//       for (int i = 0; i < times; ++i) {
//           Show(); co_await ng::WaitSeconds{0.2f};
//           Hide(); co_await ng::WaitSeconds{0.2f};
//       }
//   }
//   StartRoutine(Blink(3), "blink");   // from a Component
//
// A routine runs at once until its first wait. Waits:
//   WaitSeconds(s)      scaled game time (stops while timeScale is 0)
//   WaitRealSeconds(s)  unscaled time
//   NextFrame()         the routine phase of the next frame
//   WaitUntil(pred)     checked once a frame in the routine phase
//   WaitFixedStep()     right after the next physics step
//   co_await Other()    runs another routine to its end, then continues
// Every wait suspends for at least one frame. A timed wait counts from the due time of the previous
// timed wait when the routine was resumed by one, so loops of waits do not drift.
//
// Ownership: a routine started by a component belongs to it and ends (its frame destroyed) when the
// component is destroyed or its object deactivated. Pass arguments by value: a routine outlives the
// caller's stack. Do not make routines from capturing lambdas called as temporaries (the captures die).
// g++ 12 destroys a co_await operand twice when it is a temporary with a non-trivial destructor:
// give WaitUntil predicates trivially destructible captures (pointers, references, numbers), or
// name the awaiter first (`const ng::WaitUntil w{...}; co_await w;`).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace ng {

class Scheduler;
struct RoutineTask;

enum class WaitKind { None, Frame, ScaledTime, RealTime, Until, FixedStep, Child };

class Routine {
  public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double due = 0;
        uint64_t waitFrame = 0;
        std::function<bool()> until;
        std::exception_ptr error;
        RoutineTask* task = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using CoHandle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(CoHandle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle_); }
    CoHandle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(CoHandle parent);
    void await_resume() const noexcept {}

  private:
    CoHandle handle_;
};

// Identifies a started routine; 0 is none.
using RoutineId = uint64_t;

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};
struct WaitFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

}  // namespace ng
