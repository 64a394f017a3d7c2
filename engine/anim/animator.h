#pragma once
// Animator: runs a StateGraphData on an object. Game code sets triggers and values; at the late step
// (after every frame step, routine and tween) the graph takes its transitions, and each state that
// starts calls StartAnimEvent with the state's value, which is where the game plays the matching
// skeleton animation.
//
// Rules:
//   - The entry state starts at the first update after the graph is set, the component is enabled
//     or Rebind is called (Rebind also restores every parameter's default and drops triggers).
//   - An update takes, one after another, every transition that applies (at most 8 per update):
//     a transition applies when all its conditions hold and its exit time (seconds in the state)
//     has passed; "any state" transitions do not lead back to the current state unless the graph
//     allows it. Triggers are taken in the order they were set: when several transitions apply,
//     the one whose trigger is oldest wins, and older triggers that led nowhere are dropped then
//     (so "Run" then "Hit" while running ends in Hit).
//   - A trigger lasts until a transition takes it or the update ends, whichever comes first: a
//     trigger no transition wants (say "Run" while already running) is dropped, not kept for later.
//   - Update(0) does all this at once, without time passing (the "update by 0" of the game code).
//     Calls made from inside StartAnimEvent are safe; a nested Update joins the running one.
// Unknown parameter names are logged once per animator and ignored.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/anim/state_graph.h"
#include "engine/core/component.h"

namespace ng::anim {

class Animator final : public Component {
  public:
    // Sets the graph and rebinds (null: no graph; nothing happens).
    void SetGraph(StateGraphPtr graph);
    const StateGraphPtr& graph() const { return graph_; }

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;

    void Rebind();
    void Update(float delta);

    // -1 and "" before the entry state has started.
    int currentStateValue() const;
    const std::string& currentStateName() const;
    bool IsInState(const std::string& name) const { return currentStateName() == name; }
    float timeInState() const { return timeInState_; }

    // Called with the value of every state that starts.
    std::function<void(int value)> StartAnimEvent;
    bool useUnscaledTime = false;

    void OnEnable() override { Rebind(); }
    void OnLateUpdate() override;

  private:
    int Param(const std::string& name, bool quiet = false) const;
    const GraphTransition* Pick(uint64_t& order) const;
    bool Holds(const GraphCondition& c) const;
    void Enter(int state);

    StateGraphPtr graph_;
    std::vector<float> values_;
    std::vector<uint64_t> triggerSeq_;  // 0: not set; else the order it was set in
    uint64_t nextSeq_ = 1;
    int current_ = -1;
    bool needsEnter_ = false;
    bool updating_ = false;
    float timeInState_ = 0;
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace ng::anim
