#pragma once
// The process-wide event bus. A sender posts an EventID with at most one parameter (values travel
// boxed in std::any); every listener registered for it runs at once, in registration order, on the
// main thread.
//
// Listener identity is (target, method): two listeners made from the same member function on the
// same object are equal, which is what removal uses. A listener bound to a component is only called
// while that component lives: calling one whose component was destroyed counts as a failure, so it
// is logged and dropped like a listener that throws.
//
// Removal during a post: the walk is by position over the count taken when the post began. A listener
// removed during a post is marked and skipped, never called again, and the list is compacted when
// the outermost post of that event ends, so positions never shift under a running walk.
#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/handle.h"
#include "game/foundation/event_id.h"

namespace ng {
class Component;
}

class EventListener {
  public:
    using Fn = std::function<void(ng::Component* sender, const std::any& param)>;

    // A member function of a component (or any Lifetime): called only while it lives.
    template <class T>
    EventListener(T* target, void (T::*method)(ng::Component*, const std::any&))
        : target_(target),
          type_(typeid(T)),
          fn_([target, method](ng::Component* s, const std::any& p) { (target->*method)(s, p); }) {
        static_assert(sizeof(method) <= sizeof(methodBytes_));
        std::memcpy(methodBytes_.data(), &method, sizeof(method));
        if constexpr (std::is_base_of_v<ng::Lifetime, T>) token_ = target->Token();
    }
    // Any callable, with an explicit identity: equal when target and key are equal.
    EventListener(const void* target, int key, Fn fn, std::shared_ptr<ng::LifeToken> token = nullptr)
        : target_(target), type_(typeid(void)), fn_(std::move(fn)), token_(std::move(token)) {
        std::memcpy(methodBytes_.data(), &key, sizeof(key));
    }

    bool operator==(const EventListener& o) const {
        return target_ == o.target_ && type_ == o.type_ && methodBytes_ == o.methodBytes_;
    }
    bool TargetAlive() const { return !token_ || token_->alive; }
    void operator()(ng::Component* sender, const std::any& param) const { fn_(sender, param); }

  private:
    const void* target_;
    std::type_index type_;
    std::array<unsigned char, 2 * sizeof(void*)> methodBytes_{};
    Fn fn_;
    std::shared_ptr<ng::LifeToken> token_;
};

class EventDispatcher {
  public:
    static void RegisterListener(EventID eventID, EventListener callback);
    static void PostEvent(EventID eventID, ng::Component* sender, const std::any& param);
    static void RemoveListener(EventID eventID, const EventListener& callback);
    static void RemoveListener(EventID eventID);
    static void ClearAllListener();

    // Whether the event has an entry (at least one listener), and how many listeners it has.
    static bool HasListener(EventID eventID);
    static size_t ListenerCount(EventID eventID);

  private:
    struct Slot {
        EventListener listener;
        bool removed = false;
    };
    struct Entry {
        std::vector<Slot> slots;
        int postDepth = 0;
        size_t live = 0;
    };
    static std::map<EventID, Entry>& Map();
    static void DropSlot(EventID id, Entry& entry, size_t index);
    static void CompactIfIdle(EventID id);
};

// The owner-taking forms game code uses (the owner is the calling component).
struct EventDispatcherExtension {
    static void RegisterListener(ng::Component* /*owner*/, EventID id, EventListener l) {
        EventDispatcher::RegisterListener(id, std::move(l));
    }
    static void RemoveListener(ng::Component* /*owner*/, EventID id, const EventListener& l) {
        EventDispatcher::RemoveListener(id, l);
    }
    static void RemoveListener(ng::Component* /*owner*/, EventID id) { EventDispatcher::RemoveListener(id); }
    static void PostEvent(ng::Component* owner, EventID id, const std::any& param) {
        EventDispatcher::PostEvent(id, owner, param);
    }
    static void PostEvent(ng::Component* owner, EventID id) {
        EventDispatcher::PostEvent(id, owner, std::any{});
    }
};
