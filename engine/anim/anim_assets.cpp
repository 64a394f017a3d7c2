/*
 * Fills two maps on demand: a known name returns the stored pointer, while a new one is checked,
 * loaded from its JSON file and stored whatever the outcome, so a null result also counts as
 * known.
 */
#include "engine/anim/anim_assets.h"

#include "engine/anim/skeleton_json.h"
#include "engine/core/log.h"

namespace ng::anim {

namespace {
// Content names stay inside their folder.
bool SafeName(const std::string& name, const char* kind) {
    // Refuses ".." anywhere, even inside a name like "a..b"; a plain slash passes, so subfolders
    // can be named.
    if (!name.empty() && name.find("..") == std::string::npos) return true;
    log::Warning(std::string("anim assets: bad ") + kind + " name \"" + name + "\"");
    return false;
}
}  // namespace

AnimAssets& AnimAssets::Shared() {
    static AnimAssets assets;
    return assets;
}

SkeletonDataPtr AnimAssets::Skeleton(const std::string& name) {
    if (auto it = skeletons_.find(name); it != skeletons_.end()) return it->second;
    // Bad names stay out of the folder.
    SkeletonDataPtr d =
        SafeName(name, "skeleton") ? LoadSkeletonData("skeletons/" + name + ".json") : nullptr;
    skeletons_.emplace(name, d);
    return d;
}

StateGraphPtr AnimAssets::Graph(const std::string& name) {
    if (auto it = graphs_.find(name); it != graphs_.end()) return it->second;
    StateGraphPtr g = SafeName(name, "state graph") ? LoadStateGraph("graphs/" + name + ".json") : nullptr;
    graphs_.emplace(name, g);
    return g;
}

void AnimAssets::Clear() {
    skeletons_.clear();
    graphs_.clear();
}

}  // namespace ng::anim
