/*
 * Plays named clips by passing a time from 0 to 1 to their pose functions. Play applies the first
 * pose at once, and OnUpdate advances it until the end event.
 */
#include "engine/ui/ui_animator.h"

#include "engine/core/engine.h"
#include "engine/platform/input.h"

namespace ng::ui {

void UIAnimator::AddClip(Clip clip) {
    for (Clip& c : clips_)
        if (c.name == clip.name) {
            // Replacing keeps names unique; a clip being played carries on with the new
            // definition, since state_ holds just the name.
            c = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

bool UIAnimator::HasClip(const std::string& name) const {
    return Find(name) != nullptr;
}

const UIAnimator::Clip* UIAnimator::Find(const std::string& name) const {
    for (const Clip& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

void UIAnimator::Play(const std::string& name, float normalizedTime) {
    const Clip* c = Find(name);
    if (!c) return;
    state_ = name;
    time_ = normalizedTime < 0 ? 0 : normalizedTime > 1 ? 1 : normalizedTime;
    playing_ = true;
    if (c->apply) c->apply(time_);
    // The start handler may destroy this component or change its state, so the token is checked
    // before any member is read.
    auto token = Token();
    if (time_ == 0 && onEvent) onEvent(name, false);
    if (token->alive && playing_ && state_ == name && time_ >= 1) {
        playing_ = false;
        if (onEvent) onEvent(name, true);
    }
}

void UIAnimator::OnUpdate() {
    if (!playing_) return;
    if (auto* input = engine().GetSystem<InputSystem>(); input && !input->hasFocus()) return;
    const Clip* c = Find(state_);
    if (!c) {
        playing_ = false;
        return;
    }
    const float dt = useUnscaledTime ? engine().time().unscaledDeltaTime : engine().time().deltaTime;
    // With duration 0.25, a 0.05 second frame adds 0.2.
    time_ = c->duration > 0 ? time_ + dt / c->duration : 1;
    if (time_ > 1) time_ = 1;
    if (c->apply) c->apply(time_);
    if (time_ >= 1) {
        // Cleared before the event so that a handler can call Play; the copied name survives its
        // change to state_.
        playing_ = false;
        const std::string name = state_;
        if (onEvent) onEvent(name, true);
    }
}

}  // namespace ng::ui
