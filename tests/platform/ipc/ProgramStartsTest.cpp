/*
 * Starts real programs with startProgramWithoutWaiting and checks that arguments arrive unchanged,
 * that a failed start is reported at once, and that the exit status reaches the callback. The
 * status comes when the ended program is reaped, either by a call to reapEndedPrograms or by the
 * Qt event loop. The shell scripts leave files in a temporary folder, from which the tests learn
 * what happened.
 */
#include "platform/ipc/ProgramStarts.h"

#include "support/Eventually.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ostringstream text;
    // A missing file and an empty one both give an empty string.
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// Polls the condition, running the event loop when there is one.
bool eventually(const std::function<bool()>& condition) {
    return vorn::test::eventually(condition, vorn::test::kPatience, [] {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    });
}

TEST(StartProgramWithoutWaiting, ArgumentsReachTheProgramAsTheyStand) {
    TempDir folder;
    const fs::path out = folder / "arguments";
    // A shell would split, unquote, expand or drop these if it parsed them as command text.
    const std::vector<std::string> arguments{"two words",       "\"quoted\"",  "it's", "$HOME",
                                             "; echo injected", "back\\slash", "*",    ""};
    // After -c and the script, the next argument becomes $0, here the output file, and the rest
    // become "$@". The brackets make the empty argument visible as [].
    std::vector<std::string> argv{"/bin/sh", "-c", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0\"",
                                  out.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::optional<int> status;
    const vorn::tStartedProgram started = vorn::startProgramWithoutWaiting(argv, [&](int s) { status = s; });
    ASSERT_GT(started.pid, 0);
    // The count is of programs not yet ended, so zero means the shell was reaped and its callback
    // has run.
    ASSERT_TRUE(eventually([&] { return vorn::reapEndedPrograms() == 0; }));
    EXPECT_EQ(status, 0);
    std::string expected;
    for (const std::string& argument : arguments)
        expected += "[" + argument + "]\n";
    EXPECT_EQ(readFile(out), expected);
}

TEST(StartProgramWithoutWaiting, AMissingProgramIsAClearError) {
    bool ended = false;
    const vorn::tStartedProgram started =
        vorn::startProgramWithoutWaiting({"/nonexistent-vorn-folder/vorn-barcode"}, [&](int) { ended = true; });
    EXPECT_EQ(started.pid, -1);
    EXPECT_EQ(started.error, ENOENT);
    EXPECT_EQ(vorn::startProgramWithoutWaiting({}, nullptr).pid, -1);
    // A start that failed leaves nothing to reap, and its callback is not called.
    EXPECT_EQ(vorn::reapEndedPrograms(), 0u);
    EXPECT_FALSE(ended);
}

// The program runs on while the start has returned; the event loop reaps it once it ends.
TEST(StartProgramWithoutWaiting, ReturnsWhileTheProgramRunsAndTheEventLoopReapsIt) {
    // QCoreApplication refers to argc and argv for as long as it lives, so they are declared
    // before it and outlive it.
    int argc = 1;
    char name[] = "vorn_ipc_tests";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> qt;
    if (!QCoreApplication::instance())
        qt = std::make_unique<QCoreApplication>(argc, argv);
    TempDir folder;
    // The script reports by one file and waits for another, so the test decides when it ends. Exit
    // code 3 cannot be mistaken for plain success.
    const std::string script = "touch \"$0/started\"; while [ ! -e \"$0/release\" ]; do sleep 0.02; done; exit 3";
    std::optional<int> status;
    const vorn::tStartedProgram started =
        vorn::startProgramWithoutWaiting({"/bin/sh", "-c", script, folder.path().string()}, [&](int s) { status = s; });
    ASSERT_GT(started.pid, 0);
    ASSERT_TRUE(eventually([&] { return fs::exists(folder / "started"); }));
    EXPECT_FALSE(status) << "it waits for its release";

    std::ofstream(folder / "release") << "";
    // Only the event loop runs here: the process's descriptor tells it that the program ended.
    EXPECT_TRUE(eventually([&] { return status.has_value(); }));
    EXPECT_EQ(status, 3);
    EXPECT_EQ(vorn::reapEndedPrograms(), 0u);
}

} // namespace
