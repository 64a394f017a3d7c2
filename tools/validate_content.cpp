// validate_content CONTENT_DIR: checks the game's content and prints every fault found.
// Exits 0 when all checks pass, 1 when any fails, 2 on wrong usage. Each check is one entry of
// kChecks; add new content kinds there.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/content.h"
#include "game/data/content_tables_loader.h"
#include "game/data/game_data.h"
#include "game/match/level_data.h"
#include "game/match/level_validation.h"

namespace {

using Faults = std::vector<std::string>;

// Every level template the match controller can draw.
std::vector<int> LevelNumbers() {
    std::vector<int> numbers(GameData::LevelNormal.begin(), GameData::LevelNormal.end());
    numbers.insert(numbers.end(), GameData::LevelTrain.begin(), GameData::LevelTrain.end());
    return numbers;
}

// Every kind a spot holds or is dealt needs its row in the missions table, or the spot has no pictures.
void CheckMissionKinds(const std::vector<LevelData>& levels, Faults& faults) {
    nlohmann::json doc;
    std::string error;
    MissionIngameData table;
    std::vector<std::string> tableErrors;
    if (!ng::content::LoadJson(ng::content::Path(kMissionsTableFile), doc, error)) {
        faults.push_back(error);
        return;
    }
    ParseMissionIngameData(doc, kMissionsTableFile, table,
                           tableErrors);  // the table's own faults are its check's
    bool dealt = false;
    for (const LevelData& level : levels)
        for (const LevelMissionSpot& s : level.missionSpots) {
            dealt = dealt || s.randomMission;
            if (!s.randomMission && !table.GetMissionIngameInfo(s.missionIngameName))
                faults.push_back(level.name + ": mission spot " + std::to_string(s.id) + " kind " +
                                 ToString(s.missionIngameName) + " has no row in " + kMissionsTableFile);
        }
    if (!dealt) return;
    for (int32_t value : GameData::MissionRandom) {
        MissionIngameName kind{};
        if (!FromInt(value, kind) || !table.GetMissionIngameInfo(kind))
            faults.push_back(std::string("the dealt mission kind ") + std::to_string(value) +
                             " has no row in " + kMissionsTableFile);
    }
}

void CheckLevels(Faults& faults) {
    std::vector<LevelData> loaded;
    for (int n : LevelNumbers()) {
        LevelData level;
        std::string error;
        if (!LoadLevelData("Levels/Level_" + std::to_string(n), level, error)) {
            faults.push_back(error);
            continue;
        }
        for (std::string& m : ValidateLevel(level)) faults.push_back(std::move(m));
        std::printf(
            "  %s: %d x %d, %d walkable cells, %zu roaming positions, %zu mission spots, %zu vents, "
            "%zu cabinets, %zu doors, %zu monster spawns, %zu machines\n",
            level.name.c_str(), level.mapWidth, level.mapHeight, ScanLevelPathGrid(level).WalkableCount(),
            LevelRoamingGrid(level).size(), level.missionSpots.size(), level.vents.size(),
            level.cabinets.size(), level.doors.size(), level.monsterSpawns.size(), level.machines.size());
        // The kind decides which rules the level was checked by; it must match the nights it is drawn for.
        bool train = std::find(GameData::LevelTrain.begin(), GameData::LevelTrain.end(), n) !=
                     GameData::LevelTrain.end();
        if (train && level.kind != LevelKind::Train)
            faults.push_back(level.name +
                             ": levelKind is \"normal\" but the match draws it for the machine night");
        if (!train && level.kind != LevelKind::Normal)
            faults.push_back(level.name +
                             ": levelKind is not \"normal\" but the match draws it for the other nights");
        loaded.push_back(std::move(level));
    }
    // The tutorial scenes' maps, read through the same reader and checked by their own rules.
    for (const char* name : {"TutorialScene", "TutorialMode3Scene"}) {
        LevelData level;
        std::string error;
        if (!LoadLevelData(std::string("Levels/") + name, level, error)) {
            faults.push_back(error);
            continue;
        }
        if (level.kind != LevelKind::Tutorial)
            faults.push_back(level.name + ": levelKind must be \"tutorial\" for a tutorial scene's map");
        for (std::string& m : ValidateLevel(level)) faults.push_back(std::move(m));
        std::printf("  %s: %d x %d, %d walkable cells, %zu mission spots, %zu doors, %zu machines, %s\n",
                    level.name.c_str(), level.mapWidth, level.mapHeight,
                    ScanLevelPathGrid(level).WalkableCount(), level.missionSpots.size(), level.doors.size(),
                    level.machines.size(), level.tutorial.key ? "a target object" : "no target object");
        loaded.push_back(std::move(level));
    }
    CheckMissionKinds(loaded, faults);
}

struct Check {
    const char* name;
    std::function<void(Faults&)> run;
};

const Check kChecks[] = {
    {"levels", CheckLevels},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR\n", argv[0]);
        return 2;
    }
    ng::content::SetDir(argv[1]);
    int failed = 0;
    for (const Check& check : kChecks) {
        Faults faults;
        check.run(faults);
        if (faults.empty()) {
            std::printf("%s: ok\n", check.name);
            continue;
        }
        ++failed;
        std::printf("%s: %zu fault%s\n", check.name, faults.size(), faults.size() == 1 ? "" : "s");
        for (const std::string& f : faults) std::printf("  %s\n", f.c_str());
    }
    std::printf("%d of %zu checks failed\n", failed, std::size(kChecks));
    return failed == 0 ? 0 : 1;
}
