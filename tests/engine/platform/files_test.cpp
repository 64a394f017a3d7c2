/*
 * Exercises the file helpers against a real disk: writing and reading whole contents, testing for
 * existence, removing and renaming. Each test creates its own TempFolder, so tests share no paths,
 * and what they leave behind goes when that object is destroyed. A failing call has to return
 * false and leave a message in the error string, which most of the failure checks search for part
 * of the path.
 */
#include "engine/platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"

namespace {

using ng::platform::ReadAllBytes;
using ng::platform::WriteFileDurable;

TEST(Files, DurableWriteRoundTripsAndReplacesWholeContent) {
    ngtest::TempFolder dir;
    const std::string path = dir / "blob";
    const std::vector<std::vector<uint8_t>> contents = {
        std::vector<uint8_t>(20000, 0xAB),  // longer than one read buffer
        {0x00, 0xFF, 0x0A, 0x00},           // NUL bytes and a line break survive
        {},                                 // empty file
    };
    // The rounds share one path, so each write after the first has to shrink the file: 20000
    // bytes, then 4, then 0. A write that did not cut the old content off would leave a tail and
    // fail the comparison.
    for (const auto& bytes : contents) {
        std::string error;
        ASSERT_TRUE(WriteFileDurable(path, bytes, &error)) << error;
        // Starts with stale bytes, so a read that appended to the buffer, or left it alone for the
        // empty file, would not compare equal.
        std::vector<uint8_t> read{1, 2, 3};
        ASSERT_TRUE(ReadAllBytes(path, read, &error)) << error;
        EXPECT_EQ(read, bytes);
        EXPECT_FALSE(ng::platform::Exists(path + ".tmp"));
    }
}

TEST(Files, FailuresComeBackAsMessagesNamingThePath) {
    ngtest::TempFolder dir;
    std::string error;
    // Not empty at first, so the check after the failed read proves that the buffer was cleared.
    std::vector<uint8_t> out{9};

    EXPECT_FALSE(ReadAllBytes(dir / "missing", out, &error));
    EXPECT_TRUE(out.empty());
    EXPECT_NE(error.find(dir / "missing"), std::string::npos) << error;

    EXPECT_FALSE(ReadAllBytes(dir.path, out, &error));  // a folder is not a file
    EXPECT_NE(error.find(dir.path), std::string::npos) << error;

    const std::string nowhere = dir / "no/such/folder/file";
    EXPECT_FALSE(WriteFileDurable(nowhere, {1, 2}, &error));
    EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;

    EXPECT_FALSE(ng::platform::Rename(dir / "missing", dir / "other", &error));
    EXPECT_FALSE(error.empty());

    // A null error pointer is allowed.
    EXPECT_FALSE(ReadAllBytes(dir / "missing", out, nullptr));
}

TEST(Files, ExistsRemoveRename) {
    ngtest::TempFolder dir;
    const std::string a = dir / "a", b = dir / "b";
    std::string error;
    EXPECT_TRUE(ng::platform::Remove(a, &error)) << "a missing file is already removed";
    ASSERT_TRUE(WriteFileDurable(a, {1}, &error));
    ASSERT_TRUE(WriteFileDurable(b, {2, 2}, &error));
    EXPECT_TRUE(ng::platform::Exists(a));

    ASSERT_TRUE(ng::platform::Rename(a, b, &error)) << error;  // replaces b
    EXPECT_FALSE(ng::platform::Exists(a));
    std::vector<uint8_t> read;
    ASSERT_TRUE(ReadAllBytes(b, read, &error));
    EXPECT_EQ(read, std::vector<uint8_t>{1});

    EXPECT_TRUE(ng::platform::Remove(b, &error));
    EXPECT_FALSE(ng::platform::Exists(b));

    // The inner folder makes "full" non-empty; Remove has to refuse it instead of deleting a tree.
    std::filesystem::create_directories(dir / "full/inner");
    EXPECT_FALSE(ng::platform::Remove(dir / "full", &error));
    EXPECT_NE(error.find("full"), std::string::npos) << error;
}

}  // namespace
