/*
 * Stores listeners per event in registration order and calls them synchronously from PostEvent.
 * Each entry counts its live slots and the posts now running over it; while a post runs, removal
 * only marks slots, and CompactIfIdle erases them once the count is back to zero. A listener that
 * throws or whose target is dead is logged and removed, and the remaining ones still run.
 */
#include "game/foundation/event_dispatcher.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"

std::map<EventID, EventDispatcher::Entry>& EventDispatcher::Map() {
    static auto* map = new std::map<EventID, Entry>();  // lives until process exit
    return *map;
}

// Duplicates are not filtered: the same listener registered twice is called twice, and one
// RemoveListener call takes out just the earlier slot.
void EventDispatcher::RegisterListener(EventID eventID, EventListener callback) {
    Entry& e = Map()[eventID];
    e.slots.push_back(Slot{std::move(callback)});
    ++e.live;
}

void EventDispatcher::DropSlot(EventID id, Entry& entry, size_t index) {
    if (entry.slots[index].removed) return;
    entry.slots[index].removed = true;
    --entry.live;
    // Must stay last: it may erase the whole entry, after which the entry reference dangles.
    CompactIfIdle(id);
}

void EventDispatcher::CompactIfIdle(EventID id) {
    auto it = Map().find(id);
    if (it == Map().end() || it->second.postDepth > 0) return;
    auto& slots = it->second.slots;
    slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return s.removed; }),
                slots.end());
    if (slots.empty()) Map().erase(it);
}

bool EventDispatcher::HasListener(EventID eventID) {
    auto it = Map().find(eventID);
    return it != Map().end() && it->second.live > 0;
}

size_t EventDispatcher::ListenerCount(EventID eventID) {
    auto it = Map().find(eventID);
    return it == Map().end() ? 0 : it->second.live;
}

void EventDispatcher::PostEvent(EventID eventID, ng::Component* sender, const std::any& param) {
    if (!HasListener(eventID)) {
        ng::log::Warning("PostEvent, event : " + ToString(eventID) + ", no listener for this event");
        return;
    }
    Entry* entry = &Map()[eventID];
    const size_t count = entry->slots.size();  // listeners added during this post are not called
    ++entry->postDepth;
    // With slots A, B, C, if B removes C and registers D, this walk calls A and B, skips C and
    // stops before D. Afterwards the list is A, B, D.
    for (size_t i = 0; i < count; ++i) {
        entry = &Map()[eventID];  // listeners may register others; re-read, never hold a slot reference
        if (entry->slots[i].removed) continue;
        // A copy, because a listener that registers another can make the vector reallocate and
        // move the slot while its function is still running.
        EventListener listener = entry->slots[i].listener;
        std::string failure;
        if (!listener.TargetAlive()) {
            failure = "the listener's object was destroyed";
        } else {
            try {
                listener(sender, param);
            } catch (const std::exception& ex) {
                failure = ex.what();
            } catch (...) {
                failure = "unknown error";
            }
        }
        if (!failure.empty()) {
            ng::log::Warning("Error when PostEvent : " + ToString(eventID) + ", message : " + failure);
            entry = &Map()[eventID];
            // The listener may have removed itself before throwing; without this check the live
            // count would drop twice for one slot.
            if (!entry->slots[i].removed) {
                entry->slots[i].removed = true;
                --entry->live;
            }
        }
    }
    entry = &Map()[eventID];
    --entry->postDepth;
    CompactIfIdle(eventID);
}

// Warns only when the event has no live listener at all; if others are registered but none equals
// the callback, it returns silently.
void EventDispatcher::RemoveListener(EventID eventID, const EventListener& callback) {
    auto it = Map().find(eventID);
    if (it == Map().end() || it->second.live == 0) {
        ng::log::Warning("RemoveListener, event : " + ToString(eventID) + ", no listener found");
        return;
    }
    auto& slots = it->second.slots;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].removed && slots[i].listener == callback) {
            DropSlot(eventID, it->second, i);
            return;
        }
    }
}

void EventDispatcher::RemoveListener(EventID eventID) {
    auto it = Map().find(eventID);
    if (it == Map().end() || it->second.live == 0) {
        ng::log::Warning("RemoveListener, event : " + ToString(eventID) + ", no listener found");
        return;
    }
    for (auto& s : it->second.slots) s.removed = true;
    it->second.live = 0;
    CompactIfIdle(eventID);
}

void EventDispatcher::ClearAllListener() {
    for (auto it = Map().begin(); it != Map().end();) {
        // A running post still indexes this entry's slots, so they are only marked here, and the
        // outermost post erases the entry when it ends.
        if (it->second.postDepth > 0) {
            for (auto& s : it->second.slots) s.removed = true;
            it->second.live = 0;
            ++it;
        } else {
            it = Map().erase(it);
        }
    }
}
