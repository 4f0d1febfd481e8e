// An alias written by one process is resolved by another after the folder's parent was renamed:
// the store goes through a file, the folder is found through the shared directory index.

#include "utilities/aliases/AliasRecords.h"

#include "platform/files/DirectoryIds.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/FolderListing.h"
#include "support/TempDir.h"
#include "utilities/probe/TestDefaultsFile.h"
#include "utilities/program/ApplicationFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The exit code stays -1 when the pipe or the spawn fails or a signal ends the child, so it cannot
// be mistaken for a code the probe returned.
struct tProbeResult {
    int exitCode = -1;
    std::string output;
};

// Runs the probe with an argument vector and collects its standard output.
tProbeResult runProbe(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string program = VORN_ALIAS_PROBE;
    argv.push_back(program.data());
    // argv holds pointers into these strings, so the copies are complete before the first pointer
    // is taken and live until the spawn is done.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its own write end before it reads: while that end is open, read never
    // reports end of file and the loop below would hang.
    close(pipeFds[1]);
    tProbeResult result;
    char buffer[4096];
    ssize_t count = 0;
    // The output is drained before waitpid, because a child that fills the pipe would block for
    // ever if the parent waited for its exit first.
    while ((count = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, size_t(count));
    close(pipeFds[0]);
    if (spawned != 0)
        return result;
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

struct tRenameCase {
    const char* name;
    std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)> rename;
};

void PrintTo(const tRenameCase& test, std::ostream* out) { *out << test.name; }

class AliasCrossProcess : public testing::TestWithParam<tRenameCase> {
protected:
    void SetUp() override {
        // The probe's answer is compared as text, so symbolic links in the temporary path are
        // resolved first.
        fRoot = std::filesystem::canonical(fTemp.path());
        setApplicationFolder(fRoot / "app");
        setDirectoryIndexFile(fRoot / "index");
        vorn::forgetFolderListings();
        fPreviousDefaults = setUserDefaultsBackend(&fDefaultsFile);
    }
    void TearDown() override {
        setUserDefaultsBackend(fPreviousDefaults);
        setDirectoryIndexFile({});
        setApplicationFolder({});
        vorn::forgetFolderListings();
    }

    TempDir fTemp;
    std::filesystem::path fRoot;
    // Built from fTemp's path, so it must stay declared after fTemp; the earlier backend is
    // restored in TearDown, before this object is destroyed.
    CTestDefaultsFile fDefaultsFile{fTemp.path() / "defaults"};
    MUserDefaultsBackend* fPreviousDefaults = nullptr;
};

TEST_P(AliasCrossProcess, FolderAliasResolvesInAnotherProcessAfterItsParentWasRenamed) {
    std::filesystem::create_directories(fRoot / "Studio/Sittings/Today");
    FSSpec folder;
    ASSERT_EQ(myMakeFSSpecFromPath(fRoot / "Studio/Sittings/Today", &folder), noErr);
    ASSERT_EQ(SaveFSSpecAsAliasHandle(&folder, kMainImagesFolderAliasID), noErr);

    GetParam().rename(fRoot / "Studio/Sittings", fRoot / "Studio/Sittings \xC3\xA9t\xC3\xA9");
    // With the old path gone, the probe cannot succeed by the stored path alone.
    ASSERT_FALSE(std::filesystem::exists(fRoot / "Studio/Sittings/Today"));

    const tProbeResult found = runProbe({(fRoot / "defaults").string(), "4505", (fRoot / "index").string()});
    EXPECT_EQ(found.exitCode, 0);
    EXPECT_EQ(found.output, (fRoot / "Studio/Sittings \xC3\xA9t\xC3\xA9/Today").string() + "\n");

    // Nothing was saved under this ID, so the probe must run and report 1 with no output, unlike
    // the -1 of a probe that never ran.
    const tProbeResult none = runProbe({(fRoot / "defaults").string(), "4540", (fRoot / "index").string()});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.output, "");
}

// The first case renames with the standard library, behind the back of the program's file layer;
// the second goes through FSpRename, which takes just the new last name. An ASSERT that fails
// inside a case leaves only that lambda, and the test's own check of the old path then stops it.
const tRenameCase kRenameCases[] = {
    {"renamed_by_another_program",
     [](const std::filesystem::path& from, const std::filesystem::path& to) { std::filesystem::rename(from, to); }},
    {"renamed_through_the_file_layer",
     [](const std::filesystem::path& from, const std::filesystem::path& to) {
         FSSpec spec;
         ASSERT_EQ(myMakeFSSpecFromPath(from, &spec), noErr);
         ASSERT_EQ(FSpRename(&spec, Str255::fromUtf8(to.filename().string())), noErr);
     }},
};

INSTANTIATE_TEST_SUITE_P(Renames, AliasCrossProcess, testing::ValuesIn(kRenameCases),
                         [](const testing::TestParamInfo<tRenameCase>& info) { return std::string(info.param.name); });

} // namespace
