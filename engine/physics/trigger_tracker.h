#pragma once
// Private to engine/physics: the bookkeeping of trigger contacts.
//
// Box2D's contact listener only counts touching fixture pairs per collider pair (a polygon split
// into pieces or an edge chain touches through several fixtures); nothing is called from inside
// Box2D. After each step the world hands over the pairs it found itself (kinematic against static or
// kinematic), and Deliver compares the union with the pairs delivered so far to call exits, enters
// and stays.
#include <box2d/box2d.h>

#include <compare>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/handle.h"

namespace ng {
class Collider;
class PhysicsWorld;
}  // namespace ng

namespace ng::physics {

class TriggerTracker {
  public:
    // A touching fixture pair of these colliders began (+1) or ended (-1).
    void Touch(Collider& a, Collider& b, int delta);
    // After a step: `extra` are the trigger pairs found outside Box2D.
    void Deliver(const std::vector<std::pair<Collider*, Collider*>>& extra);
    // The collider leaves the world for good: forget its pairs; with notify, the partners (and the
    // collider's own object, if it stays) get OnTriggerExit now.
    void Retire(Collider& c, bool notify);
    // Pairs delivered and not yet ended.
    size_t activeCount() const { return active_.size(); }

  private:
    struct Key {
        uint64_t lo = 0, hi = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct Touching {
        Collider* lo;
        Collider* hi;
        int count;
    };
    struct Active {
        Handle<Collider> lo, hi;
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        Handle<Collider> lo, hi;
    };

    static Key MakeKey(Collider& a, Collider& b);
    static void Dispatch(const std::vector<Event>& events);
    static void Notify(Kind kind, Collider& self, Collider& other);

    std::map<Key, Touching> touching_;
    std::map<Key, Active> active_;
};

// Box2D contact listener feeding a TriggerTracker with sensor contacts.
class ContactRecorder : public b2ContactListener {
  public:
    explicit ContactRecorder(TriggerTracker& tracker) : tracker_(tracker) {}
    void BeginContact(b2Contact* contact) override { Record(contact, +1); }
    void EndContact(b2Contact* contact) override { Record(contact, -1); }

  private:
    void Record(b2Contact* contact, int delta);
    TriggerTracker& tracker_;
};

}  // namespace ng::physics
