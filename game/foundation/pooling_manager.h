/*
 * Joins two lists by kind: the configured templates and the live groups made from them. OnCreate
 * runs the singleton check and OnStart fills the groups.
 */
#pragma once
// The object pool: pre-creates scene objects of each kind from templates at start, hands out
// inactive ones, and grows on demand. Objects go back by being deactivated.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/foundation/mono_singletons.h"

// The numbers index the name table behind ToString, so a new kind needs its name at the same
// position there.
enum class NamePrefabPool : int32_t {
    None = 0,
    ItemShowSpritePrefab = 1,
    ItemShowUIPrefab = 2,
    ItemRewardUIShow = 3,
    KeyLevel = 4,
    Character_Control = 5,
    Character_AI = 6,
    BossGrabbo_Control = 7,
    BossGrabboAI = 8,
    BossStiltaAI = 9,
    BossStilta_Control = 10,
    BossClanko_Control = 11,
    BossClankoAI = 12,
    LeavesEmptyGarbageTask = 13,
};
std::string ToString(NamePrefabPool kind);

struct PoolingInfo {
    std::string name;
    NamePrefabPool namePrefab = NamePrefabPool::None;
    std::vector<std::string> listPrefabs;  // template paths
    // Objects made at start for each entry of listPrefabs, not for the kind as a whole.
    int32_t countStartSpawn = 0;
};

struct ParrentPoolInfo {
    std::string name;
    NamePrefabPool namePool = NamePrefabPool::None;
    ng::Handle<ng::GameObject> parrentSpawnObj;
    // Holds active and idle members alike; a handle can outlive its object.
    std::vector<ng::Handle<ng::GameObject>> listObjectPool;
};

class PoolingManager : public SceneSingleton<PoolingManager> {
  public:
    std::vector<PoolingInfo> gameObjectPoolingInfo;
    std::vector<ParrentPoolInfo> listParrentPool;

    void OnCreate() override { CheckInstance(); }
    void OnStart() override { StartSpawnObject(); }

    void StartSpawnObject();
    // Returns null when no idle object exists and none can be made: no configuration, no templates
    // or a failed instantiation.
    ng::GameObject* GetObject(NamePrefabPool kind, ng::Transform* parent = nullptr);
    ng::GameObject* GetObject(NamePrefabPool kind, ng::Vec3 position, ng::Transform* parent = nullptr);
    void DisableAllObject();
    // Returns at once; the object is deactivated later, if it still exists by then.
    void DisableObject(ng::GameObject* obj, float seconds);

  private:
    ParrentPoolInfo MakeGroup(NamePrefabPool kind);
    const PoolingInfo* FindInfo(NamePrefabPool kind) const;
    ng::GameObject* MakeObject(const PoolingInfo& info, ParrentPoolInfo& group, ng::Transform* parent);
    ng::Routine DelayDisable(ng::Handle<ng::GameObject> obj, float seconds);
};
