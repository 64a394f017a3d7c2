// The match screen's questions to the level, answered by the LevelController of the running scene.
// Without a level (a screen test, a scene without one) the calls do nothing and answer empty.
#include "engine/core/log.h"
#include "game/match/game_play_menu.h"
#include "game/match/key_level.h"
#include "game/match/level_controller.h"
#include "game/match/machine_controller.h"
#include "game/match/mission_in_game_controller.h"

namespace {

LevelController* Level() {
    // Exists() is asked first, so Instance() is reached only when there is a level. The links look
    // the level up again on each call and store no pointer to it.
    return LevelController::Exists() ? LevelController::Instance() : nullptr;
}

class LiveMatchLevelLink : public MatchLevelLink {
  public:
    void LoadAllDataMap() override {
        if (LevelController* level = Level()) {
            level->LoadAllDataMap();
        } else {
            ng::log::Warning("GamePlayMenu: no level to start the match in");
        }
    }

    // Night1 refreshes the keys, Night2 the mission spots, and any other value the machines.
    // Handles that no longer resolve are skipped in all three lists.
    void RefreshWaypointMarkers(ModeGameType night) override {
        LevelController* level = Level();
        if (!level) return;
        if (night == ModeGameType::Night1) {
            // Keys alone are also tested for being active in the hierarchy; an inactive key keeps
            // its marker as it was.
            for (auto& key : level->lstKey)
                if (KeyLevel* k = key.Get(); k && k->gameObject().activeInHierarchy()) k->CheckWaypoint();
        } else if (night == ModeGameType::Night2) {
            for (auto& spot : level->listMissionIngame)
                if (MissionInGameController* s = spot.Get()) s->CheckPointMission();
        } else {
            for (auto& machine : level->listMachineIngame)
                if (MachineController* m = machine.Get()) m->CheckPointMachine();
        }
    }

    // Kinds come in list order with duplicates kept. Empty handles are left out, so the result can
    // be shorter than listMissionIngame and its indices need not match.
    std::vector<MissionIngameName> MissionSpotKinds() override {
        std::vector<MissionIngameName> kinds;
        if (LevelController* level = Level())
            for (auto& spot : level->listMissionIngame)
                if (MissionInGameController* s = spot.Get()) kinds.push_back(s->missionIngameName);
        return kinds;
    }

    // Counts the entries of listCharacter without looking at their state.
    int32_t SurvivorCount() override {
        LevelController* level = Level();
        return level ? static_cast<int32_t>(level->listCharacter.size()) : 0;
    }
};

std::function<std::shared_ptr<MatchLevelLink>()>& Factory() {
    // Built on first use, so a factory can be set at any point of start-up.
    static std::function<std::shared_ptr<MatchLevelLink>()> f;
    return f;
}

}  // namespace

std::shared_ptr<MatchLevelLink> MakeMatchLevelLink() {
    // An installed factory has the last word, even if it returns null. Setting an empty function
    // brings the live link back for later calls.
    if (Factory()) return Factory()();
    return std::make_shared<LiveMatchLevelLink>();
}

void SetMatchLevelLinkFactory(std::function<std::shared_ptr<MatchLevelLink>()> factory) {
    Factory() = std::move(factory);
}
