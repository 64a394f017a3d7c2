/*
 * Builds a StateGraphData from JSON text, a parsed document or a file. Parameters come first, then
 * states, the entry and the transitions, because transitions refer to states and their conditions
 * to parameters, and both are stored as indexes into what was read before. A fault in a parameter,
 * a state, the entry or a transition's ends fails the load and returns null. An unusable condition
 * costs only its transition, with a warning.
 */
#include "engine/anim/state_graph.h"

#include <unordered_set>

#include "engine/anim/json_reader.h"
#include "engine/core/content.h"

namespace ng::anim {

using detail::Idx;
using detail::Reader;
using nlohmann::json;

// The result is a position in states, so the order of that list must not change once transitions
// hold such indexes. -1 means not found.
int StateGraphData::FindState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int StateGraphData::FindParameter(const std::string& n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

bool ReadParameters(Reader& r, const json& doc, StateGraphData& g) {
    auto it = doc.find("parameters");
    if (it == doc.end()) return true;
    if (!it->is_array()) return r.Fail("parameters", "expected an array");
    for (size_t i = 0; i < it->size(); ++i) {
        const json& p = (*it)[i];
        std::string path = Idx("parameters", i);
        if (!p.is_object()) return r.Fail(path, "expected an object");
        GraphParameter gp;
        gp.name = r.Str(p, "name", path);
        // Each parameter is added only after its checks, so this lookup sees just the earlier ones
        // and catches the second use of a name.
        if (gp.name.empty() || g.FindParameter(gp.name) >= 0)
            return r.Fail(path + ".name", "missing or duplicate");
        std::string type = r.Str(p, "type", path);
        // A parameter without a type is a trigger.
        if (type == "trigger" || type.empty())
            gp.type = GraphParameter::Type::Trigger;
        else if (type == "bool")
            gp.type = GraphParameter::Type::Bool;
        else if (type == "int")
            gp.type = GraphParameter::Type::Int;
        else if (type == "float")
            gp.type = GraphParameter::Type::Float;
        else
            return r.Fail(path + ".type", "expected trigger, bool, int or float, found \"" + type + "\"");
        // Defaults of all types are kept as a float, with true as 1 and false as 0. A default of
        // another kind is only warned about, and the parameter keeps its initial value.
        if (auto d = p.find("default"); d != p.end()) {
            if (d->is_boolean())
                gp.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
            else if (d->is_number())
                gp.defaultValue = d->get<float>();
            else
                r.Warn(path + ".default", "expected a number or true/false");
        }
        g.parameters.push_back(gp);
    }
    return true;
}

bool ReadStates(Reader& r, const json& doc, StateGraphData& g) {
    auto it = doc.find("states");
    // At least one state is required, because a graph without a named entry starts at index 0.
    if (it == doc.end() || !it->is_array() || it->empty())
        return r.Fail("states", "expected a non-empty array");
    for (size_t i = 0; i < it->size(); ++i) {
        const json& s = (*it)[i];
        std::string path = Idx("states", i);
        if (!s.is_object()) return r.Fail(path, "expected an object");
        GraphState gs;
        gs.name = r.Str(s, "name", path);
        if (gs.name.empty() || g.FindState(gs.name) >= 0)
            return r.Fail(path + ".name", "missing or duplicate");
        auto v = s.find("value");
        // The value must be written as a whole number: 2 is accepted, while 2.0 is parsed as a
        // floating-point number and fails the load.
        if (v == s.end() || !v->is_number_integer()) return r.Fail(path + ".value", "expected an integer");
        gs.value = v->get<int>();
        g.states.push_back(gs);
    }
    return true;
}

// One condition; false (condition unusable) with a warning.
bool ReadCondition(Reader& r, const json& c, const StateGraphData& g, const std::string& path,
                   GraphCondition& out) {
    if (!c.is_object()) {
        r.Warn(path, "expected an object");
        return false;
    }
    using Mode = GraphCondition::Mode;
    static const std::pair<const char*, Mode> kNamed[] = {
        {"trigger", Mode::Trigger}, {"if", Mode::If}, {"ifNot", Mode::IfNot}};
    // In the short forms the key is the test and its value the parameter's name, as in {"if":
    // "grounded"}. The first key present in the order trigger, if, ifNot decides, and the rest of
    // the object is ignored.
    for (auto [key, mode] : kNamed) {
        if (!c.contains(key)) continue;
        std::string p = r.Str(c, key, path);
        out.parameter = g.FindParameter(p);
        out.mode = mode;
        if (out.parameter < 0) {
            r.Warn(path + "." + key, "no parameter \"" + p + "\"");
            return false;
        }
        return true;
    }
    std::string p = r.Str(c, "param", path);
    out.parameter = g.FindParameter(p);
    if (out.parameter < 0) {
        r.Warn(path + ".param", "no parameter \"" + p + "\"");
        return false;
    }
    static const std::pair<const char*, Mode> kCompared[] = {{"greater", Mode::Greater},
                                                             {"less", Mode::Less},
                                                             {"equals", Mode::Equals},
                                                             {"notEqual", Mode::NotEqual}};
    // {"param": "speed", "greater": 0.5} gives mode Greater with threshold 0.5. Only one
    // comparison is taken per condition, in the order of the table: with both "greater" and "less"
    // present, "less" is not read.
    for (auto [key, mode] : kCompared) {
        if (!c.contains(key)) continue;
        out.mode = mode;
        out.threshold = r.Num(c, key, 0, path);
        return true;
    }
    r.Warn(path, "expected trigger, if, ifNot, or param with greater, less, equals or notEqual");
    return false;
}

// Needs g's parameters and states complete. An unknown state at either end fails the load, while
// other faults drop the one transition and reading goes on.
bool ReadTransitions(Reader& r, const json& doc, StateGraphData& g) {
    auto it = doc.find("transitions");
    if (it == doc.end()) return true;
    if (!it->is_array()) return r.Fail("transitions", "expected an array");
    for (size_t i = 0; i < it->size(); ++i) {
        const json& t = (*it)[i];
        std::string path = Idx("transitions", i);
        if (!t.is_object()) {
            r.Warn(path, "expected an object; skipped");
            continue;
        }
        GraphTransition gt;
        std::string from = r.Str(t, "from", path), to = r.Str(t, "to", path);
        // -1 stands for "any" here but is also what FindState returns for an unknown name, so the
        // check below has to look at the text again to tell them apart. "any" has no such meaning
        // for "to".
        gt.from = from == "any" ? -1 : g.FindState(from);
        gt.to = g.FindState(to);
        if (gt.to < 0) return r.Fail(path + ".to", "no state \"" + to + "\"");
        if (from != "any" && gt.from < 0)
            return r.Fail(path + ".from", "no state \"" + from + "\" (or \"any\")");
        // -1 means no exit time; 0 is a real one.
        gt.exitTime = r.Num(t, "exitTime", -1, path);
        gt.canTransitionToSelf = r.Bool(t, "canTransitionToSelf", false, path);
        // One bad condition drops the whole transition, as leaving out just that condition would
        // let the transition be taken more easily than written. The loop still runs to the end, so
        // every bad condition gets its warning.
        bool usable = true;
        if (auto w = t.find("when"); w != t.end()) {
            if (!w->is_array()) {
                r.Warn(path + ".when", "expected an array of conditions; transition skipped");
                continue;
            }
            for (size_t k = 0; k < w->size(); ++k) {
                GraphCondition c;
                if (ReadCondition(r, (*w)[k], g, Idx(path + ".when", k), c))
                    gt.conditions.push_back(c);
                else
                    usable = false;
            }
        }
        if (!usable) {
            r.Warn(path, "transition skipped");
            continue;
        }
        // A transition with "exitTime": 0 and no conditions passes this test; one with neither is
        // dropped.
        if (gt.conditions.empty() && gt.exitTime < 0) {
            r.Warn(path, "has neither conditions nor an exit time, so it would always be taken; skipped");
            continue;
        }
        g.transitions.push_back(std::move(gt));
    }
    return true;
}

}  // namespace

StateGraphPtr ParseStateGraph(const json& doc, const std::string& source, std::string* error) {
    Reader r("state graph", source);
    auto g = std::make_shared<StateGraphData>();
    if (!doc.is_object()) {
        r.Fail("(document)", "expected a JSON object");
    } else if (ReadParameters(r, doc, *g) && ReadStates(r, doc, *g)) {
        std::string entry;
        if (auto gr = doc.find("graph"); gr != doc.end() && gr->is_object()) {
            g->name = r.Str(*gr, "name", "graph");
            entry = r.Str(*gr, "entry", "graph");
        }
        // No entry name means the first state. A name that is not found gives -1 and fails the
        // load before the transitions are read.
        g->entry = entry.empty() ? 0 : g->FindState(entry);
        if (g->entry < 0)
            r.Fail("graph.entry", "no state \"" + entry + "\"");
        else
            ReadTransitions(r, doc, *g);
    }
    // Every failure above ends here, including those in ReadTransitions, whose result is not
    // looked at: the reader remembers that it failed and its first message.
    if (r.failed()) {
        if (error) *error = r.firstError();
        return nullptr;
    }
    if (g->name.empty()) g->name = source;
    return g;
}

StateGraphPtr ParseStateGraph(std::string_view text, const std::string& source, std::string* error) {
    // The last argument turns exceptions off, so bad text comes back as a discarded value, which
    // must be tested before the document is used.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        std::string msg = source + ": not valid JSON";
        log::Warning("state graph " + msg);
        if (error) *error = msg;
        return nullptr;
    }
    return ParseStateGraph(doc, source, error);
}

StateGraphPtr LoadStateGraph(const std::string& path, std::string* error) {
    // A path that starts with '/' is used as it is; any other is resolved by content::Path. The
    // full path then serves as the source, and so becomes the name of a graph that gives none.
    std::string full = !path.empty() && path[0] == '/' ? path : content::Path(path);
    json doc;
    std::string err;
    if (!content::LoadJson(full, doc, err)) {
        log::Warning("state graph " + err);
        if (error) *error = err;
        return nullptr;
    }
    return ParseStateGraph(doc, full, error);
}

}  // namespace ng::anim
