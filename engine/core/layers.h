#pragma once
// Named layers (0..31) and masks, a project-wide setting like the tag names.
// Layer 0 is "Default". Names are registered once at start-up by the game.
#include <cstdint>
#include <string>

namespace ng {

class Layers {
  public:
    static constexpr int kCount = 32;
    // Gives a name to a layer index. Returns false for a bad index.
    static bool Define(int index, const std::string& name);
    // Index of a named layer, or -1 when no layer has that name.
    static int NameToLayer(const std::string& name);
    static const std::string& LayerToName(int index);
    // Mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<const char*> names);
    static constexpr uint32_t kAll = 0xffffffffu;
};

}  // namespace ng
