#pragma once
// StateGraphData: an animation state graph (content/graphs/<name>.json, see docs/content-formats.md
// "State graphs"): named states with an integer value each, parameters (triggers, bools, integers,
// floats) and transitions with conditions, taken by an Animator. Immutable once loaded and shared
// by every Animator that uses it.
//
// Loading problems are logged as "state graph <source>: <field>: <reason>"; a broken structure
// (no states, an unknown entry state, a transition to an unknown state, duplicate names) returns
// null, a broken transition or condition is skipped with a warning.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ng::anim {

struct GraphParameter {
    enum class Type { Trigger, Bool, Int, Float };
    std::string name;
    Type type = Type::Trigger;
    float defaultValue = 0;
};

struct GraphCondition {
    enum class Mode { Trigger, If, IfNot, Greater, Less, Equals, NotEqual };
    int parameter = 0;
    Mode mode = Mode::Trigger;
    float threshold = 0;
};

struct GraphTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<GraphCondition> conditions;
    float exitTime = -1;  // seconds in the state before it may be taken; < 0: no such wait
    bool canTransitionToSelf = false;
};

struct GraphState {
    std::string name;
    int value = 0;  // handed to the Animator's StartAnimEvent when the state starts
};

class StateGraphData {
  public:
    std::string name;
    std::vector<GraphParameter> parameters;
    std::vector<GraphState> states;
    std::vector<GraphTransition> transitions;  // in the document's order
    int entry = 0;

    int FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;
};
using StateGraphPtr = std::shared_ptr<const StateGraphData>;

StateGraphPtr ParseStateGraph(const nlohmann::json& doc, const std::string& source,
                              std::string* error = nullptr);
StateGraphPtr ParseStateGraph(std::string_view text, const std::string& source, std::string* error = nullptr);
// A file; relative paths are under the content folder ("graphs/survivor.json").
StateGraphPtr LoadStateGraph(const std::string& path, std::string* error = nullptr);

}  // namespace ng::anim
