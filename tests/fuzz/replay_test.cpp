// Every input the fuzzers ever failed on (tests/fuzz/regressions/TARGET/) and every seed, replayed
// through the same bodies in the ordinary build; the sanitizer build catches leaks and undefined
// behaviour in them too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "art_loader.h"
#include "content_tables.h"
#include "level_reader.h"
#include "progress_record.h"
#include "remote_records.h"
#include "save_decoder.h"
#include "script_reader.h"

namespace {

namespace fs = std::filesystem;

// One fuzz body and where its inputs lie. The name is also the directory name under regressions
// and seeds, so the two must stay the same.
struct Target {
    const char* name;
    int (*body)(const uint8_t*, size_t);
    std::vector<std::string> seedDirs;  // relative to the source tree
};

// Runs the body on every regular file below the target's directories and returns how many there
// were. The body's own result is ignored: a failure shows as an abort, a crash or a sanitizer
// report.
int Replay(const Target& t) {
    const fs::path source = fs::path(NG_SOURCE_DIR);
    std::vector<fs::path> dirs = {source / "tests/fuzz/regressions" / t.name,
                                  source / "tests/fuzz/seeds" / t.name};
    for (const std::string& d : t.seedDirs) dirs.push_back(source / d);
    int replayed = 0;
    for (const fs::path& dir : dirs) {
        // A target may lack one of these directories, and the iterator would throw on a missing
        // path.
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            // Read as raw bytes, with no text conversion. An empty file gives size 0 and possibly
            // a null pointer, which the bodies have to accept.
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
            t.body(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    return replayed;
}

TEST(FuzzReplay, EveryFindingAndSeedRunsCleanlyThroughItsTarget) {
    const Target targets[] = {
        {"save_decoder", FuzzSaveDecoder, {}},
        {"progress_record", FuzzProgressRecord, {}},
        {"remote_records", FuzzRemoteRecords, {"content/config"}},
        {"content_tables", FuzzContentTables, {"content/tables"}},
        {"level_reader", FuzzLevelReader, {"content/levels"}},
        {"script_reader", FuzzScriptReader, {}},
        {"art_loader", FuzzArtLoader, {"content/art/ui"}},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        // Missing directories are skipped silently, so a misspelt name or a moved tree would
        // otherwise pass without replaying anything.
        EXPECT_GT(Replay(t), 0);
    }
}

}  // namespace
