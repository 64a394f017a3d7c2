#pragma once
// The game's one seedable random generator. Deterministic for a given seed on every platform
// (own distributions instead of the standard library's, whose results differ between libraries).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ng {

class Random {
  public:
    explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Seed() const { return seed_; }

    uint64_t NextU64();
    // Uniform in [0, 1).
    float Value();
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max].
    float Range(float min, float max);

    template <class T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<size_t>(Range(0, static_cast<int>(items.size())))];
    }

  private:
    uint64_t seed_ = 0;
    uint64_t state_[4] = {};
};

}  // namespace ng
