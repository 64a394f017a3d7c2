#pragma once
// GameObject: a named scene object with a tag, a layer, an active flag, a transform, children and
// components. Objects are created and destroyed through the Engine, which owns them; destruction is
// deferred to the end of the frame. Hold other objects through Handle<GameObject>.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace ng {

class Engine;
class Component;

class GameObject : public Lifetime {
  public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    // Layer index 0..31; names live in ng::Layers.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyRequested() const { return destroyRequested_; }
    // A component here hears OnBecameVisible / OnBecameInvisible (so the render system follows
    // this object's visibility; nobody else asks it each frame).
    bool listensForVisibility() const { return visibilityListeners_ > 0; }
    // Moves whenever some object starts or stops listening (main thread, like the scene).
    static uint64_t VisibilityListenersEpoch() { return visibilityListenersEpoch_; }
    // Moves on whenever any object changes layer (indexes by layer check it).
    static uint64_t LayersEpoch() { return layersEpoch_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // The scene the object belongs to; 0 is the persistent scene (kept across scene changes).
    int sceneId() const { return sceneId_; }

    // Adds a component. Its OnCreate/OnEnable run now if the object is active (or when the template
    // being built is finished, see Engine::Instantiate).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), detail::StepsOf<T>());
        return raw;
    }
    // First component of type T (exact type first, then derived types). Null if none.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            const Component& component = *c;
            if (typeid(component) == typeid(T) && !c->IsDestroyRequested()) return static_cast<T*>(c.get());
        }
        // A final type has no derived types to look for (and an absent one costs no casts).
        if constexpr (!std::is_final_v<T>)
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
        return out;
    }
    // Depth-first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Engine;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (GameObject* child : children_) child->CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> c, uint8_t steps);
    void UpdateActiveInHierarchy(bool parentActive);

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    int sceneId_ = 0;
    int visibilityListeners_ = 0;
    static inline uint64_t visibilityListenersEpoch_ = 1;
    static inline uint64_t layersEpoch_ = 1;
    void AddVisibilityListeners(int delta) {
        const bool before = visibilityListeners_ > 0;
        visibilityListeners_ += delta;
        if (before != (visibilityListeners_ > 0)) ++visibilityListenersEpoch_;
    }
    Transform transform_{*this};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace ng
