// The Showcase's shots, built from the levels' content and the skeleton data.
#include <algorithm>
#include <utility>

#include "engine/anim/anim_assets.h"
#include "engine/core/log.h"
#include "game/match/level_data.h"
#include "game/showcase/showcase_scene.h"

namespace {

// One entry per monster: the content name its figure is built from, the label under it, and the
// animation it plays on a tour.
struct MonsterLook {
    const char* skeleton;
    const char* name;
    const char* tourAnimation;
};
// The order here is the left to right order in each monster line-up and the order of the monsters
// in a tour. It also sets the order in which monster animations are collected.
constexpr MonsterLook kMonsters[] = {
    {"grabbo", "Grabbo", "scan"}, {"stilta", "Stilta", "idle"}, {"clanko", "Clanko", "open_idle"}};
constexpr const char* kSurvivor = kShowcaseSurvivor;

// Upper limits, not fixed sizes: Chunks evens the groups out, so a shot can hold fewer figures
// than this.
constexpr int kSurvivorsPerAnimationShot = 4;
constexpr int kSurvivorsPerSkinShot = 6;
// The camera: close on survivors, a little farther on the big monsters, far on a tour.
constexpr float kSurvivorZoom = 2.4f, kSkinZoom = 2.6f, kMonsterZoom = 3.4f, kTourZoom = 5.5f;
constexpr float kStageSeconds = 3.0f, kTourSeconds = 6.0f;

std::string PlaceName(const std::string& wallStyle) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"office_carpet", "Office"},         {"school_lino", "School"},
        {"hospital_tiles", "Hospital"},      {"warehouse_concrete", "Warehouse"},
        {"train_platform", "Train station"}, {"train_carriage", "Train"},
    };
    for (const auto& [style, name] : kNames)
        if (wallStyle == style) return name;
    // A style missing from the table shows its raw content name, so a level with a new style still
    // gets a caption.
    return wallStyle;
}

std::string Join(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : separator) + p;
    return out;
}

bool StartsWith(const std::string& s, const char* prefix) {
    // Searching backwards from position 0 can only match at the very start, so the rest of the
    // string is not scanned.
    return s.rfind(prefix, 0) == 0;
}

// The survivor's skins by family, in the data's order.
std::vector<std::string> SkinsStartingWith(const ng::anim::SkeletonData& data, const char* prefix) {
    std::vector<std::string> out;
    for (const auto& skin : data.skins)
        if (StartsWith(skin->name(), prefix)) out.push_back(skin->name());
    return out;
}

ShowcaseFigure Survivor(std::vector<std::string> skins, std::string animation, std::string label) {
    return ShowcaseFigure{kSurvivor, std::move(skins), std::move(animation), std::move(label), ""};
}

// At most `size` to a group, the groups as even as they can be (no lonely last one).
template <class T>
std::vector<std::vector<T>> Chunks(const std::vector<T>& all, size_t size) {
    std::vector<std::vector<T>> out;
    // A size of 0 would divide by zero below; an empty list gives no groups and so no shots.
    if (all.empty() || size == 0) return out;
    // Rounds up: 10 items at 4 to a group give (10 + 3) / 4 = 3 groups.
    const size_t groups = (all.size() + size - 1) / size;
    size_t at = 0;
    for (size_t g = 0; g < groups; ++g) {
        // The remainder goes one each to the first groups: 10 items in 3 groups become 4, 3 and 3.
        // Since the group count was rounded up, no group exceeds size.
        const size_t n = all.size() / groups + (g < all.size() % groups ? 1 : 0);
        out.emplace_back(all.begin() + static_cast<long>(at), all.begin() + static_cast<long>(at + n));
        at += n;
    }
    return out;
}

// Takes a zero-based index and counts from one in the text: index 0 of 3 reads "1 of 3".
std::string Part(const std::string& what, size_t index, size_t count) {
    return what + " " + std::to_string(index + 1) + " of " + std::to_string(count);
}

// The line-ups, in the order they are shown.
std::vector<ShowcaseShot> StageShots() {
    std::vector<ShowcaseShot> shots;
    auto survivor = ng::anim::AnimAssets::Shared().Skeleton(kSurvivor);
    if (survivor) {
        // The "Char/B" skins come before the "Char/A" ones, so the first figures of the animation
        // shots wear B skins.
        const std::vector<std::string> bodies = [&] {
            std::vector<std::string> b = SkinsStartingWith(*survivor, "Char/B"),
                                     a = SkinsStartingWith(*survivor, "Char/A");
            b.insert(b.end(), a.begin(), a.end());
            return b;
        }();
        const std::vector<std::string> items = SkinsStartingWith(*survivor, "Item/");
        std::vector<std::string> animations;
        for (const auto& a : survivor->animations) animations.push_back(a.name);

        // Every animation, each figure in the next body skin so the skins show in motion too.
        size_t body = 0, item = 0;
        auto groups = Chunks(animations, kSurvivorsPerAnimationShot);
        for (size_t g = 0; g < groups.size(); ++g) {
            ShowcaseShot s;
            s.title = Part("Survivor animations", g, groups.size());
            s.id = "survivor_anims_" + std::to_string(g + 1);
            s.zoom = kSurvivorZoom;
            for (const std::string& name : groups[g]) {
                std::vector<std::string> look;
                // The counter runs on from shot to shot and wraps: with 5 bodies the sixth
                // animation wears the first one again. Without bodies the list stays empty, which
                // means the default look.
                if (!bodies.empty()) look.push_back(bodies[body++ % bodies.size()]);
                // Carrying animations hold a carried object.
                if (name.find("_item") != std::string::npos && !items.empty())
                    look.push_back(items[item++ % items.size()]);
                s.figures.push_back(Survivor(look, name, name + "\n" + Join(look, " + ")));
            }
            shots.push_back(std::move(s));
        }
        auto bodyGroups = Chunks(bodies, kSurvivorsPerSkinShot);
        for (size_t g = 0; g < bodyGroups.size(); ++g) {
            ShowcaseShot s;
            s.title = Part("Survivor skins", g, bodyGroups.size());
            s.id = "survivor_skins_" + std::to_string(g + 1);
            s.zoom = kSkinZoom;
            for (const std::string& skin : bodyGroups[g]) s.figures.push_back(Survivor({skin}, "idle", skin));
            shots.push_back(std::move(s));
        }
        auto itemGroups = Chunks(items, kSurvivorsPerSkinShot);
        for (size_t g = 0; g < itemGroups.size(); ++g) {
            ShowcaseShot s;
            s.title = Part("Carried objects", g, itemGroups.size());
            s.id = "carried_" + std::to_string(g + 1);
            s.zoom = kSkinZoom;
            for (size_t i = 0; i < itemGroups[g].size(); ++i) {
                std::vector<std::string> look;
                // Each group starts 6 bodies further on, however many figures the group before it
                // really had. With 5 bodies, group 1 figure 2 takes (6 + 2) % 5 = body 3.
                if (!bodies.empty()) look.push_back(bodies[(g * kSurvivorsPerSkinShot + i) % bodies.size()]);
                look.push_back(itemGroups[g][i]);
                // The list is never empty here because the item was just added. Its front is the
                // body, or the item itself when the data has no bodies.
                s.figures.push_back(Survivor(look, "idle_item", itemGroups[g][i] + "\n" + look.front()));
            }
            shots.push_back(std::move(s));
        }
    }
    // Monster animations: the three side by side in the same one (the union of their names).
    std::vector<std::string> monsterAnimations;
    // Names are kept in the order first met, so the first monster's animations lead and the others
    // add only what is new. A skeleton that comes back null adds no names.
    for (const MonsterLook& m : kMonsters)
        if (auto data = ng::anim::AnimAssets::Shared().Skeleton(m.skeleton))
            for (const auto& a : data->animations)
                if (std::find(monsterAnimations.begin(), monsterAnimations.end(), a.name) ==
                    monsterAnimations.end())
                    monsterAnimations.push_back(a.name);
    for (size_t i = 0; i < monsterAnimations.size(); ++i) {
        const std::string& name = monsterAnimations[i];
        ShowcaseShot s;
        s.title = Part("Monster animations", i, monsterAnimations.size()) + ":  " + name;
        s.id = "monsters_" + name;
        s.zoom = kMonsterZoom;
        // All three monsters are added for each name, even when the name was found in just one
        // monster's data.
        for (const MonsterLook& m : kMonsters) {
            ShowcaseFigure f{m.skeleton, {}, name, m.name, ""};
            // Carrying: a caught survivor hangs in the hand.
            if (name.find("carry") != std::string::npos)
                f.caughtAnimation = name.find("run") != std::string::npos ? "caught_run" : "caught_idle";
            s.figures.push_back(std::move(f));
        }
        shots.push_back(std::move(s));
    }
    return shots;
}

}  // namespace

std::vector<ShowcaseShot> BuildShowcasePlan() {
    std::vector<int> levels;
    std::vector<std::string> places;
    // Only levels 1 to 6 are tried, so a seventh needs this bound raised.
    for (int n = 1; n <= 6; ++n) {
        LevelData data;
        std::string error;
        if (!LoadLevelData("Levels/Level_" + std::to_string(n), data, error)) {
            ng::log::Warning("showcase: Level_" + std::to_string(n) + " left out: " + error);
            continue;
        }
        // Both lists grow together and share an index. After a skipped level that index no longer
        // matches the level number, which is why the number itself is stored.
        levels.push_back(n);
        places.push_back(PlaceName(data.wallStyle));
    }
    std::vector<ShowcaseShot> stage = StageShots();
    std::vector<ShowcaseShot> plan;
    // The first line-up not yet handed out. It runs on across levels, so each line-up is shown on
    // one level only.
    size_t next = 0;
    // Counts loaded levels, not level numbers. When none loads, the loop does not run and the plan
    // is empty, line-ups included.
    for (size_t l = 0; l < levels.size(); ++l) {
        const int n = levels[l];
        // The two escaped bytes are a middle dot in UTF-8. The space after them also ends the hex
        // escape.
        const std::string place = "Level_" + std::to_string(n) + " \xC2\xB7 " + places[l];
        ShowcaseShot tour;
        tour.kind = ShowcaseShot::Kind::Tour;
        tour.level = n;
        tour.place = place;
        tour.title = "Night tour";
        tour.id = "level" + std::to_string(n) + "_tour";
        tour.zoom = kTourZoom;
        tour.seconds = kTourSeconds;
        // Steps by 5 so neighbouring levels get different runners: six loaded levels give 0, 5,
        // 10, 15, 20 and then 25 % 24 = 1. The skin name is built here without looking it up in
        // the skeleton data.
        const std::string runnerSkin = "Char/B" + std::to_string((l * 5) % 24);
        tour.figures.push_back(Survivor({runnerSkin}, "run", runnerSkin));
        for (const MonsterLook& m : kMonsters)
            tour.figures.push_back({m.skeleton, {}, m.tourAnimation, m.name, ""});
        plan.push_back(std::move(tour));
        // This level's share of the line-ups, spread evenly.
        const size_t share = (stage.size() - next + (levels.size() - l) - 1) / (levels.size() - l);
        // The share is what is left divided by the levels left, rounded up. With 20 line-ups and 6
        // levels that gives 4, 4, 3, 3, 3, 3. The last level divides by 1 and takes the whole
        // rest, so none is dropped.
        for (size_t i = 0; i < share && next < stage.size(); ++i, ++next) {
            ShowcaseShot s = std::move(stage[next]);
            s.level = n;
            s.place = place;
            s.seconds = kStageSeconds;
            // The prefix depends on how the line-ups were shared out, so adding an animation or
            // losing a level can change the ids of other shots too. Anything that refers to these
            // ids has to follow.
            s.id = "level" + std::to_string(n) + "_" + s.id;
            plan.push_back(std::move(s));
        }
    }
    return plan;
}
