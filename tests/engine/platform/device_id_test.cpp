/*
 * Checks the sources of a device id: machine id files, an id file kept in a folder, random ids and
 * an override. Files are written by hand to stand for each state, and LogCapture confirms that the
 * fallbacks and refusals are reported.
 */
#include "engine/platform/device_id.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/platform/files.h"
#include "support/log_capture.h"
#include "temp_folder.h"

namespace {

using namespace ng::platform;

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool IsHexId(const std::string& id) {
    // Exactly 32 lowercase hex digits; uppercase letters or separators fail.
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

TEST(DeviceId, MachineIdIsTheFirstNonEmptyCandidateTrimmed) {
    ngtest::TempFolder dir;
    // Only whitespace, so nothing is left after trimming and the search moves on to the next
    // candidate.
    WriteText(dir / "blank", " \n\t\n");
    WriteText(dir / "first", "3d1219c7c4c5404aaa1f6d2a48adfda4\n");
    WriteText(dir / "second", "  0123abcd  \r\n");
    struct Case {
        std::vector<std::string> paths;
        std::string expected;
    } cases[] = {
        {{dir / "first", dir / "second"}, "3d1219c7c4c5404aaa1f6d2a48adfda4"},
        {{dir / "missing", dir / "second"}, "0123abcd"},
        {{dir / "blank", dir / "second"}, "0123abcd"},
        {{dir / "missing", dir / "blank"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadMachineId(c.paths), c.expected);
}

TEST(DeviceId, FileIdIsMadeOnceAndKept) {
    ngtest::TempFolder dir;
    const std::string id = LoadOrCreateDeviceIdFile(dir.path);
    EXPECT_TRUE(IsHexId(id)) << id;
    EXPECT_EQ(LoadOrCreateDeviceIdFile(dir.path), id);

    // A stored id need not be hex: whatever the file holds is trimmed and used as it stands.
    WriteText(dir / "device_id", "  kept-by-hand\n");
    EXPECT_EQ(LoadOrCreateDeviceIdFile(dir.path), "kept-by-hand");

    ngtest::LogCapture log;
    // A file with only a newline counts as empty: a new id is made and saved, so the second load
    // below returns the same one.
    WriteText(dir / "device_id", "\n");
    const std::string fresh = LoadOrCreateDeviceIdFile(dir.path);
    EXPECT_TRUE(IsHexId(fresh)) << fresh;
    EXPECT_EQ(LoadOrCreateDeviceIdFile(dir.path), fresh);
    EXPECT_TRUE(log.ContainsSubstring("is empty"));
}

TEST(DeviceId, UnwritableFolderStillGivesAnIdAndSaysSo) {
    ngtest::TempFolder dir;
    ngtest::LogCapture log;
    // The id cannot be saved here, so the caller still gets a usable one and the log tells that it
    // will not be kept.
    const std::string id = LoadOrCreateDeviceIdFile(dir / "missing/folder");
    EXPECT_TRUE(IsHexId(id)) << id;
    EXPECT_TRUE(log.ContainsSubstring("cannot keep the device id"));
}

TEST(DeviceId, RandomIdsDiffer) {
    const std::string a = MakeRandomDeviceId(), b = MakeRandomDeviceId();
    EXPECT_TRUE(IsHexId(a));
    EXPECT_NE(a, b);
}

TEST(DeviceId, NeverEmptyAndOverrideReplacesIt) {
    // Has to come before the override, which stays set and would hide the id found without it.
    EXPECT_FALSE(DeviceId().empty());
    SetDeviceIdOverride("support-device");
    EXPECT_EQ(DeviceId(), "support-device");

    ngtest::LogCapture log;
    // An empty override is refused, so the previous one remains.
    SetDeviceIdOverride("");
    EXPECT_EQ(DeviceId(), "support-device");
    EXPECT_TRUE(log.ContainsSubstring("empty device id"));
}

}  // namespace
