/*
 * Turns changes of an object's layer, components and active flag into engine bookkeeping. Attach
 * takes ownership of a component and registers it before any activation. SetActive leads to
 * UpdateActiveInHierarchy, which refreshes step lists, runs activation or deactivation, then
 * recurses into the children.
 */
#include "engine/core/game_object.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace ng {

GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= 32 || layer == layer_) return;
    layer_ = layer;
    ++layersEpoch_;
    transform_.NotifyWatchers();
}

void GameObject::Attach(std::unique_ptr<Component> c, uint8_t steps) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->steps_ = steps;
    if (steps & kListensVisibility) AddVisibilityListeners(1);
    components_.push_back(std::move(c));
    engine_.RegisterComponent(raw);
    if (engine_.buildDepth_ > 0) {
        // Activation waits for the build to end; the flag also keeps UpdateActiveInHierarchy from
        // activating the component early.
        raw->awaitingBuild_ = true;
        engine_.builtComponents_.push_back(raw);
    } else if (activeInHierarchy_) {
        engine_.ActivateComponent(*raw);
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Transform::BumpLayoutEpoch();
    // Step lists are brought up to date before the first callback can run, and also for objects
    // being destroyed, which get no callbacks.
    for (size_t i = 0; i < components_.size(); ++i) engine_.RefreshLive(*components_[i]);
    if (!destroyRequested_) {
        // Index loops: callbacks may add components or children.
        for (size_t i = 0; i < components_.size(); ++i) {
            if (activeInHierarchy_ != now) return;  // a callback flipped us back
            Component& c = *components_[i];
            if (c.awaitingBuild_) continue;
            if (now) {
                engine_.ActivateComponent(c);
            } else {
                engine_.DeactivateComponent(c);
            }
        }
    }
    // Passes the member, not the local: the last component's callback may have flipped it after
    // the check above.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
}

}  // namespace ng
