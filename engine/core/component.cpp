/*
 * Switches a component on and off, keeping OnEnable and OnDisable paired through enabledCalled_,
 * and passes its routine calls to the engine's scheduler.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"

namespace ng {

Transform& Component::transform() const {
    return object_->transform();
}
Engine& Component::engine() const {
    return object_->engine();
}

bool Component::isActiveAndEnabled() const {
    // Turns false as soon as Destroy() is called on the component, although its teardown waits for
    // the flush.
    return enabled_ && object_ && object_->activeInHierarchy() && !destroyRequested_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_) engine().RefreshLive(*this);
    // Before creation or during a build only the flag changes; ActivateComponent reads it when the
    // component wakes.
    if (!object_ || !object_->activeInHierarchy() || !created_ || awaitingBuild_) return;
    if (enabled && !enabledCalled_) {
        // Set before the callback, so an OnEnable that disables its own component still gets its
        // OnDisable.
        enabledCalled_ = true;
        OnEnable();
        engine().QueueStart(*this);
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine, std::string name) {
    // Inactive objects cannot run routines; the routine frame is dropped.
    if (!object_ || !object_->activeInHierarchy() || destroyRequested_) return 0;
    return engine().scheduler().Start(std::move(routine), this, std::move(name));
}

void Component::StopRoutine(const std::string& name) {
    engine().scheduler().Stop(this, name);
}
void Component::StopRoutine(RoutineId id) {
    engine().scheduler().Stop(id);
}
void Component::StopAllRoutines() {
    engine().scheduler().StopAllOwnedBy(this);
}

}  // namespace ng
