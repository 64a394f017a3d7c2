/*
 * Runs coroutines as tasks, each a stack of frames with the innermost last. A co_await stores its
 * condition in the promise of the awaiting frame; the frame and fixed-step passes ask Ready about
 * the top frame and let Drive resume it. Drive goes on through children and finished frames until
 * the task waits, ends, fails or is stopped. Finished tasks stay in the list until Compact removes
 * them outside any pass.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace ng {

// --- awaitables -----------------------------------------------------------------------------------

namespace {
// The pointer must be set before a frame first resumes: Start does it for the outermost frame,
// Routine::await_suspend for children.
RoutineTask& TaskOf(Routine::CoHandle h) {
    return *h.promise().task;
}
}  // namespace

void Routine::await_suspend(CoHandle parent) {
    RoutineTask& task = TaskOf(parent);
    // Ownership of the frame moves to the task's stack, so destroying the awaited Routine object
    // no longer destroys it. The child is not resumed here; Drive sees WaitKind::Child and runs it
    // from its loop.
    CoHandle child = Release();
    child.promise().task = &task;
    parent.promise().waitKind = WaitKind::Child;
    task.stack.push_back(child);
}

void WaitSeconds::await_suspend(Routine::CoHandle h) const {
    auto& p = h.promise();
    RoutineTask& task = TaskOf(h);
    p.waitKind = WaitKind::ScaledTime;
    // Counts from the cursor, not the current time. A wait of 0.2 due at 1.20 but resumed at 1.21
    // is followed by one due at 1.40, not 1.41.
    p.due = task.cursorScaled + seconds;
    p.waitFrame = task.scheduler->time().frameCount;
}

void WaitRealSeconds::await_suspend(Routine::CoHandle h) const {
    auto& p = h.promise();
    RoutineTask& task = TaskOf(h);
    p.waitKind = WaitKind::RealTime;
    p.due = task.cursorReal + seconds;
    p.waitFrame = task.scheduler->time().frameCount;
}

void NextFrame::await_suspend(Routine::CoHandle h) const {
    auto& p = h.promise();
    p.waitKind = WaitKind::Frame;
    p.waitFrame = TaskOf(h).scheduler->time().frameCount;
}

void WaitUntil::await_suspend(Routine::CoHandle h) const {
    auto& p = h.promise();
    p.waitKind = WaitKind::Until;
    p.until = predicate;
    p.waitFrame = TaskOf(h).scheduler->time().frameCount;
}

void WaitFixedStep::await_suspend(Routine::CoHandle h) const {
    h.promise().waitKind = WaitKind::FixedStep;
}

// --- scheduler ------------------------------------------------------------------------------------

Scheduler::~Scheduler() {
    for (auto& t : tasks_) DestroyFrames(*t);
}

RoutineId Scheduler::Start(Routine routine, Component* owner, std::string name) {
    if (!routine.Valid()) return 0;
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->name = std::move(name);
    task->owner = owner;
    if (owner) {
        task->ownerToken = owner->Token();
        owner->routineCount_++;
    }
    task->scheduler = this;
    task->cursorScaled = time_.time;
    task->cursorReal = time_.unscaledTime;
    Routine::CoHandle h = routine.Release();
    h.promise().task = task.get();
    task->stack.push_back(h);
    // The task lives on the heap, so this pointer stays valid even if the routine starts others
    // during Drive and tasks_ reallocates.
    RoutineTask* raw = task.get();
    tasks_.push_back(std::move(task));
    Drive(*raw);
    return raw->finished ? 0 : raw->id;
}

// Only the innermost frame is asked, since its parents wait for it. Frame, timed and predicate
// waits also need a later frame number, so even a zero-second wait cannot resume in the frame it
// began. The 1e-9 slack absorbs rounding in the accumulated clocks.
bool Scheduler::Ready(const RoutineTask& task, bool fixedStep) const {
    if (task.finished || task.stack.empty()) return false;
    const auto& p = task.stack.back().promise();
    if (fixedStep) return p.waitKind == WaitKind::FixedStep;
    switch (p.waitKind) {
        case WaitKind::None:
            return true;
        case WaitKind::Frame:
            return time_.frameCount > p.waitFrame;
        case WaitKind::ScaledTime:
            return time_.frameCount > p.waitFrame && time_.time >= p.due - 1e-9;
        case WaitKind::RealTime:
            return time_.frameCount > p.waitFrame && time_.unscaledTime >= p.due - 1e-9;
        case WaitKind::Until:
            return time_.frameCount > p.waitFrame && p.until && p.until();
        case WaitKind::FixedStep:
            return false;
        case WaitKind::Child:
            return false;
    }
    return false;
}

void Scheduler::Drive(RoutineTask& task) {
    // While this is set, the Stop methods only mark the task, because destroying a frame that is
    // executing would be undefined behaviour.
    task.running = true;
    while (!task.stack.empty() && !task.stopped) {
        Routine::CoHandle top = task.stack.back();
        auto& p = top.promise();
        // Move the time cursors: timed waits continue from their due time so loops stay on the beat.
        if (p.waitKind == WaitKind::ScaledTime) {
            task.cursorScaled = p.due;
            task.cursorReal = time_.unscaledTime;
        } else if (p.waitKind == WaitKind::RealTime) {
            task.cursorReal = p.due;
            task.cursorScaled = time_.time;
        } else {
            // Also reached when a child has just finished, so the parent's next timed wait counts
            // from now and not from the child's last due time.
            task.cursorScaled = time_.time;
            task.cursorReal = time_.unscaledTime;
        }
        // Cleared before resuming, so that the kind read afterwards can only come from a wait made
        // during this resume.
        p.waitKind = WaitKind::None;
        p.until = nullptr;
        top.resume();
        if (task.stopped) break;
        if (top.done()) {
            // Copied out first, because the promise holding it dies with the frame.
            std::exception_ptr error = p.error;
            task.stack.pop_back();
            top.destroy();
            if (error) {
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& e) {
                    log::Error("Routine '" + task.name + "' failed: " + e.what());
                } catch (...) {
                    log::Error("Routine '" + task.name + "' failed");
                }
                // A failure in a child ends the whole task; the exception is logged and not passed
                // to the awaiting parent.
                task.stopped = true;
                break;
            }
            continue;  // resume the parent at once
        }
        if (p.waitKind == WaitKind::Child) continue;  // run the new child to its first wait
        break;
    }
    task.running = false;
    if (task.stopped || task.stack.empty()) {
        DestroyFrames(task);
    }
}

void Scheduler::DestroyFrames(RoutineTask& task) {
    if (task.finished) return;
    // Set before any frame is destroyed, so a destructor that stops this task again returns early
    // and the owner's count drops only once.
    task.finished = true;
    auto frames = std::move(task.stack);
    task.stack.clear();
    // Innermost first, as a child may refer to locals of its parent.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) it->destroy();
    // The token is checked before the owner is touched, since the component may already be gone.
    if (task.owner && task.ownerToken && task.ownerToken->alive) task.owner->routineCount_--;
}

void Scheduler::Stop(RoutineId id) {
    for (auto& t : tasks_) {
        if (t->id == id && !t->finished) {
            if (t->running) {
                t->stopped = true;
            } else {
                DestroyFrames(*t);
            }
        }
    }
}

void Scheduler::Stop(Component* owner, const std::string& name) {
    for (auto& t : tasks_) {
        if (t->owner == owner && t->name == name && !t->finished) {
            if (t->running) {
                t->stopped = true;
            } else {
                DestroyFrames(*t);
            }
        }
    }
}

void Scheduler::StopAllOwnedBy(Component* owner) {
    // Skips the scan for components without routines. A null owner has no counter, so engine-owned
    // tasks are always searched for.
    if (owner && owner->routineCount_ == 0) return;
    for (auto& t : tasks_) {
        if (t->owner == owner && !t->finished) {
            if (t->running) {
                t->stopped = true;
            } else {
                DestroyFrames(*t);
            }
        }
    }
}

void Scheduler::StopAll() {
    for (auto& t : tasks_) {
        if (t->running) {
            t->stopped = true;
        } else {
            DestroyFrames(*t);
        }
    }
}

bool Scheduler::IsRunning(RoutineId id) const {
    for (const auto& t : tasks_)
        if (t->id == id) return !t->finished;
    return false;
}

size_t Scheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return !t->finished; }));
}

void Scheduler::RunFrame() {
    ++runDepth_;
    // Routines started during this pass already ran to their first wait; they are not resumed again.
    const size_t count = tasks_.size();
    // Indexed because a resumed routine may start others and grow tasks_, which would invalidate
    // iterators.
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.ownerToken && !t.ownerToken->alive) {
            DestroyFrames(t);
            continue;
        }
        if (Ready(t, false)) Drive(t);
    }
    --runDepth_;
    Compact();
}

void Scheduler::RunFixedStep() {
    ++runDepth_;
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& t = *tasks_[i];
        if (Ready(t, true)) Drive(t);
    }
    --runDepth_;
    Compact();
}

void Scheduler::Compact() {
    // Erasing during a pass would shift the indices its loop relies on, so removal waits until the
    // outermost pass ends.
    if (runDepth_ > 0) return;
    tasks_.erase(
        std::remove_if(tasks_.begin(), tasks_.end(), [](auto& t) { return t->finished && !t->running; }),
        tasks_.end());
}

}  // namespace ng
