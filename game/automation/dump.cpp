/*
 * Turns the open screens into JSON and reads values back out of a finished dump. DumpUi goes
 * through the layers and has VisibleTexts walk each screen's object tree, while DumpLookup follows
 * a dotted path through whatever JSON it is given. The small readers at the end accept null, so
 * callers can pass widgets that may be missing.
 */
#include "game/automation/dump.h"

#include <cstdlib>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/foundation/canvas_manager.h"

namespace {
// Depth first: an object's own texts come before its children's, in child order. An inactive
// object or a fully transparent group ends the walk for its whole subtree.
void CollectTexts(const ng::GameObject& o, std::vector<std::string>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* g = o.GetComponent<ng::ui::CanvasGroup>(); g && g->enabled() && g->alpha <= 0) return;
    for (auto* t : o.GetComponents<ng::ui::Text>())
        if (t->enabled() && !t->text.empty() && t->color.a > 0) out.push_back(t->text);
    for (const ng::GameObject* c : o.children()) CollectTexts(*c, out);
}
}  // namespace

std::vector<std::string> VisibleTexts(const ng::GameObject& root) {
    std::vector<std::string> out;
    // CollectTexts looks only from root downwards, so transparency inherited from above has to be
    // tested here first.
    if (root.parent() && ng::ui::GroupStateOf(*root.parent()).alpha <= 0) return out;
    CollectTexts(root, out);
    return out;
}

nlohmann::ordered_json DumpUi() {
    nlohmann::ordered_json ui = nlohmann::ordered_json::object();
    nlohmann::ordered_json texts = nlohmann::ordered_json::object();
    for (int l = 0; l < kUILayerCount; ++l) {
        const auto layer = static_cast<eUILayer>(l);
        nlohmann::ordered_json ids = nlohmann::ordered_json::array();
        for (BaseUIMenu* s : CanvasManager::OpenScreens(layer)) {
            ids.push_back(s->UIIdentifier);
            std::string key = s->UIIdentifier;
            // The texts map is shared by all layers, so numbering runs across them: a third screen
            // with the same identifier finds "ID" and "ID#2" taken and gets "ID#3".
            for (int n = 2; texts.contains(key); ++n) key = s->UIIdentifier + "#" + std::to_string(n);
            texts[key] = VisibleTexts(s->gameObject());
        }
        ui[ToString(layer)] = std::move(ids);
    }
    ui["texts"] = std::move(texts);
    return ui;
}

const nlohmann::ordered_json* DumpLookup(const nlohmann::ordered_json& dump, const std::string& path,
                                         nlohmann::ordered_json& scratch) {
    const nlohmann::ordered_json* node = &dump;
    size_t start = 0;
    // The end is marked by start being one past the size. Using <= lets an empty path or a
    // trailing dot, as in "ui.", yield an empty part and so null.
    while (start <= path.size()) {
        const size_t dot = path.find('.', start);
        const std::string part =
            path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        start = dot == std::string::npos ? path.size() + 1 : dot + 1;
        if (part.empty()) return nullptr;
        // Tried before "length", so an object that has a real key of that name returns its value
        // instead of its size.
        if (node->is_object() && node->contains(part)) {
            node = &(*node)[part];
        } else if (part == "length" && (node->is_array() || node->is_object() || node->is_string())) {
            scratch = node->is_string() ? node->get_ref<const std::string&>().size() : node->size();
            // A length has nothing beneath it, so it must be the last part. The result points into
            // the caller's scratch and changes when that is reused.
            return start > path.size() ? &scratch : nullptr;
        } else if (node->is_array()) {
            char* end = nullptr;
            const long i = std::strtol(part.c_str(), &end, 10);
            // The whole part must be a number within the array: "2x", "-1" and an index equal to
            // the size all give null.
            if (!end || *end || i < 0 || static_cast<size_t>(i) >= node->size()) return nullptr;
            node = &(*node)[static_cast<size_t>(i)];
        } else {
            return nullptr;
        }
    }
    return node;
}

bool DumpShown(const ng::Component* c) {
    return c && c->gameObject().activeInHierarchy();
}

bool DumpShown(const ng::GameObject* o) {
    return o && o->activeInHierarchy();
}

std::string DumpText(const ng::ui::Text* t) {
    return t ? t->text : "";
}
