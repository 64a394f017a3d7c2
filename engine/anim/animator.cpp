/*
 * Steps a state graph held as parallel arrays: values_ and triggerSeq_ have one slot for each
 * graph parameter, and current_ indexes the graph's states. Setters only store values or stamp
 * triggers; nothing moves until Update, which loops over Pick (choose a transition), use up
 * triggers, and Enter (switch state and call StartAnimEvent). Rebind sizes the arrays for the
 * graph and must run whenever graph_ changes, since conditions index the arrays directly.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace ng::anim {

namespace {
// Ends a cycle of transitions whose conditions stay true. Starting the entry state uses one of
// these steps too.
constexpr int kMaxTransitionsPerUpdate = 8;
}

void Animator::SetGraph(StateGraphPtr graph) {
    graph_ = std::move(graph);
    Rebind();
}

// Does not start the entry state itself: it sets needsEnter_, and the next Update step calls
// Enter. nextSeq_ keeps counting and warned_ keeps its names.
void Animator::Rebind() {
    values_.clear();
    triggerSeq_.clear();
    current_ = -1;
    timeInState_ = 0;
    needsEnter_ = graph_ != nullptr;
    if (!graph_) return;
    for (const GraphParameter& p : graph_->parameters)
        values_.push_back(p.type == GraphParameter::Type::Trigger ? 0.0f : p.defaultValue);
    triggerSeq_.assign(graph_->parameters.size(), 0);
}

int Animator::Param(const std::string& name, bool quiet) const {
    if (!graph_) return -1;
    int i = graph_->FindParameter(name);
    // insert().second is true only the first time a name is added, so a setter called every frame
    // logs once.
    if (i < 0 && !quiet && warned_.insert(name).second)
        log::Warning("Animator on " + gameObject().name() + ": graph \"" + graph_->name +
                     "\" has no parameter \"" + name + "\"");
    return i;
}

void Animator::SetTrigger(const std::string& name) {
    int i = Param(name);
    if (i < 0) return;
    // A parameter of another type is set to 1 instead, and unlike a trigger it keeps that value
    // after the update.
    if (graph_->parameters[static_cast<size_t>(i)].type != GraphParameter::Type::Trigger) {
        SetBool(name, true);
        return;
    }
    // Setting a trigger again gives it a newer number, which moves it behind triggers set in
    // between.
    triggerSeq_[static_cast<size_t>(i)] = nextSeq_++;
}

void Animator::ResetTrigger(const std::string& name) {
    int i = Param(name);
    if (i >= 0) triggerSeq_[static_cast<size_t>(i)] = 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    int i = Param(name);
    if (i >= 0) values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

void Animator::SetInteger(const std::string& name, int value) {
    int i = Param(name);
    if (i >= 0) values_[static_cast<size_t>(i)] = static_cast<float>(value);
}

void Animator::SetFloat(const std::string& name, float value) {
    int i = Param(name);
    if (i >= 0) values_[static_cast<size_t>(i)] = value;
}

bool Animator::GetBool(const std::string& name) const {
    int i = Param(name);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

int Animator::GetInteger(const std::string& name) const {
    int i = Param(name);
    // Values are stored as floats, so a float parameter is rounded here: 2.6 reads as 3.
    return i >= 0 ? static_cast<int>(std::lround(values_[static_cast<size_t>(i)])) : 0;
}

float Animator::GetFloat(const std::string& name) const {
    int i = Param(name);
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0.0f;
}

int Animator::currentStateValue() const {
    return graph_ && current_ >= 0 ? graph_->states[static_cast<size_t>(current_)].value : -1;
}

const std::string& Animator::currentStateName() const {
    static const std::string kNone;
    return graph_ && current_ >= 0 ? graph_->states[static_cast<size_t>(current_)].name : kNone;
}

bool Animator::Holds(const GraphCondition& c) const {
    float v = values_[static_cast<size_t>(c.parameter)];
    switch (c.mode) {
        case GraphCondition::Mode::Trigger:
            return triggerSeq_[static_cast<size_t>(c.parameter)] != 0;
        case GraphCondition::Mode::If:
            return v != 0;
        case GraphCondition::Mode::IfNot:
            return v == 0;
        case GraphCondition::Mode::Greater:
            return v > c.threshold;
        case GraphCondition::Mode::Less:
            return v < c.threshold;
        case GraphCondition::Mode::Equals:
            return std::fabs(v - c.threshold) < 1e-6f;
        case GraphCondition::Mode::NotEqual:
            return std::fabs(v - c.threshold) >= 1e-6f;
    }
    return false;
}

// Returns the applicable transition with the lowest order, or null. The caller needs bestOrder to
// drop triggers older than the one taken.
const GraphTransition* Animator::Pick(uint64_t& bestOrder) const {
    const GraphTransition* best = nullptr;
    bestOrder = 0;
    for (const GraphTransition& t : graph_->transitions) {
        // A negative from means any state; a negative exitTime means no wait.
        if (t.from >= 0 && t.from != current_) continue;
        if (t.from < 0 && t.to == current_ && !t.canTransitionToSelf) continue;
        if (t.exitTime >= 0 && timeInState_ < t.exitTime) continue;
        uint64_t order = 0;  // latest trigger it needs; conditions without triggers rank first
        bool ok = true;
        for (const GraphCondition& c : t.conditions) {
            if (!Holds(c)) {
                ok = false;
                break;
            }
            if (c.mode == GraphCondition::Mode::Trigger)
                order = std::max(order, triggerSeq_[static_cast<size_t>(c.parameter)]);
        }
        if (!ok) continue;
        // Strictly less, so on a tie the transition listed first wins. With triggers numbered 3
        // and 5 both usable, 3 wins; a transition without triggers has order 0 and beats both.
        if (!best || order < bestOrder) {
            best = &t;
            bestOrder = order;
        }
    }
    return best;
}

void Animator::Enter(int state) {
    // The state is switched before the callback, so StartAnimEvent already sees the new state and
    // a time of 0.
    current_ = state;
    timeInState_ = 0;
    if (StartAnimEvent) StartAnimEvent(graph_->states[static_cast<size_t>(state)].value);
}

void Animator::Update(float delta) {
    if (!graph_) return;
    if (updating_) return;  // called from StartAnimEvent: the running update carries on
    updating_ = true;
    // Time is added once, before the loop. A state entered below starts at 0, so its transitions
    // with a positive exit time wait for a later update.
    if (!needsEnter_ && current_ >= 0) timeInState_ += std::max(0.0f, delta);
    for (int step = 0; step < kMaxTransitionsPerUpdate; ++step) {
        if (needsEnter_) {
            needsEnter_ = false;
            Enter(graph_->entry);
            continue;
        }
        uint64_t order = 0;
        const GraphTransition* t = Pick(order);
        if (!t) break;
        // Triggers are taken in the order they were set: this one, and any older one that had its
        // chance and led nowhere, are used up.
        for (const GraphCondition& c : t->conditions)
            if (c.mode == GraphCondition::Mode::Trigger) triggerSeq_[static_cast<size_t>(c.parameter)] = 0;
        // If triggers 3 and 5 are set and only 5 leads somewhere, order is 5 and 3 is cleared
        // here, before the new state could react to it.
        for (uint64_t& seq : triggerSeq_)
            if (seq != 0 && seq < order) seq = 0;
        Enter(t->to);
    }
    // A trigger nobody took does not linger into a later state.
    std::fill(triggerSeq_.begin(), triggerSeq_.end(), 0);
    updating_ = false;
}

void Animator::OnLateUpdate() {
    const Time& t = engine().time();
    Update(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

}  // namespace ng::anim
