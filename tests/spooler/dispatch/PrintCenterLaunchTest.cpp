/*
 * Checks how the print centre program is found, vetted and started, and that dispatching printer
 * data files starts it just once while it runs. A small shell script takes the program's place and
 * adds a line to a file at each start, so the number of lines is the number of starts. The script
 * runs on its own, so a test waits for it to end before it counts.
 */
#include "spooler/dispatch/PrintCenterLaunch.h"

#include "imaging/OwnedOffscreen.h"
#include "platform/toolbox/ResultCodes.h"
#include "spooler/dispatch/PageDispatch.h"
#include "support/Eventually.h"
#include "support/TempDir.h"
#include "utilities/operator/LogFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

class PrintCenterLaunch : public testing::Test {
protected:
    PrintCenterLaunch() { fs::create_directories(fProcessed); }
    ~PrintCenterLaunch() override { vorn::closeLogFiles(); }

    // A stand-in that notes each start in the folder it is given and stays up a moment.
    fs::path writeProgram(const fs::path& path) {
        // The first argument is the processed jobs folder passed to launch(). The one-second sleep
        // leaves time to see the program running. The temporary stream closes at the end of this
        // statement, so the script is complete before it can be started.
        std::ofstream(path) << "#!/bin/sh\necho started >> \"$1/starts\"\nsleep 1\n";
        // Group and others get no write permission: a program others can write to is refused with
        // permErr, as the table below expects.
        fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        return path;
    }
    static void waitUntilEnded(CPrintCenterLauncher& launcher) {
        (void)vorn::test::eventually([&launcher] { return !launcher.isRunning(); });
    }
    // Before the first start the file does not exist; reading then fails at once and the answer is
    // 0.
    int starts() const {
        std::ifstream in(fProcessed / "starts");
        int lines = 0;
        for (std::string line; std::getline(in, line);)
            ++lines;
        return lines;
    }

    TempDir fDir;
    fs::path fProcessed = fDir / "Processed Jobs";
};

TEST_F(PrintCenterLaunch, TheDefaultProgramLiesInTheInstalledProgramFolder) {
    const char* before = std::getenv("VORN_PROGRAM_DIR");
    // Copied into a string, because setenv may invalidate the pointer getenv returned. An unset
    // variable is kept apart from an empty one, so it can be unset again at the end.
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    setenv("VORN_PROGRAM_DIR", fDir.path().c_str(), 1);
    EXPECT_EQ(CPrintCenterLauncher().program(), fDir / kPrintCenterProgramName);
    if (saved)
        setenv("VORN_PROGRAM_DIR", saved->c_str(), 1);
    else
        unsetenv("VORN_PROGRAM_DIR");
}

TEST_F(PrintCenterLaunch, OnlyAnAbsoluteCheckedProgramIsStarted) {
    const fs::path writable = writeProgram(fDir / "writable");
    fs::permissions(writable, fs::perms::others_write, fs::perm_options::add);
    const struct {
        const char* name;
        fs::path program;
        OSErr expected;
    } cases[] = {
        {"relative", "print-center", paramErr},
        {"missing", fDir / "missing", fnfErr},
        {"writable by others", writable, permErr},
    };
    for (const auto& c : cases) {
        CPrintCenterLauncher launcher(c.program);
        EXPECT_EQ(launcher.launch(fProcessed), c.expected) << c.name;
        EXPECT_FALSE(launcher.isRunning()) << c.name;
    }
    // Counts across all three rows: a refused program must not have run even briefly.
    EXPECT_EQ(starts(), 0);
}

TEST_F(PrintCenterLaunch, PrinterDataFilesStartTheProgramOnceWhileItRuns) {
    CPrintCenterLauncher launcher(writeProgram(fDir / "print center"));
    tDispatchContext context;
    context.processedJobsFolder = fProcessed;
    context.printCenter = &launcher;
    // Counting and logging are replaced by empty callbacks so that the dispatches leave the
    // default count files and print log alone.
    context.addCount = [](short, short, short, short) { return short(0); };
    context.logPrint = [](short, short, short) {};
    tDispatchJob job;
    job.printerType = 9;
    job.canvas.color = 1;
    SetRect(job.outputRect, 0, 0, 3, 2);
    // The second page is dispatched while the script is still in its one-second sleep, so it finds
    // the program running and must not start it again.
    for (int page = 0; page < 2; ++page) {
        Rect bounds;
        SetRect(bounds, 0, 0, 3, 2);
        const tDispatchResult result = dispatchFinishedPage(vorn::tOwnedOffscreen(myNewGWorld(&bounds)), job, context);
        ASSERT_EQ(result.outcome, tDispatchOutcome::done) << result.reason;
    }
    EXPECT_TRUE(launcher.isRunning());
    // The wait comes before the count because the script writes its line at some moment after
    // launch() returns; once it has ended, the line is there.
    waitUntilEnded(launcher);
    EXPECT_EQ(starts(), 1);

    // Once it has ended, the next printer data file starts it again.
    EXPECT_EQ(launcher.launch(fProcessed), noErr);
    waitUntilEnded(launcher);
    EXPECT_EQ(starts(), 2);
}

} // namespace
