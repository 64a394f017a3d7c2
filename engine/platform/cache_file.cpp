/*
 * Stores payloads in files made of a 32-byte header followed by the raw bytes, and checks them on
 * the way back. WriteCacheFile records the key, size and Hash64 of the payload, writes to a
 * temporary name and renames it into place; ReadCacheFile tests those same fields before it hands
 * the payload out. PruneCacheFolder relies on the ".tmp" marker that the writer puts in temporary
 * names.
 */
#include "engine/platform/cache_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/platform/files.h"

namespace ng::platform {

namespace {

constexpr uint32_t kMagic = 0x4643474e;  // "NGCF"
constexpr uint32_t kVersion = 1;

struct Header {
    uint32_t magic;
    uint32_t version;
    uint64_t key;
    uint64_t size;
    uint64_t hash;
};
// The header is copied to and from disk as raw memory, so it must have no padding: 4 + 4 + 8 + 8 +
// 8 = 32. A change of layout needs a new kVersion, or old files would be misread.
static_assert(sizeof(Header) == 32);

// Each step can be undone, so two different inputs never give the same result.
uint64_t Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return x;
}

// Creates every missing folder above path's last part.
bool MakeFolders(const std::string& path) {
    // The search starts at 1 to pass over a leading slash: "/a/b/c" makes "/a" and then "/a/b",
    // parents first.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

uint64_t Hash64(const void* data, size_t size, uint64_t seed) {
    const auto* p = static_cast<const uint8_t*>(data);
    // The size goes into the second lane's start, so "x" and "x" plus a zero byte differ although
    // their zero-filled tails are equal.
    uint64_t a = Mix(seed ^ 0x9e3779b97f4a7c15ull), b = Mix(size + 0x632be59bd9b4e019ull);
    size_t i = 0;
    // Two lanes of eight bytes: fast enough that hashing megabytes of pixels costs little.
    for (; i + 16 <= size; i += 16) {
        uint64_t w0, w1;
        // Copied with memcpy because p + i may not be aligned for a 64-bit read.
        std::memcpy(&w0, p + i, 8);
        std::memcpy(&w1, p + i + 8, 8);
        a = (a ^ w0) * 0x9e3779b97f4a7c15ull;
        a ^= a >> 31;
        b = (b ^ w1) * 0xc2b2ae3d27d4eb4full;
        b ^= b >> 29;
    }
    // Up to 15 bytes left: two words, zero-filled.
    uint64_t tail[2] = {0, 0};
    // With 21 bytes, one round takes 16 and the last 5 land in tail[0].
    if (size > i) std::memcpy(tail, p + i, size - i);
    return Mix(a ^ Mix(b ^ tail[0]) ^ Mix(tail[1] + (size - i)));
}

uint64_t HashCombine(uint64_t key, uint64_t value) {
    // The key is shifted into the sum, so the order in which values are combined matters.
    return Mix(key ^ (value + 0x9e3779b97f4a7c15ull + (key << 6) + (key >> 2)));
}

const char* ToString(CacheRead r) {
    switch (r) {
        case CacheRead::Hit:
            return "hit";
        case CacheRead::Missing:
            return "missing";
        case CacheRead::Stale:
            return "stale";
        case CacheRead::Damaged:
            return "damaged";
    }
    return "?";
}

CacheRead ReadCacheFile(const std::string& path, uint64_t key, std::vector<uint8_t>& payload) {
    payload.clear();
    if (ProbeFile(path, nullptr) == FileState::Missing) return CacheRead::Missing;
    std::vector<uint8_t> bytes;
    if (!ReadAllBytes(path, bytes, nullptr)) return CacheRead::Damaged;
    Header h{};
    if (bytes.size() < sizeof h) return CacheRead::Damaged;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (h.magic != kMagic || h.version != kVersion) return CacheRead::Damaged;
    // Tested before size and hash, so a file for another key is Stale even if its payload is also
    // damaged.
    if (h.key != key) return CacheRead::Stale;
    // The length check above keeps this subtraction from wrapping, and the match makes h.size a
    // valid length for hashing.
    if (h.size != bytes.size() - sizeof h) return CacheRead::Damaged;
    if (Hash64(bytes.data() + sizeof h, h.size) != h.hash) return CacheRead::Damaged;
    bytes.erase(bytes.begin(), bytes.begin() + sizeof h);
    payload = std::move(bytes);
    return CacheRead::Hit;
}

bool WriteCacheFile(const std::string& path, uint64_t key, std::span<const uint8_t> payload,
                    std::string* error) {
    if (!MakeFolders(path)) {
        if (error) *error = "cannot make the folders of " + path + ": " + std::strerror(errno);
        return false;
    }
    Header h{kMagic, kVersion, key, payload.size(), Hash64(payload.data(), payload.size())};
    // A name of its own per writer: two writers of one entry never share a temporary file.
    static std::atomic<uint64_t> counter{0};
    std::string temp = path;
    // The temporary file sits in the target's own folder, so the rename stays within one folder.
    temp += ".tmp";
    temp += std::to_string(static_cast<long>(::getpid()));
    temp += '-';
    temp += std::to_string(counter.fetch_add(1));
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) {
        if (error) *error = "cannot write " + temp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(&h, sizeof h, 1, out) == 1;
    if (ok && !payload.empty()) ok = std::fwrite(payload.data(), 1, payload.size(), out) == payload.size();
    // fclose comes first in the expression so that it runs even after a failed write. It also
    // flushes buffered bytes, so a full disk may show up only here.
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        if (error) *error = "cannot write " + temp;
        std::remove(temp.c_str());
        return false;
    }
    if (!Rename(temp, path, error)) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

void PruneCacheFolder(const std::string& folder, uint64_t maxBytes) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> files;
    uint64_t total = 0;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // Looked for anywhere in the name, as the process id and counter follow the marker. A
        // writer still at work in this folder would lose its temporary file.
        if (name.find(".tmp") != std::string::npos) {
            ::unlink(path.c_str());
            continue;
        }
        total += static_cast<uint64_t>(info.st_size);
        files.push_back(path);
    }
    ::closedir(dir);
    // All or nothing: with a limit of 100, files of 60 and 30 both stay, while 60 and 50 both go.
    if (total <= maxBytes) return;
    for (const std::string& path : files) ::unlink(path.c_str());
}

std::string CacheFileName(const std::string& name) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(name.size());
    // Unsigned, so that bytes above 127 give valid indexes into kHex.
    for (unsigned char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-';
        // Escaped, not replaced: "a/b" and "a_b" must not share a file.
        if (plain && !(c == '.' && out.empty())) {
            out += static_cast<char>(c);
        } else {
            // '%' is itself escaped, which keeps names distinct: "a/b" becomes "a%2fb", and a
            // literal "a%2fb" becomes "a%252fb".
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace ng::platform
