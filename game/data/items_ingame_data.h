#pragma once
// Collectable sets: each row is one themed set of target objects for a match.
#include <string>
#include <vector>

struct ItemsIngame {
    std::vector<std::string> items;  // piece i is the picture of the target object with index i
    std::string iconWin;             // shown by the start point's victory effect
};

struct ItemsIngameData {
    static constexpr size_t kMinSets = 4;
    static constexpr size_t kMinPiecesPerSet = 6;  // the most target objects a night asks for (Night1)

    std::vector<ItemsIngame> listItemIngame;
};
