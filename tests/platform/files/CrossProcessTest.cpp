// The other program resolves a specification written by this one, after a folder above the
// item was renamed: the directory index file is what they share.

#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The exit code stays -1 when the probe could not be started or did not exit normally, which keeps
// such failures apart from the 1 it returns for a missing file.
struct ProbeResult {
    int exitCode = -1;
    std::string output;
};

// Runs the probe with an argument vector (no shell) and collects its standard output.
ProbeResult runProbe(const std::vector<std::string>& arguments) {
    // The pointers borrow from program and arguments, which both outlive the spawn call. The list
    // must end with a null pointer.
    std::vector<char*> argv;
    const std::string program = VORN_FILES_PROBE;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    ProbeResult result;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its write end before reading; otherwise read would never report
    // the end of the output and the loop would hang.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return result;
    }
    char buffer[4096];
    // The pipe is emptied before waiting for the child. In the other order, a child that filled
    // the pipe would block while the parent waited for it.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class CrossProcess : public testing::Test {
protected:
    void SetUp() override {
        // The probe's output is compared as text, so links in the temporary path are resolved
        // first.
        fRoot = std::filesystem::canonical(fTemp.path());
        setDirectoryIndexFile(fRoot / "index");
    }
    // Runs before fTemp is destroyed, so the index no longer points into the folder when that
    // goes.
    void TearDown() override { setDirectoryIndexFile({}); }
    TempDir fTemp;
    std::filesystem::path fRoot;
};

TEST_F(CrossProcess, AnotherProcessFindsTheFileAfterItsFoldersParentWasRenamed) {
    std::filesystem::create_directories(fRoot / "Spool/Jobs");
    std::ofstream(fRoot / "Spool/Jobs/job 1") << "job";
    FSSpec spec;
    ASSERT_EQ(myMakeFSSpecFromPath(fRoot / "Spool/Jobs/job 1", &spec), 0);

    // Jobs keeps its inode and so its id, but the path recorded for it is now wrong. The probe has
    // to find the folder again.
    std::filesystem::rename(fRoot / "Spool", fRoot / "Spool renamed");

    const ProbeResult result = runProbe(
        {std::to_string(spec.vRefNum), std::to_string(spec.parID), spec.name.toUtf8(), (fRoot / "index").string()});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, (fRoot / "Spool renamed/Jobs/job 1").string() + "\n");
}

TEST_F(CrossProcess, AnotherProcessReportsAMissingFile) {
    std::filesystem::create_directories(fRoot / "Jobs");
    FSSpec folder;
    ASSERT_EQ(myMakeFSSpecFromPath(fRoot / "Jobs", &folder), 0);
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    ASSERT_EQ(directoryIdForPath(fRoot / "Jobs", &vRefNum, &dirID), 0);
    const ProbeResult result =
        runProbe({std::to_string(vRefNum), std::to_string(dirID), "absent", (fRoot / "index").string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.output.empty());
}

} // namespace
