/*
 * Fills a group of reusable scene objects for each configured kind at start, then serves requests
 * by reactivating an idle member of the matching group. When none is idle, it instantiates another
 * from a randomly picked template and adds it to the group. The active flag marks an object as in
 * use, so callers give one back by deactivating it, at once or through the delayed routine. Groups
 * hold handles, since members can be destroyed elsewhere: lookups skip dead handles and
 * DisableAllObject drops them.
 */
#include "game/foundation/pooling_manager.h"

namespace {
// Indexed by the enum's numeric value, so the order must match NamePrefabPool: 7 gives
// BossGrabbo_Control.
const char* const kPoolNames[] = {
    "None",         "ItemShowSpritePrefab",  "ItemShowUIPrefab",   "ItemRewardUIShow",
    "KeyLevel",     "Character_Control",     "Character_AI",       "BossGrabbo_Control",
    "BossGrabboAI", "BossStiltaAI",          "BossStilta_Control", "BossClanko_Control",
    "BossClankoAI", "LeavesEmptyGarbageTask"};
constexpr const char* kDisableRoutine = "DisableObject";
}  // namespace

std::string ToString(NamePrefabPool kind) {
    // Values outside the table fall back to their digits: 14 gives "14" and -1 gives "-1".
    int v = static_cast<int>(kind);
    if (v >= 0 && v < static_cast<int>(std::size(kPoolNames))) return kPoolNames[v];
    return std::to_string(v);
}

ParrentPoolInfo PoolingManager::MakeGroup(NamePrefabPool kind) {
    ParrentPoolInfo group;
    group.name = ToString(kind) + " Pool";
    group.namePool = kind;
    ng::GameObject* holder = engine().CreateObject(group.name, &gameObject());
    holder->transform().SetLocalPosition({0, 0, 0});
    group.parrentSpawnObj = holder;
    return group;
}

const PoolingInfo* PoolingManager::FindInfo(NamePrefabPool kind) const {
    for (const auto& info : gameObjectPoolingInfo)
        if (info.namePrefab == kind) return &info;
    return nullptr;
}

void PoolingManager::StartSpawnObject() {
    for (const PoolingInfo& info : gameObjectPoolingInfo) {
        ParrentPoolInfo group = MakeGroup(info.namePrefab);
        if (!info.listPrefabs.empty()) {
            for (const std::string& path : info.listPrefabs) {
                // The count applies to each template: two paths with a count of 3 give six
                // objects.
                for (int i = 0; i < info.countStartSpawn; ++i) {
                    ng::GameObject* o = engine().Instantiate(path, group.parrentSpawnObj.Get());
                    if (!o) continue;
                    o->SetName(ToString(info.namePrefab));
                    o->SetActive(false);
                    group.listObjectPool.emplace_back(o);
                }
            }
        } else {
            ng::log::Info(group.name + " prefab is null");
        }
        // Stored even when empty, so that GetObject finds this group instead of making a second
        // holder.
        listParrentPool.push_back(std::move(group));
    }
}

ng::GameObject* PoolingManager::MakeObject(const PoolingInfo& info, ParrentPoolInfo& group,
                                           ng::Transform* parent) {
    if (info.listPrefabs.empty()) return nullptr;  // the empty template
    const std::string& path = info.listPrefabs[static_cast<size_t>(
        engine().random().Range(0, static_cast<int>(info.listPrefabs.size())))];
    ng::GameObject* under = parent ? &parent->gameObject() : group.parrentSpawnObj.Get();
    ng::GameObject* o = engine().Instantiate(path, under);
    if (!o) return nullptr;
    o->SetName(ToString(info.namePrefab));
    // Joining the group lets later calls reuse the object once it is inactive, even under another
    // parent.
    group.listObjectPool.emplace_back(o);
    return o;
}

ng::GameObject* PoolingManager::GetObject(NamePrefabPool kind, ng::Transform* parent) {
    for (auto& group : listParrentPool) {
        if (group.namePool != kind) continue;
        for (auto& h : group.listObjectPool) {
            ng::GameObject* o = h.Get();
            // An object already queued for destruction can still resolve, but must not be handed
            // out again.
            if (o && !o->activeSelf() && !o->IsDestroyRequested()) {
                if (parent) o->transform().SetParent(parent, true);
                o->SetActive(true);
                return o;
            }
        }
        if (const PoolingInfo* info = FindInfo(kind)) return MakeObject(*info, group, parent);
    }
    const PoolingInfo* info = FindInfo(kind);
    if (!info) return nullptr;
    // The group goes into the list first, because MakeObject adds the new handle to it by
    // reference.
    listParrentPool.push_back(MakeGroup(kind));
    return MakeObject(*info, listParrentPool.back(), parent);
}

ng::GameObject* PoolingManager::GetObject(NamePrefabPool kind, ng::Vec3 position, ng::Transform* parent) {
    ng::GameObject* o = GetObject(kind, parent);
    if (o) o->transform().SetPosition(position);
    return o;
}

void PoolingManager::DisableAllObject() {
    StopRoutine(kDisableRoutine);
    for (auto& group : listParrentPool) {
        auto& list = group.listObjectPool;
        // Walking from the end means erase shifts only entries already visited.
        for (size_t i = list.size(); i-- > 0;) {
            if (ng::GameObject* o = list[i].Get()) {
                o->SetActive(false);
            } else {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
}

void PoolingManager::DisableObject(ng::GameObject* obj, float seconds) {
    StartRoutine(DelayDisable(ng::Handle<ng::GameObject>(obj), seconds), kDisableRoutine);
}

ng::Routine PoolingManager::DelayDisable(ng::Handle<ng::GameObject> obj, float seconds) {
    co_await ng::WaitSeconds{seconds};
    // Resolved after the wait, because the object can be destroyed meanwhile.
    if (ng::GameObject* o = obj.Get()) o->SetActive(false);
}
