/*
 * Checks which folder DataFolder returns, and that it exists on disk by then. An override lasts
 * for the rest of the process, so the default is tested in a child process.
 */
#include "engine/platform/data_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "support/log_capture.h"
#include "temp_folder.h"

namespace {

using ng::platform::DataFolder;
using ng::platform::SetDataFolderOverride;

TEST(DataFolder, OverrideIsCreatedWithoutTrailingSlashAndLaterOneWins) {
    ngtest::TempFolder dir;
    SetDataFolderOverride(dir / "a/b/");
    EXPECT_EQ(DataFolder(), dir / "a/b");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b"));

    SetDataFolderOverride(dir / "c");
    EXPECT_EQ(DataFolder(), dir / "c");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "c"));

    ngtest::LogCapture log;
    // An empty override is refused with a log message, and the earlier folder stays in force.
    SetDataFolderOverride("");
    EXPECT_EQ(DataFolder(), dir / "c");
    EXPECT_TRUE(log.ContainsSubstring("empty data folder"));
}

// The default is computed once per process, so it is checked in a fresh one.
TEST(DataFolderDeathTest, DefaultIsThePreferenceFolderCreatedWithoutTrailingSlash) {
    // The threadsafe style runs the test binary afresh; a plain fork would inherit the override
    // set by the test above.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The inner block destroys the TempFolder before std::exit, which does not unwind locals.
    EXPECT_EXIT(
        {
            bool ok = false;
            {
                ngtest::TempFolder home;
                ::setenv("XDG_DATA_HOME", home.path.c_str(), 1);
                const std::string folder = DataFolder();
                ok = folder == home / "Nightgrab/nightgrab" && std::filesystem::is_directory(folder) &&
                     DataFolder() == folder;
            }
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
