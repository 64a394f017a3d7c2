/*
 * Finds rows in the loaded content tables by linear search. Each lookup hands its key test to
 * FindFirst, so when two rows share a key the earlier one wins, and a key with no row gives
 * nullptr. The returned pointer aims into the table's own vector, so it lasts only as long as that
 * vector is neither changed nor destroyed.
 */
#include "game/data/content_tables.h"

#include <algorithm>

namespace {
// First row matching, or nullptr: lookups never fail loudly, callers check.
template <class Row, class Pred>
const Row* FindFirst(const std::vector<Row>& rows, Pred pred) {
    auto it = std::find_if(rows.begin(), rows.end(), pred);
    return it == rows.end() ? nullptr : &*it;
}
}  // namespace

const ItemResourceInfo* ItemResourceData::GetItemResourceInfo(ItemResourceType type) const {
    return FindFirst(listItemResource, [&](const ItemResourceInfo& r) { return r.type == type; });
}

int ItemResourceData::GetIndexItemByType(ItemResourceType type) const {
    const ItemResourceInfo* row = GetItemResourceInfo(type);
    // The row lies inside listItemResource, so subtracting the start of the vector gives its
    // index: the third row gives 2. The null test must come first, and -1 means no row.
    return row ? static_cast<int>(row - listItemResource.data()) : -1;
}

const SkinResourceInfo* SkinResourceData::GetSkinResourceInfo(int32_t id) const {
    return FindFirst(listSkinResource, [&](const SkinResourceInfo& r) { return r.id == id; });
}

const InfoMap* MapModeResourceData::GetInfoMap(ModeGameType night) const {
    return FindFirst(ListInfoMap, [&](const InfoMap& r) { return r.modeGameType == night; });
}

const MissionIngameInfo* MissionIngameData::GetMissionIngameInfo(MissionIngameName kind) const {
    return FindFirst(missionIngameInfo,
                     [&](const MissionIngameInfo& r) { return r.missionIngameName == kind; });
}

const SkillInfo* SkillInfoData::GetSkillInfo(int32_t id) const {
    return FindFirst(listSkillInfo, [&](const SkillInfo& r) { return r.id == id; });
}

const SkillInfo* SkillInfoData::GetSkillInfo(SkillNameType skill) const {
    return FindFirst(listSkillInfo, [&](const SkillInfo& r) { return r.skillName == skill; });
}
