/*
 * Checks where applicationFolder puts the program's folder and what programFileName answers. The
 * parameterized test points HOME, VORN_HOME and XDG_DATA_HOME into a temporary folder, row by row,
 * and compares the result with the path the row expects. A folder given to setApplicationFolder,
 * like a name given to setProgramFileName, stays in force between calls, so the tests clear it or
 * put it back.
 */
#include "utilities/program/ApplicationFolder.h"

#include "platform/toolbox/TableRows.h"
#include "support/Environment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using table_rows::PrintTo;

namespace fs = std::filesystem;

// VORN_HOME is used as it stands ("station" gives "station"), while XDG_DATA_HOME gets a subfolder
// ("data" gives "data/vorn").
struct FolderCase {
    const char* name;
    const char* vornHome;    // relative to the test folder; null: unset
    const char* xdgDataHome; // the same; "relative" sets a relative path
    const char* expected;    // relative to the test folder
};

class ApplicationFolderFromEnvironment : public testing::TestWithParam<FolderCase> {
protected:
    // A folder left set by an earlier test would win over the variables under test.
    void SetUp() override { setApplicationFolder({}); }

    TempDir fFolder;
    Environment fEnvironment;
};

TEST_P(ApplicationFolderFromEnvironment, FollowsTheFirstVariableSet) {
    const FolderCase& c = GetParam();
    const auto inFolder = [&](const char* rel) { return (fFolder / rel).string(); };
    fEnvironment.set("HOME", inFolder("home").c_str());
    // Three states are kept apart: null unsets the variable, "" sets it to nothing, and other text
    // becomes a path. The temporary string behind c_str() lives until the call to set has
    // returned.
    fEnvironment.set("VORN_HOME", c.vornHome ? (*c.vornHome ? inFolder(c.vornHome).c_str() : "") : nullptr);
    if (c.xdgDataHome && std::string(c.xdgDataHome) == "relative")
        fEnvironment.set("XDG_DATA_HOME", "relative/data");
    else
        fEnvironment.set("XDG_DATA_HOME", c.xdgDataHome ? inFolder(c.xdgDataHome).c_str() : nullptr);

    const fs::path folder = applicationFolder();
    EXPECT_EQ(folder, fFolder / c.expected);
    // The test makes none of these folders itself, so the call must have created them, missing
    // parents included.
    EXPECT_TRUE(fs::is_directory(folder));
}

INSTANTIATE_TEST_SUITE_P(Variables, ApplicationFolderFromEnvironment,
                         testing::Values(FolderCase{"vorn_home", "station", "data", "station"},
                                         FolderCase{"empty_vorn_home_is_unset", "", "data", "data/vorn"},
                                         FolderCase{"xdg_data_home", nullptr, "data", "data/vorn"},
                                         FolderCase{"relative_xdg_data_home_ignored", nullptr, "relative",
                                                    "home/.local/share/vorn"},
                                         FolderCase{"home", nullptr, nullptr, "home/.local/share/vorn"}),
                         table_rows::rowName);

TEST(ApplicationFolder, ASetFolderWinsUntilCleared) {
    TempDir folder;
    Environment environment;
    environment.set("VORN_HOME", (folder / "from-env").c_str());
    setApplicationFolder(folder / "set" / "deeper");
    EXPECT_EQ(applicationFolder(), folder / "set" / "deeper");
    EXPECT_TRUE(fs::is_directory(folder / "set" / "deeper"));
    // An empty path clears the setting, and the next call reads the environment again.
    setApplicationFolder({});
    EXPECT_EQ(applicationFolder(), folder / "from-env");
}

TEST(ProgramFileName, IsTheExecutablesNameUntilSet) {
    const std::string original = programFileName();
    EXPECT_EQ(original, programPath().filename().string());
    setProgramFileName("vorn-processor");
    EXPECT_EQ(programFileName(), "vorn-processor");
    // Puts the name back for tests that run later in the same process.
    setProgramFileName(original);
}

} // namespace
