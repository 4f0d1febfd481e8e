/*
 * Checks how failures of file calls are noted and how tests can bring them about. createFile runs
 * its system calls inside fileStep, where a CFolderFault in scope can put a chosen errno in their
 * place. A failure that lies with the machine is kept until takeFileTrouble fetches it. That note
 * outlives a test, so the tests clear it at their start or end.
 */
#include "platform/files/FileTrouble.h"
#include "platform/toolbox/ResultReasons.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using vorn::tFileStep;

namespace {

// Gives 0, or -1 with the reason in errno. O_EXCL makes a file that already exists a failure too.
int createFile(const fs::path& file) {
    return vorn::fileStep(tFileStep::create, file, [&] {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        return fd < 0 ? -1 : ::close(fd);
    });
}

} // namespace

TEST(FileTrouble, AnInjectedFaultStandsInForTheCallAndIsNotedWithItsFolder) {
    TempDir dir;
    const fs::path out = dir / "out";
    fs::create_directories(out / "sub");
    // Clears what an earlier test may have left, since the first note is kept and would hide the
    // one expected here.
    vorn::takeFileTrouble();
    {
        const vorn::CFolderFault full(out, ENOSPC);
        EXPECT_EQ(createFile(out / "sub" / "page.jpg"), -1);
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_FALSE(fs::exists(out / "sub" / "page.jpg")); // the call never ran
        // Outside the folder nothing is injected.
        EXPECT_EQ(createFile(dir / "beside.jpg"), 0);
    }
    const auto trouble = vorn::takeFileTrouble();
    ASSERT_TRUE(trouble);
    // The folder noted is the one that holds the file, not the one the fault was set on: the fault
    // on "out" reaches down into "out/sub".
    EXPECT_EQ(trouble->folder, out / "sub");
    EXPECT_EQ(trouble->error, ENOSPC);
    EXPECT_FALSE(vorn::takeFileTrouble());       // taken once
    EXPECT_EQ(createFile(out / "after.jpg"), 0); // the fault went with its scope
}

TEST(FileTrouble, OnlyFailuresOfTheMachineAreNoted) {
    TempDir dir;
    vorn::takeFileTrouble();
    EXPECT_EQ(createFile(dir / "missing" / "x"), -1); // ENOENT: the caller's business
    EXPECT_FALSE(vorn::takeFileTrouble());
    vorn::noteFileFailure(tFileStep::write, dir / "a", EROFS);
    vorn::noteFileFailure(tFileStep::write, dir / "b", ENOSPC); // the first is kept
    const auto trouble = vorn::takeFileTrouble();
    ASSERT_TRUE(trouble);
    EXPECT_EQ(trouble->error, EROFS);
    EXPECT_EQ(errnoReason(ENOSPC), "no space left on device");
}

TEST(FileTrouble, FolderRefusalSaysWhyAFolderCannotServe) {
    TempDir dir;
    const fs::path folder = dir / "spool";
    fs::create_directories(folder);
    std::ofstream(dir / "file") << "x";
    struct Case {
        const char* name;
        fs::path folder;
        int injected;
        std::initializer_list<tFileStep> steps;
        int expected;
        tFileStep failedStep;
    };
    // Where the injected error is 0, the answer comes from the real file system. The last column
    // is compared only if a refusal is expected, so its value in the first row has no effect.
    const Case cases[] = {
        {"usable", folder, 0, {}, 0, tFileStep::writeCheck},
        {"missing", dir / "nothing", 0, {}, ENOENT, tFileStep::list},
        {"a file", dir / "file", 0, {}, ENOTDIR, tFileStep::list},
        {"unreadable", folder, EACCES, {tFileStep::list}, EACCES, tFileStep::list},
        {"read-only", folder, EROFS, {tFileStep::writeCheck}, EROFS, tFileStep::writeCheck},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so a fault ends with its row and cannot spoil the next. Rows
        // without an error install none.
        std::optional<vorn::CFolderFault> fault;
        if (c.injected)
            fault.emplace(c.folder, c.injected, c.steps);
        // Starts as a step that no row expects, so a refusal that failed to report its step would
        // be noticed.
        tFileStep failed = tFileStep::create;
        EXPECT_EQ(vorn::folderRefusal(c.folder, true, &failed), c.expected) << c.name;
        if (c.expected) {
            EXPECT_EQ(failed, c.failedStep) << c.name;
        }
    }
    // The real refusal, where permission bits stop this process.
    if (::geteuid() != 0) {
        ::chmod(folder.c_str(), 0);
        // Mode 0 takes away reading as well, so the folder is refused even when writing is not
        // asked for. The mode is restored afterwards so that the folder can be cleaned up.
        EXPECT_EQ(vorn::folderRefusal(folder, false), EACCES);
        ::chmod(folder.c_str(), 0755);
    }
    // Drops whatever the refusals above may have noted, so that it does not reach a later test.
    vorn::takeFileTrouble();
}
