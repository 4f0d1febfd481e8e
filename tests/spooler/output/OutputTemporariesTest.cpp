/*
 * Checks which leftover files a sweep of an output folder deletes and which it leaves. Most
 * temporaries carry their writer's process id in the name, so the tests build names from one ended
 * and one running id, sweep a real folder and compare the count and the names that remain.
 * Tempfile_ names carry no id; there a file lock marks the owner.
 */
#include "spooler/output/OutputTemporaries.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The id of a process that has ended.
pid_t endedProcess() {
    // _exit ends the child without running exit handlers or flushing its copy of the test runner's
    // output buffers. The parent must then wait: an ended child keeps its place in the process
    // table until it is reaped, and its id could still look alive.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OutputTemporaries, OnlyTemporariesNoRunningProcessOwnsAreRemoved) {
    TempDir dir;
    const std::string ended = std::to_string(endedProcess());
    const std::string running = std::to_string(getpid());
    fs::create_directories(dir / "Order 12");
    // Order matters: the first eleven names are to go and the rest must stay, which the offset
    // used for the kept list below relies on.
    const std::string items[] = {
        // Left by a process that has ended: removed.
        ".vorn-write-" + ended + "-3",
        "._.vorn-write-" + ended + "-3",
        ".vorn-write-" + ended + "-4-.vorn-write-" + ended + "-3",
        ".Job.jobstate.vorn-" + ended + "-7",
        "Order 12/.vorn-write-" + ended + "-5",
        "Tempfile_0001",
        // An interrupted copy's and count update's (StrayTemporaries.h: the same rule).
        ".vorn-copy-" + ended + "-2",
        ".vorn-count-" + ended + "-9",
        // A side file's rewrite, a settings save's, a picture written under its final name.
        "._Print_0001.jpg.vorn-" + ended + "-4",
        ".vorn-x.plist.tmp-" + ended + "-0",
        ".vorn-write-" + ended + "-6-Group Photo 1.jpg",
        // Kept: a running process's, a printer data temporary its writer holds, everything else.
        ".vorn-write-" + running + "-1",
        ".vorn-copy-" + running + "-1",
        "._Print_0001.jpg.vorn-" + running + "-4",
        ".vorn-x.plist.tmp-" + running + "-0",
        "vorn-x.plist.tmp-" + ended + "-0",
        "._Print_0001.jpg.vorn-" + ended + "-x",
        ".vorn-copy-x" + ended + "-1",
        "Tempfile_0002",
        "Print_0001.jpg",
        "._Print_0001.jpg",
        ".Job.jobstate",
        "Photo.vorn-" + ended + "-1",
        "Tempfile_notes.txt",
    };
    for (const std::string& item : items)
        std::ofstream(dir / item) << "x";
    // The lock belongs to this open of the file, so it also stands against another open in the
    // same process. It is held across both sweeps.
    const int held = ::open((dir / "Tempfile_0002").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    // Of the eleven removable files one lies a level down in Order 12, so ten go here and the
    // recursive call takes the last.
    EXPECT_EQ(removeStrayTemporaries(dir.path()), 10u);
    EXPECT_TRUE(fs::exists(dir / "Order 12" / (".vorn-write-" + ended + "-5"))) << "not recursive";
    EXPECT_EQ(removeStrayTemporaries(dir.path(), true), 1u);
    ::close(held);

    std::vector<std::string> kept(std::begin(items) + 11, std::end(items));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(namesIn(dir.path()), kept);
}

TEST(OutputTemporaries, ANewTemporaryIsHiddenCarriesThisProcessAndIsKnownAsOne) {
    TempDir dir;
    const fs::path first = newOutputTemporaryPath(dir.path());
    // No file exists at the first path yet, so the names must differ without the first being found
    // taken.
    EXPECT_NE(first, newOutputTemporaryPath(dir.path()));
    EXPECT_EQ(first.parent_path(), dir.path());
    EXPECT_TRUE(first.filename().string().starts_with(".vorn-write-" + std::to_string(getpid()) + "-"));
    EXPECT_TRUE(isOutputTemporaryName(first.filename().string()));
    EXPECT_TRUE(isOutputTemporaryName("Tempfile_0042"));
    EXPECT_FALSE(isOutputTemporaryName("Print_0001.jpg"));
    std::ofstream(first) << "x";
    EXPECT_EQ(removeStrayTemporaries(dir.path()), 0u) << "this process is running";
}

} // namespace
