/*
 * Steps the tweens it owns on each Update and drops those that have ended. New tweens wait in
 * pending_ until the next Update moves them to active_, so callbacks can create tweens without
 * disturbing the running loop. Kill and KillById only mark a tween and leave its removal to
 * Update, while KillAll empties both lists at once.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

namespace ng {

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    for (auto& t : pending_)
        if (!t->inSequence_) active_.push_back(std::move(t));
    pending_.clear();
    // Index loop: completion calls may create tweens (they go to pending_).
    for (size_t i = 0; i < active_.size(); ++i) {
        auto t = active_[i];  // keep alive through its callbacks
        if (t->inSequence_) continue;
        t->Advance(t->unscaled() ? unscaledDelta : scaledDelta);
    }
    active_.erase(
        std::remove_if(active_.begin(), active_.end(),
                       [](const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->inSequence_; }),
        active_.end());
}

int TweenManager::Kill(const void* target, bool complete) {
    // Tweens without a target hold null, so a null argument would match all of them.
    if (!target) return 0;
    int n = 0;
    for (auto* list : {&active_, &pending_})
        for (size_t i = 0; i < list->size(); ++i) {
            // Read by index and held by copy, since a completion callback may create tweens and
            // reallocate pending_.
            auto t = (*list)[i];
            if (t->target() == target && t->IsActive() && !t->inSequence_) {
                t->Kill(complete);
                ++n;
            }
        }
    return n;
}

int TweenManager::KillById(const std::string& id, bool complete) {
    int n = 0;
    for (auto* list : {&active_, &pending_})
        for (size_t i = 0; i < list->size(); ++i) {
            auto t = (*list)[i];
            if (t->id() == id && t->IsActive() && !t->inSequence_) {
                t->Kill(complete);
                ++n;
            }
        }
    return n;
}

void TweenManager::KillAll() {
    for (auto& t : active_) t->Kill(false);
    for (auto& t : pending_) t->Kill(false);
    active_.clear();
    pending_.clear();
}

bool TweenManager::IsTweening(const void* target) const {
    for (auto* list : {&active_, &pending_})
        for (auto& t : *list)
            if (t->target() == target && t->IsActive() && !t->TargetDead()) return true;
    return false;
}

size_t TweenManager::ActiveCount() const {
    // Tweens placed in a sequence are left out, so the sequence counts as one; paused and pending
    // tweens are counted.
    size_t n = 0;
    for (auto* list : {&active_, &pending_})
        for (auto& t : *list)
            if (t->IsActive() && !t->inSequence_) ++n;
    return n;
}

}  // namespace ng
