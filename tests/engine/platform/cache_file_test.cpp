/*
 * Checks the on-disk cache entries: a round trip under a matching key, rejection of damaged bytes,
 * distinct names and hashes, and pruning of a folder by size. The tests work in a TempFolder, and
 * where exact bytes matter they go around the cache API with ReadRaw and WriteRaw. A read is
 * judged by its CacheRead result and mostly also by the output vector, which must come back empty
 * on a miss, a stale key or damaged bytes.
 */
#include "engine/platform/cache_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "temp_folder.h"

namespace {

using ng::platform::CacheRead;

std::vector<uint8_t> ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The default-made second iterator marks end of stream, so a file that cannot be opened gives
    // an empty vector.
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteRaw(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Opening truncates the old contents, so a shorter damage case leaves no tail of the previous
    // one; the temporary stream closes when the statement ends.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(CacheFile, GivesBackOnlyWhatWasStoredForTheSameKey) {
    ngtest::TempFolder dir;
    const std::string path = dir / "deep/er/entry.px";  // folders are made on the way
    const std::vector<uint8_t> payload = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    // Starts non-empty so the check after the miss proves that the read clears old contents.
    std::vector<uint8_t> got = {42};
    EXPECT_EQ(ng::platform::ReadCacheFile(path, 7, got), CacheRead::Missing);
    EXPECT_TRUE(got.empty());
    std::string error;
    ASSERT_TRUE(ng::platform::WriteCacheFile(path, 7, payload, &error)) << error;
    EXPECT_EQ(ng::platform::ReadCacheFile(path, 7, got), CacheRead::Hit);
    EXPECT_EQ(got, payload);
    // The entry is intact but was stored under key 7, so key 8 gives Stale, not Damaged, and the
    // 17 bytes from the hit must be cleared.
    EXPECT_EQ(ng::platform::ReadCacheFile(path, 8, got), CacheRead::Stale);
    EXPECT_TRUE(got.empty());
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "deep/er")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(CacheFile, DamageIsFoundWhereverItIs) {
    ngtest::TempFolder dir;
    const std::string path = dir / "entry";
    const std::vector<uint8_t> payload(1000, 0x5a);
    ASSERT_TRUE(ng::platform::WriteCacheFile(path, 99, payload, nullptr));
    const std::vector<uint8_t> good = ReadRaw(path);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty file", {}});
    cases.push_back({"cut inside the header", {good.begin(), good.begin() + 10}});
    cases.push_back({"cut inside the payload", {good.begin(), good.end() - 1}});
    auto flipped = good;
    // With a payload of 1000 bytes at the end of the file, 300 back from the end lands well inside
    // it.
    flipped[flipped.size() - 300] ^= 0x01;
    cases.push_back({"one bit flipped in the payload", flipped});
    auto longer = good;
    longer.push_back(0);
    cases.push_back({"a byte too many", longer});
    auto magic = good;
    magic[0] ^= 0xff;
    cases.push_back({"not a cache file", magic});
    for (const Case& c : cases) {
        WriteRaw(path, c.bytes);
        std::vector<uint8_t> got;
        EXPECT_EQ(ng::platform::ReadCacheFile(path, 99, got), CacheRead::Damaged) << c.what;
        EXPECT_TRUE(got.empty()) << c.what;
    }
    // A folder where the file should be is no entry either.
    std::filesystem::remove(path);
    // The path exists but holds no readable entry, so the result is Damaged rather than Missing.
    std::filesystem::create_directory(path);
    std::vector<uint8_t> got;
    EXPECT_EQ(ng::platform::ReadCacheFile(path, 99, got), CacheRead::Damaged);
}

TEST(CacheFile, NamesAndHashesKeepDistinctThingsApart) {
    EXPECT_EQ(ng::platform::CacheFileName("props/desk@64x48"), "props%2fdesk%4064x48");
    EXPECT_NE(ng::platform::CacheFileName("a/b"), ng::platform::CacheFileName("a_b"));
    EXPECT_EQ(ng::platform::CacheFileName("..").substr(0, 3), "%2e");  // never a hidden or parent name
    // Every length of tail, and trailing zeros, change the hash.
    std::string text = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::vector<uint64_t> seen;
    // Lengths 0 to 36 give 37 prefixes; sorting later puts equal hashes side by side, where
    // std::unique would find them.
    for (size_t n = 0; n <= text.size(); ++n) seen.push_back(ng::platform::Hash64(text.substr(0, n)));
    // The explicit length 4 keeps the trailing zero; without it the string would stop at "abc" and
    // equal the next one.
    seen.push_back(ng::platform::Hash64(std::string("abc\0", 4)));
    seen.push_back(ng::platform::Hash64(std::string("abc")));
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_NE(ng::platform::HashCombine(1, 2), ng::platform::HashCombine(2, 1));
}

}  // namespace

namespace {

TEST(CacheFile, PruningDropsLeftoverTemporariesAndEverythingPastTheBound) {
    ngtest::TempFolder dir;
    const std::vector<uint8_t> kb(1000, 1);
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(ng::platform::WriteCacheFile(dir / name, 1, kb, nullptr));
    WriteRaw(dir / "a.tmp123-4", kb);  // a writer cut off before its rename
    auto count = [&] {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path)) n += e.is_regular_file();
        return n;
    };
    ng::platform::PruneCacheFolder(dir.path, 10000);
    EXPECT_EQ(count(), 3);
    // Three payloads of 1000 bytes exceed 2500, and the whole folder is emptied rather than
    // trimmed until it fits.
    ng::platform::PruneCacheFolder(dir.path, 2500);
    EXPECT_EQ(count(), 0);
    ng::platform::PruneCacheFolder(dir / "missing", 0);  // nothing to do, no failure
}

}  // namespace
