#pragma once
// Item table: the icon of each currency or item kind.
#include <string>
#include <vector>

#include "game/data/enums.h"

struct ItemResourceInfo {
    ItemResourceType type = ItemResourceType::None;
    std::string icon;  // art name under content/art, without ".svg"
};

// Read-only after loading. Returned pointers point into the list and stay valid while the
// table is alive and not reassigned.
struct ItemResourceData {
    std::vector<ItemResourceInfo> listItemResource;

    // First row of that type, or nullptr.
    const ItemResourceInfo* GetItemResourceInfo(ItemResourceType type) const;
    // Position of the first row of that type, or -1.
    int GetIndexItemByType(ItemResourceType type) const;
};
