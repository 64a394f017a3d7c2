/*
 * Expands one 64-bit seed into four state words and derives integers and floats from the resulting
 * stream. Each draw advances the shared state, so adding or reordering calls changes all later
 * results.
 */
#include "engine/core/random.h"

namespace ng {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    // SplitMix advances x, so the four words differ and cannot all be zero, a state that would
    // yield zeros forever.
    for (auto& s : state_) s = SplitMix(x);
}

// xoshiro256**
uint64_t Random::NextU64() {
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

float Random::Value() {
    // 24 bits fit a float exactly, so the largest result is 16777215/16777216, below 1.
    return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps the draw unbiased.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    // For span 10 the top six values are redrawn, leaving each remainder equally likely.
    do {
        r = NextU64();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % span));
}

float Random::Range(float min, float max) {
    float t = static_cast<float>(NextU64() >> 40) * (1.0f / 16777215.0f);  // [0, 1]
    return min + (max - min) * t;
}

}  // namespace ng
