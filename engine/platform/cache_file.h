#pragma once
// Files of work the game can always redo (rasterised art, rendered sounds), kept in the data folder
// so the next start skips the work. Each file holds the key it was made for and a hash of its
// payload: a file made for other content (stale) or damaged on disk (cut short, flipped bytes) is
// reported as such and never handed out; the caller redoes the work and writes the file again.
//
// Writes go to a temporary file renamed into place, so a reader sees the old file or the new one.
// They are not synced: a file lost in a power cut is simply made again. Any thread, on distinct
// paths; nothing throws.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ng::platform {

// A 64-bit hash of bytes (not cryptographic: it tells content apart and finds damage).
uint64_t Hash64(const void* data, size_t size, uint64_t seed = 0);
inline uint64_t Hash64(const std::string& text, uint64_t seed = 0) {
    return Hash64(text.data(), text.size(), seed);
}
// Mixes a value into a running key.
uint64_t HashCombine(uint64_t key, uint64_t value);

enum class CacheRead {
    Hit,      // payload holds what was stored for this key
    Missing,  // no file
    Stale,    // a sound file made for another key (the content changed since)
    Damaged,  // unreadable, cut short, or its payload does not match its hash
};
const char* ToString(CacheRead r);

// Reads the cache file at path made for key. Anything but Hit leaves payload empty.
CacheRead ReadCacheFile(const std::string& path, uint64_t key, std::vector<uint8_t>& payload);
// Writes payload for key at path, creating missing folders. False (and error) on failure.
bool WriteCacheFile(const std::string& path, uint64_t key, std::span<const uint8_t> payload,
                    std::string* error);
// Keeps a cache folder bounded: removes temporary files left by a writer that was cut off and,
// when the folder's files add up to more than maxBytes, all of them (they are made again when
// needed). A missing folder is fine.
void PruneCacheFolder(const std::string& folder, uint64_t maxBytes);
// A file name for name: characters outside [A-Za-z0-9._-] (and a leading dot) written as %XX, so
// distinct names never share a file.
std::string CacheFileName(const std::string& name);

}  // namespace ng::platform
