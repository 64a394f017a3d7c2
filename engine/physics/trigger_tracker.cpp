/*
 * Turns counts of touching fixture pairs into enter, stay and exit calls on components.
 * ContactRecorder feeds Touch as Box2D reports contacts; Deliver then compares the touching pairs,
 * plus the caller's extra ones, with active_, brings active_ up to date and passes the events to
 * Dispatch, which runs Notify for one side and then the other. touching_ holds raw pointers, so a
 * collider has to go through Retire before it is destroyed; active_ and the events hold handles,
 * which are checked before use.
 */
#include "engine/physics/trigger_tracker.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace ng::physics {

// The smaller id goes first, so colliders 7 and 3 give {3, 7} in either argument order.
TriggerTracker::Key TriggerTracker::MakeKey(Collider& a, Collider& b) {
    return a.id() < b.id() ? Key{a.id(), b.id()} : Key{b.id(), a.id()};
}

void TriggerTracker::Touch(Collider& a, Collider& b, int delta) {
    Key key = MakeKey(a, b);
    auto it = touching_.find(key);
    if (it == touching_.end()) {
        // An end without an entry, as after Retire erased the pair, is dropped; a stored count of
        // -1 would cancel the next begin.
        if (delta <= 0) return;
        Collider* lo = a.id() < b.id() ? &a : &b;
        Collider* hi = lo == &a ? &b : &a;
        touching_.emplace(key, Touching{lo, hi, delta});
        return;
    }
    it->second.count += delta;
    // A pair touching through three fixtures counts up to 3 and stays until the third end.
    if (it->second.count <= 0) touching_.erase(it);
}

void TriggerTracker::Deliver(const std::vector<std::pair<Collider*, Collider*>>& extra) {
    std::map<Key, std::pair<Collider*, Collider*>> current;
    for (auto& [key, t] : touching_) current.emplace(key, std::make_pair(t.lo, t.hi));
    for (auto [a, b] : extra) {
        Key key = MakeKey(*a, *b);
        // emplace keeps an existing entry, so a pair found both by Box2D and in extra is delivered
        // once.
        current.emplace(key, a->id() < b->id() ? std::make_pair(a, b) : std::make_pair(b, a));
    }

    std::vector<Event> exits, enters, stays;
    auto cur = current.begin();
    auto act = active_.begin();
    // Both maps are sorted by the same key, so one merged walk sorts the pairs out. With current
    // {1,2}, {3,4} and active {1,2}, {2,5}: {1,2} stays, {2,5} exits, {3,4} enters.
    while (cur != current.end() || act != active_.end()) {
        if (act == active_.end() || (cur != current.end() && cur->first < act->first)) {
            Active a{cur->second.first, cur->second.second};
            enters.push_back({Kind::Enter, a.lo, a.hi});
            // Inserting leaves act valid, and the new entry lands just before it, so the walk does
            // not meet it again.
            active_.emplace_hint(act, cur->first, a);
            ++cur;
        } else if (cur == current.end() || act->first < cur->first) {
            exits.push_back({Kind::Exit, act->second.lo, act->second.hi});
            act = active_.erase(act);
        } else {
            stays.push_back({Kind::Stay, act->second.lo, act->second.hi});
            ++cur;
            ++act;
        }
    }
    exits.insert(exits.end(), enters.begin(), enters.end());
    exits.insert(exits.end(), stays.begin(), stays.end());
    // active_ is final before the first handler runs, and the events are a local list, so a
    // handler that leads to Retire cannot disturb the walk above.
    Dispatch(exits);
}

void TriggerTracker::Retire(Collider& c, bool notify) {
    for (auto it = touching_.begin(); it != touching_.end();) {
        if (it->second.lo == &c || it->second.hi == &c)
            it = touching_.erase(it);
        else
            ++it;
    }
    std::vector<Event> exits;
    for (auto it = active_.begin(); it != active_.end();) {
        if (it->second.lo == &c || it->second.hi == &c) {
            exits.push_back({Kind::Exit, it->second.lo, it->second.hi});
            it = active_.erase(it);
        } else {
            ++it;
        }
    }
    if (notify) Dispatch(exits);
}

void TriggerTracker::Dispatch(const std::vector<Event>& events) {
    for (const Event& e : events) {
        Collider* lo = e.lo.Get();
        Collider* hi = e.hi.Get();
        if (!lo || !hi) continue;
        // A side switched off by an earlier handler gets its exit after the next step instead.
        if (e.kind != Kind::Exit && (!lo->isActiveAndEnabled() || !hi->isActiveAndEnabled())) continue;
        Notify(e.kind, *lo, *hi);
        // The first notification may have destroyed neither (destruction waits for the flush), but
        // check again in case a side was retired meanwhile.
        if (e.lo.Get() && e.hi.Get()) Notify(e.kind, *hi, *lo);
    }
}

void TriggerTracker::Notify(Kind kind, Collider& self, Collider& other) {
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    // A collider on a child object reports to its own object and to its rigidbody's object. When
    // they are the same, the second slot stays null and handlers run once.
    if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0])
        targets[1] = &rb->gameObject();
    for (GameObject* target : targets) {
        if (!target || target->IsDestroyRequested() || !target->activeInHierarchy()) continue;
        // Handlers may add or destroy components: call a snapshot, skipping the dead.
        std::vector<Handle<Component>> receivers;
        receivers.reserve(target->components().size());
        for (auto& comp : target->components()) receivers.emplace_back(comp.get());
        Handle<Collider> otherHandle(&other);
        for (auto& h : receivers) {
            Component* comp = h.Get();
            if (!comp || !comp->isActiveAndEnabled() || !otherHandle.Get()) continue;
            switch (kind) {
                case Kind::Enter:
                    comp->OnTriggerEnter(other);
                    break;
                case Kind::Stay:
                    comp->OnTriggerStay(other);
                    break;
                case Kind::Exit:
                    comp->OnTriggerExit(other);
                    break;
            }
        }
    }
}

void ContactRecorder::Record(b2Contact* contact, int delta) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (!a->IsSensor() && !b->IsSensor()) return;
    auto* ca = reinterpret_cast<Collider*>(a->GetUserData().pointer);
    auto* cb = reinterpret_cast<Collider*>(b->GetUserData().pointer);
    // Two pieces of one collider touching each other are not a pair.
    if (ca && cb && ca != cb) tracker_.Touch(*ca, *cb, delta);
}

}  // namespace ng::physics
