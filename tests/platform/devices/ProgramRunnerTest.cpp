/*
 * Runs real programs through runProgram() and checks the start flag, exit status and error text,
 * then checks the path search on folders built for the test. The run tests need true, false and ls
 * to be found on the machine; the search tests pass in their own search path and so do not depend
 * on it.
 */
#include "platform/devices/ProgramRunner.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

using vorn::findProgramInPath;
using vorn::runProgram;

// The helpers the tests start are looked up like any other program, not assumed at a path.
std::string program(const char* name) {
    const auto found = vorn::findProgram(name);
    return found ? found->string() : std::string();
}

TEST(RunProgram, ReportsTheExitStatus) {
    const vorn::tProgramResult success = runProgram({program("true")});
    EXPECT_TRUE(success.started);
    EXPECT_EQ(success.exitStatus, 0);
    const vorn::tProgramResult failure = runProgram({program("false")});
    EXPECT_TRUE(failure.started);
    EXPECT_EQ(failure.exitStatus, 1);
}

TEST(RunProgram, CollectsStandardErrorAndPassesArgumentsAsTheyStand) {
    // A shell would run the second command; as one argument it is only a strange file name.
    const vorn::tProgramResult result = runProgram({program("ls"), "/nonexistent-vorn-folder; echo injected"});
    EXPECT_TRUE(result.started);
    // Just non-zero is asked for, because ls implementations differ in the status they give for a
    // missing file.
    EXPECT_NE(result.exitStatus, 0);
    EXPECT_NE(result.errorOutput.find("/nonexistent-vorn-folder; echo injected"), std::string::npos)
        << result.errorOutput;
}

TEST(RunProgram, AMissingProgramIsNotStarted) {
    EXPECT_FALSE(runProgram({"/nonexistent-vorn-folder/udisksctl", "status"}).started);
    EXPECT_FALSE(runProgram({}).started);
}

void writeFile(const std::filesystem::path& path, mode_t mode) {
    std::ofstream(path) << "#!/bin/false\n";
    // Set after creation, since the mode of a newly written file depends on the umask and has no
    // execute bit.
    chmod(path.c_str(), mode);
}

TEST(FindProgramInPath, TakesTheFirstExecutableAlongThePath) {
    TempDir folder;
    std::filesystem::create_directories(folder / "first");
    std::filesystem::create_directories(folder / "second");
    std::filesystem::create_directories(folder / "third");
    writeFile(folder / "first" / "udisksctl", 0644);
    writeFile(folder / "second" / "udisksctl", 0755);
    writeFile(folder / "third" / "udisksctl", 0755);
    // The two empty entries and the relative one must yield nothing, and first/ holds a file of
    // mode 0644 that cannot be executed. So second/ wins, and third/ shows that the search stops
    // at the first match.
    const std::string searchPath = "::relative:" + (folder / "first").string() + ":" + (folder / "second").string() +
                                   ":" + (folder / "third").string();
    EXPECT_EQ(findProgramInPath("udisksctl", searchPath), folder / "second" / "udisksctl");
}

TEST(FindProgramInPath, MissingNamesAndPathsAreNotFound) {
    TempDir folder;
    writeFile(folder / "udisksctl", 0755);
    EXPECT_EQ(findProgramInPath("udisksctl", "/nonexistent-vorn-folder"), std::nullopt);
    EXPECT_EQ(findProgramInPath("udisksctl", ""), std::nullopt);
    // The file exists and is executable, so the slash in the name has to be the reason for finding
    // nothing.
    EXPECT_EQ(findProgramInPath((folder / "udisksctl").string(), folder.path().string()), std::nullopt)
        << "a name with a slash is not a program name";
}

} // namespace
