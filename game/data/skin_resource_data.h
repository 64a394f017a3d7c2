#pragma once
// Skin table. Row i of either list has id i: avatars, shops and rewards read rows by position.
#include <cstdint>
#include <string>
#include <vector>

struct SkinResourceInfo {
    int32_t id = 0;
    std::string icon;  // the skin's portrait (art name)
};

// Read-only after loading; returned pointers point into the lists (valid while the table lives).
struct SkinResourceData {
    static constexpr size_t kMinPlayerSkins = 24;  // bots draw a skin index in 0..23
    static constexpr size_t kMinBotSkins = 9;      // and a plain bot skin in 0..8

    std::vector<SkinResourceInfo> listSkinResource;  // skins a player can own, wear or give to a bot
    std::vector<SkinResourceInfo> listSkinBot;       // plain bot skins

    // First row of listSkinResource with that id, or nullptr.
    const SkinResourceInfo* GetSkinResourceInfo(int32_t id) const;
};
