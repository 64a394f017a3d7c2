#pragma once
// Drives routines. Owned by the Engine; game code starts routines through Component::StartRoutine.
// Nested routines are resumed from the scheduler's loop, never recursively, so long chains of
// routines that finish at once cannot overflow the stack.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace ng {

class Component;

struct RoutineTask {
    RoutineId id = 0;
    std::string name;
    Component* owner = nullptr;  // may be null: engine-owned
    std::shared_ptr<LifeToken> ownerToken;
    std::vector<Routine::CoHandle> stack;  // innermost last
    Scheduler* scheduler = nullptr;
    double cursorScaled = 0;  // base of the next scaled wait
    double cursorReal = 0;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

class Scheduler {
  public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts a routine and runs it to its first wait. Returns 0 if the routine was empty or ended at once.
    RoutineId Start(Routine routine, Component* owner, std::string name);
    // Stops by id or by owner and name. Safe from inside the routine being stopped.
    void Stop(RoutineId id);
    void Stop(Component* owner, const std::string& name);
    void StopAllOwnedBy(Component* owner);
    void StopAll();
    bool IsRunning(RoutineId id) const;
    size_t Count() const;

    // The routine phase of a frame, and the resume point after each physics step.
    void RunFrame();
    void RunFixedStep();

    const Time& time() const { return time_; }

  private:
    bool Ready(const RoutineTask& task, bool fixedStep) const;
    void Drive(RoutineTask& task);
    void DestroyFrames(RoutineTask& task);
    void Compact();

    const Time& time_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    RoutineId nextId_ = 1;
    int runDepth_ = 0;
};

}  // namespace ng
