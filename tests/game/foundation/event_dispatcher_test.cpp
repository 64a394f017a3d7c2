/*
 * Checks how events reach their listeners by letting small components write their ids into a
 * shared trace and comparing its order. Listeners are registered for an event id, then called in
 * order of registration when that event is posted. The harder cases are lists that change or fail
 * during a post: a listener that throws, one whose component is gone, and ones that remove or add
 * others while the post is running. Warnings and errors are compared as text, so rewording a log
 * message breaks these tests.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "game/foundation/event_dispatcher.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"

namespace {

// Each handler leaves its own mark: the plain id for a normal call, "!" before a throw and "-"
// before removing itself. The mark is written first, so the trace shows the call even when the
// handler does not finish.
struct Listener : ng::Component {
    std::vector<std::string>* trace = nullptr;
    std::string id;
    std::any last;
    void OnEvent(ng::Component*, const std::any& p) {
        last = p;
        if (trace) trace->push_back(id);
    }
    void Throw(ng::Component*, const std::any&) {
        if (trace) trace->push_back(id + "!");
        throw std::runtime_error("bad listener");
    }
    void RemoveSelf(ng::Component*, const std::any&) {
        if (trace) trace->push_back(id + "-");
        EventDispatcher::RemoveListener(EventID::Lose, EventListener(this, &Listener::RemoveSelf));
    }
    // Builds a new value on each call. Removal still works because listeners are matched by what
    // they hold, the component and its method, and not by being the same object.
    EventListener On() { return EventListener(this, &Listener::OnEvent); }
};

struct EventDispatcherTest : ngtest::EngineFixture {
    std::vector<std::string> trace;
    Listener* Make(const std::string& id) {
        auto* l = engine.CreateObject(id)->AddComponent<Listener>();
        l->trace = &trace;
        l->id = id;
        return l;
    }
};

// Registering twice is allowed and means two calls. Code that registers on each opening must
// therefore remove just as often, because one removal takes away one entry.
TEST_F(EventDispatcherTest, DuplicatesAreCalledTwiceAndRemovedOneAtATime) {
    Listener* a = Make("a");
    EventDispatcher::RegisterListener(EventID::UpdateData, a->On());
    EventDispatcher::RegisterListener(EventID::UpdateData, a->On());
    EventDispatcher::PostEvent(EventID::UpdateData, nullptr, {});
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "a"}));
    EventDispatcher::RemoveListener(EventID::UpdateData, a->On());
    trace.clear();
    EventDispatcher::PostEvent(EventID::UpdateData, nullptr, {});
    EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
}

TEST_F(EventDispatcherTest, MissingEntriesWarnWithExactTexts) {
    ngtest::LogCapture logs;
    EventDispatcher::PostEvent(EventID::StartTimeCountdown, nullptr, {});
    EXPECT_TRUE(logs.Contains("PostEvent, event : StartTimeCountdown, no listener for this event"));
    // Without a listener argument the call concerns the whole entry for the event, and it warns
    // when there is none.
    EventDispatcher::RemoveListener(EventID::Victory);
    EXPECT_TRUE(logs.Contains("RemoveListener, event : Victory, no listener found"));
    // Removing an unknown listener from an existing list is silent.
    Listener* a = Make("a");
    Listener* b = Make("b");
    EventDispatcher::RegisterListener(EventID::Victory, a->On());
    // Clears the earlier warnings, so that the silence checked below belongs to the next removal
    // alone.
    logs.Clear();
    EventDispatcher::RemoveListener(EventID::Victory, b->On());
    EXPECT_TRUE(logs.lines.empty());
    // Emptying the list removes the entry.
    EventDispatcher::RemoveListener(EventID::Victory, a->On());
    EXPECT_FALSE(EventDispatcher::HasListener(EventID::Victory));
    EventDispatcher::PostEvent(EventID::Victory, nullptr, {});
    EXPECT_TRUE(logs.Contains("PostEvent, event : Victory, no listener for this event"));
}

TEST_F(EventDispatcherTest, ThrowingListenerIsDroppedAndTheRestStillRun) {
    ngtest::LogCapture logs;
    Listener* a = Make("a");
    Listener* b = Make("b");
    EventDispatcher::RegisterListener(EventID::Lose, EventListener(a, &Listener::Throw));
    EventDispatcher::RegisterListener(EventID::Lose, b->On());
    EventDispatcher::PostEvent(EventID::Lose, nullptr, {});
    EXPECT_EQ(trace, (std::vector<std::string>{"a!", "b"}));
    EXPECT_TRUE(logs.Contains("Error when PostEvent : Lose, message : bad listener"));
    // The second post shows that the throwing listener was removed for good and not just skipped
    // once.
    trace.clear();
    EventDispatcher::PostEvent(EventID::Lose, nullptr, {});
    EXPECT_EQ(trace, (std::vector<std::string>{"b"}));
}

TEST_F(EventDispatcherTest, ListenerOfADestroyedComponentIsDroppedNotCalled) {
    ngtest::LogCapture logs;
    Listener* a = Make("a");
    EventDispatcher::RegisterListener(EventID::Lose, a->On());
    engine.Destroy(&a->gameObject());
    // Lets the destruction finish, after which a must not be used. The listener was never removed
    // by hand; the post itself finds the component gone, drops the listener and logs an error.
    Frame();
    EventDispatcher::PostEvent(EventID::Lose, nullptr, {});
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(EventDispatcher::HasListener(EventID::Lose));
    EXPECT_TRUE(logs.ContainsSubstring("Error when PostEvent : Lose"));
}

TEST_F(EventDispatcherTest, RemovalAndRegistrationDuringAPostAreSafe) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    Listener* c = Make("c");
    EventDispatcher::RegisterListener(EventID::Lose, EventListener(a, &Listener::RemoveSelf));
    // b removes c (after it) and registers a new listener, which this post does not call.
    Listener* late = Make("late");
    // The lambda holds c and late by reference, so it may only run while this test's locals exist.
    EventDispatcher::RegisterListener(EventID::Lose,
                                      EventListener(b, 1, [&](ng::Component*, const std::any&) {
                                          trace.push_back("b");
                                          EventDispatcher::RemoveListener(EventID::Lose, c->On());
                                          EventDispatcher::RegisterListener(EventID::Lose, late->On());
                                      }));
    EventDispatcher::RegisterListener(EventID::Lose, c->On());
    EventDispatcher::PostEvent(EventID::Lose, nullptr, {});
    // a removes itself without making b miss its turn. c is removed before its turn and must not
    // run, and late is new and has to wait for the next post.
    EXPECT_EQ(trace, (std::vector<std::string>{"a-", "b"}));
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::Lose), 2u);  // b and late
    trace.clear();
    EventDispatcher::PostEvent(EventID::Lose, nullptr, {});
    // b registers late a second time during this post, yet late appears once, because the entry
    // added while posting is again left for the next one.
    EXPECT_EQ(trace, (std::vector<std::string>{"b", "late"}));
}

TEST_F(EventDispatcherTest, NestedPostsRunToCompletionAndParametersArriveBoxed) {
    Listener* inner = Make("inner");
    EventDispatcher::RegisterListener(EventID::MissionCompleled, inner->On());
    Listener* outer = Make("outer");
    EventDispatcher::RegisterListener(
        EventID::PlayerRevive, EventListener(outer, 7, [&](ng::Component* s, const std::any& p) {
            trace.push_back("outer");
            // The inner post runs to its end before this call returns, which is why "inner" stands
            // between the two outer marks.
            EventDispatcherExtension::PostEvent(s, EventID::MissionCompleled,
                                                std::any(std::any_cast<int32_t>(p) + 1));
            trace.push_back("outer-end");
        }));
    // any_cast needs the exact type, so the value is boxed as int32_t and read back as int32_t; a
    // boxed long would throw in the listener. 41 goes in, and the outer listener passes on 41 + 1
    // = 42.
    EventDispatcherExtension::PostEvent(outer, EventID::PlayerRevive, std::any(int32_t{41}));
    EXPECT_EQ(trace, (std::vector<std::string>{"outer", "inner", "outer-end"}));
    EXPECT_EQ(std::any_cast<int32_t>(inner->last), 42);
    EXPECT_EQ(ToString(EventID::MissionCompleled), "MissionCompleled");
    // Pins the number behind the name, so adding or removing an entry earlier in the enum without
    // adjusting the values shows up here.
    EXPECT_EQ(static_cast<int>(EventID::DoneTutMiniTask), 42);
    // A reserved entry prints as its number and not as its enum name.
    EXPECT_EQ(ToString(EventID::Reserved29), "29");
}

}  // namespace
