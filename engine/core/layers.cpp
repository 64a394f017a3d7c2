/*
 * Maps layer indices to names through one table shared by the static methods; lookups scan upwards
 * from index 0, so a duplicated name resolves to the lowest index.
 */
#include "engine/core/layers.h"

#include <array>

namespace ng {
namespace {
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
}  // namespace

bool Layers::Define(int index, const std::string& name) {
    if (index < 0 || index >= kCount) return false;
    Names()[static_cast<size_t>(index)] = name;
    return true;
}

int Layers::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < kCount; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int index) {
    static const std::string empty;
    if (index < 0 || index >= kCount) return empty;
    return Names()[static_cast<size_t>(index)];
}

uint32_t Layers::GetMask(std::initializer_list<const char*> names) {
    uint32_t mask = 0;
    for (const char* name : names) {
        int i = NameToLayer(name);
        // Layers 0 and 3 give 1 | 8 = 9; a repeated name changes nothing.
        if (i >= 0) mask |= 1u << i;
    }
    return mask;
}

}  // namespace ng
