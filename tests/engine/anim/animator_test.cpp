/*
 * Drives an Animator through a small state graph and checks which states start, in what order and
 * at which frame. The fixture records the value of each started state in a list, and the tests set
 * triggers or parameters, tick the engine and compare that list or the current state. A separate
 * test feeds broken graph documents to the parser and checks the result together with the logged
 * message.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "support/log_capture.h"

using ng::anim::Animator;
using ng::anim::ParseStateGraph;

namespace {

// The state values have gaps, so a value cannot be mistaken for a list position: Win is fourth in
// the list but reports 5. Hit leaves by time alone, while Idle to Scared needs both of its
// conditions at once.
const char* kGraph = R"({
  "graph": {"name": "t", "entry": "Idle"},
  "parameters": [{"name": "Idle"}, {"name": "Run"}, {"name": "Hit"}, {"name": "Win"},
                 {"name": "scared", "type": "bool"}, {"name": "speed", "type": "float", "default": 0}],
  "states": [{"name": "Idle", "value": 0}, {"name": "Run", "value": 1}, {"name": "Hit", "value": 2},
             {"name": "Win", "value": 5}, {"name": "Scared", "value": 7}],
  "transitions": [
    {"from": "any", "to": "Idle", "when": [{"trigger": "Idle"}]},
    {"from": "any", "to": "Run", "when": [{"trigger": "Run"}]},
    {"from": "any", "to": "Hit", "when": [{"trigger": "Hit"}]},
    {"from": "Idle", "to": "Win", "when": [{"trigger": "Win"}]},
    {"from": "Hit", "to": "Idle", "exitTime": 0.5},
    {"from": "Idle", "to": "Scared", "when": [{"if": "scared"}, {"param": "speed", "less": 0.5}]},
    {"from": "Scared", "to": "Idle", "when": [{"ifNot": "scared"}]}
  ]
})";

struct AnimatorTest : ::testing::Test {
    ng::Engine engine;
    Animator* animator = nullptr;
    std::vector<int> started;

    // The callback is set before the graph, so a start fired by SetGraph itself would be recorded
    // too; the first test depends on this when it expects an empty list. A failed parse ends
    // SetUp, and gtest then skips the test body.
    void SetUp() override {
        auto graph = ParseStateGraph(std::string_view(kGraph), "t.json");
        ASSERT_TRUE(graph);
        animator = engine.CreateObject("figure")->AddComponent<Animator>();
        animator->StartAnimEvent = [this](int v) { started.push_back(v); };
        animator->SetGraph(graph);
    }
    void Frame() { engine.Tick(1.0f / 60); }
};

TEST_F(AnimatorTest, EntryStateStartsAtTheFirstUpdateAndTriggersMove) {
    EXPECT_TRUE(started.empty());
    Frame();
    EXPECT_EQ(started, (std::vector<int>{0}));
    animator->SetTrigger("Run");
    EXPECT_EQ(animator->currentStateValue(), 0);  // taken at the late step, not at once
    Frame();
    EXPECT_EQ(animator->currentStateName(), "Run");
    EXPECT_EQ(started, (std::vector<int>{0, 1}));
}

TEST_F(AnimatorTest, ATriggerNoTransitionTakesDoesNotLinger) {
    Frame();
    animator->SetTrigger("Run");
    Frame();
    animator->SetTrigger("Run");  // already running: no self transition
    animator->SetTrigger("Win");  // Win only leads out of Idle
    Frame();
    EXPECT_EQ(started, (std::vector<int>{0, 1}));
    // Had they lingered, reaching Idle would jump on to Win, and Run would restart.
    animator->SetTrigger("Idle");
    // The first frame takes Idle; the second gives a leftover Win or Run the chance to show
    // itself.
    Frame();
    Frame();
    EXPECT_EQ(started, (std::vector<int>{0, 1, 0}));
}

TEST_F(AnimatorTest, TriggersSetInOneFrameAreTakenInTheOrderTheyWereSet) {
    Frame();
    animator->SetTrigger("Hit");
    animator->SetTrigger("Run");
    Frame();
    // Both moves happen within one frame: Hit starts and Run replaces it straight away.
    EXPECT_EQ(started, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(animator->currentStateName(), "Run");
    // And the other way round.
    animator->SetTrigger("Run");
    animator->SetTrigger("Hit");
    Frame();
    // The figure was already in Run, so the Run trigger does nothing and Hit is taken after it. In
    // the opposite order Run would follow Hit and be the final state.
    EXPECT_EQ(animator->currentStateName(), "Hit");
}

TEST_F(AnimatorTest, ExitTimeAndValueConditions) {
    Frame();
    animator->SetTrigger("Hit");
    Frame();
    // Hit was entered in the frame before this loop, so 25 frames make 25/60 = 0.417 s, short of
    // the 0.5 exit time. Six more make 31/60 = 0.517 s, just past it.
    for (int i = 0; i < 25; ++i) Frame();  // 0.42 s in Hit
    EXPECT_EQ(animator->currentStateName(), "Hit");
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(animator->currentStateName(), "Idle");

    animator->SetFloat("speed", 2);
    animator->SetBool("scared", true);
    Frame();
    EXPECT_EQ(animator->currentStateName(), "Idle");  // too fast to be scared
    animator->SetFloat("speed", 0);
    Frame();
    EXPECT_EQ(animator->currentStateName(), "Scared");
    EXPECT_EQ(animator->currentStateValue(), 7);
    animator->SetBool("scared", false);
    Frame();
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, RebindAndUpdateByZeroRestartTheEntryStateAtOnce) {
    Frame();
    animator->SetTrigger("Run");
    animator->SetBool("scared", true);
    Frame();
    started.clear();
    animator->Rebind();
    EXPECT_FALSE(animator->GetBool("scared"));  // defaults back
    // No engine frame is needed here: an update of zero length is enough to start the entry state.
    // The list was cleared before, so exactly one start is expected.
    animator->Update(0);
    EXPECT_EQ(started, (std::vector<int>{0}));
    EXPECT_EQ(animator->currentStateName(), "Idle");

    // From inside StartAnimEvent: a rebind and update by 0 joins the running update.
    started.clear();
    animator->StartAnimEvent = [this](int v) {
        started.push_back(v);
        // Only Hit's value triggers the rebind, so the starts of Idle and Run that follow do not
        // repeat it.
        if (v == 2) {
            animator->Rebind();
            animator->Update(0);
            animator->SetTrigger("Run");
        }
    };
    animator->SetTrigger("Hit");
    Frame();
    // One frame covers it all: Hit starts, the rebind brings Idle back, and the trigger set in the
    // callback moves on to Run.
    EXPECT_EQ(started, (std::vector<int>{2, 0, 1}));
}

TEST_F(AnimatorTest, ReenablingStartsOverAndUnknownNamesWarnOnce) {
    Frame();
    animator->SetTrigger("Run");
    Frame();
    animator->gameObject().SetActive(false);
    animator->gameObject().SetActive(true);
    // Clearing after the switch off and on means that only starts from the next frame count. Run
    // is forgotten and Idle begins again.
    started.clear();
    Frame();
    EXPECT_EQ(started, (std::vector<int>{0}));

    ngtest::LogCapture log;
    animator->SetTrigger("Jump");
    animator->SetTrigger("Jump");
    // The second call with the same unknown name must add no line.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.ContainsSubstring("has no parameter \"Jump\""));
}

// The first four documents must give no graph at all. The last two load, but their one transition
// is dropped with a message.
TEST(StateGraphTest, BrokenGraphsFailOrSkipWithTheFieldNamed) {
    struct Case {
        const char* doc;
        bool loads;
        const char* field;
    };
    const Case cases[] = {
        {R"({"states": []})", false, "states"},
        {R"({"graph": {"entry": "Nope"}, "states": [{"name": "A", "value": 0}]})", false, "graph.entry"},
        {R"({"states": [{"name": "A", "value": "zero"}]})", false, "states[0].value"},
        {R"({"states": [{"name": "A", "value": 0}], "transitions": [{"from": "any", "to": "B"}]})", false,
         "transitions[0].to"},
        {R"({"states": [{"name": "A", "value": 0}, {"name": "B", "value": 1}],
             "transitions": [{"from": "A", "to": "B"}]})",
         true, "neither conditions nor an exit time"},
        {R"({"states": [{"name": "A", "value": 0}, {"name": "B", "value": 1}],
             "transitions": [{"from": "A", "to": "B", "when": [{"trigger": "Ghost"}]}]})",
         true, "no parameter \"Ghost\""},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps an earlier case's message from satisfying this one's
        // check.
        ngtest::LogCapture log;
        auto g = ParseStateGraph(std::string_view(c.doc), "g.json");
        EXPECT_EQ(static_cast<bool>(g), c.loads) << c.doc;
        EXPECT_TRUE(log.ContainsSubstring(c.field)) << c.doc;
        if (g) {
            // Each document that loads declares exactly one transition, so an empty list proves it
            // was skipped.
            EXPECT_TRUE(g->transitions.empty());
        }
    }
}

}  // namespace
