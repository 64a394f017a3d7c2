#pragma once
// FNV-1a over raw bytes: cheap, and a fingerprint of plain settings only has to notice change
// (the static layer cache's renderer signatures, layout groups' settings).
#include <cstddef>
#include <cstdint>

namespace ng {

constexpr uint64_t kFingerprintSeed = 14695981039346656037ull;

inline uint64_t MixFingerprint(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

}  // namespace ng
