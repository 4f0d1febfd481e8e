/*
 * Tests how the print spooler gets started: the lock that marks a spool folder as served, the
 * checks LaunchSpoolerApp makes before it starts vorn-processor, the places a program is looked
 * for, the default starter, and the printer script run after a system print. The SpoolerStart
 * fixture puts a recording function in place of the starter, so its cases check which command
 * would run and which message the operator sees, without a process. The SpoolerStarter and
 * PrinterScript tests run real shell scripts from temporary folders. The program folder variable,
 * the defaults backend, the starter and the application folder are shared by the whole process, so
 * what a test sets there is put back before the next one.
 */
#include "preferences/printers/SpoolerStart.h"

#include "PrintOutputRecordsSnapshot.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ipc/ProgramStarts.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/printers/InstalledProgramFolder.h"
#include "preferences/printers/OSPrintingScript.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "preferences/printers/SpoolerLock.h"
#include "utilities/files/FolderTreeFixture.h"
#include "utilities/operator/LogFile.h"
#include "utilities/program/ApplicationFolder.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(SpoolerLock, TellsWhetherASpoolerServesTheFolder) {
    TempDir spool;
    EXPECT_FALSE(isSpoolerServing(spool.path()));
    EXPECT_FALSE(fs::exists(spoolerLockFilePath(spool.path()))) << "testing creates nothing";

    CSpoolerLock lock;
    ASSERT_TRUE(lock.take(spool.path()));
    EXPECT_TRUE(lock.held());
    EXPECT_TRUE(isSpoolerServing(spool.path()));
    // The refusal holds between two lock objects of one process too, so the lock belongs to the
    // object that took it and not to the process.
    CSpoolerLock second;
    EXPECT_FALSE(second.take(spool.path())) << "one spooler per folder";

    // Moving hands the lock over without a gap: the folder stays served, and it is now `moved`
    // that has to release it.
    CSpoolerLock moved(std::move(lock));
    EXPECT_TRUE(isSpoolerServing(spool.path()));
    moved.release();
    EXPECT_FALSE(isSpoolerServing(spool.path()));
    // The lock file outlives the lock. Its presence alone therefore says nothing about a running
    // spooler; ask isSpoolerServing instead.
    EXPECT_TRUE(fs::exists(spoolerLockFilePath(spool.path())));
    // A refused take leaves the object usable: `second` failed above and succeeds once the holder
    // let go.
    EXPECT_TRUE(second.take(spool.path()));
}

TEST(SpoolerLock, EndsWithItsHolder) {
    TempDir spool;
    {
        CSpoolerLock lock;
        ASSERT_TRUE(lock.take(spool.path()));
    }
    EXPECT_FALSE(isSpoolerServing(spool.path()));
    // A missing spool folder is answered with false, like a folder already taken.
    EXPECT_FALSE(CSpoolerLock().take(spool.path() / "no such folder"));
}

// Points the installed program folder at a folder of the test for its length.
class CProgramFolderOverride {
public:
    explicit CProgramFolderOverride(const fs::path& folder) {
        // The old value is copied into a string at once, because the pointer from getenv may no
        // longer be valid after setenv.
        if (const char* old = std::getenv("VORN_PROGRAM_DIR"))
            fOld = old;
        setenv("VORN_PROGRAM_DIR", folder.c_str(), 1);
    }
    ~CProgramFolderOverride() {
        if (fOld)
            setenv("VORN_PROGRAM_DIR", fOld->c_str(), 1);
        else
            unsetenv("VORN_PROGRAM_DIR");
    }

private:
    // Empty when the variable was not set at all, so that the destructor removes it again instead
    // of leaving it set to an empty text.
    std::optional<std::string> fOld;
};

// The stream is a temporary and closes at the end of its statement, so the script is complete and
// no longer open for writing when it is run. The permissions are set explicitly afterwards, which
// keeps the umask of the test run from changing them.
void writeProgram(const fs::path& file, const std::string& script, fs::perms perms = fs::perms(0755)) {
    std::ofstream(file) << script;
    fs::permissions(file, perms);
}

class SpoolerStart : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        // The call returns the backend it replaces; TearDown needs that pointer to put it back.
        fOldDefaults = setUserDefaultsBackend(&fDefaults);
        fs::create_directories(programs());
        fs::permissions(programs(), fs::perms(0755));
        // Records the whole argument list and starts nothing. The answer comes from fStartWorks at
        // the time of the call, so a test can set it after SetUp.
        fInstallations.Install(gSpoolerStarter, [this](const std::vector<std::string>& argv) {
            fStarted.push_back(argv);
            return fStartWorks;
        });
        setMyPrintServerPrefToFactoryDefaults(getMyPrintServerPrefs());
        ASSERT_EQ(chooseSpoolFolder(diskRefNum(), makeFolder("Spool")), noErr);
    }
    // The starter captures `this` and the backend is a member of the fixture, so both must be
    // taken out of use here, before the members are destroyed.
    void TearDown() override {
        fInstallations.Restore();
        setUserDefaultsBackend(fOldDefaults);
        FolderTreeTest::TearDown();
    }

    fs::path programs() const { return fRoot / "programs"; }

    CPrintOutputRecordsSnapshot fSnapshot;
    CMemoryUserDefaultsBackend fDefaults;
    MUserDefaultsBackend* fOldDefaults = nullptr;
    vorn::CInstallations fInstallations;
    // One entry for each call of the starter, also for a call that it answers with false.
    std::vector<std::vector<std::string>> fStarted;
    bool fStartWorks = true;
};

enum class tProgram { installed, missing, othersMayWrite };

struct tLaunchCase {
    const char* name;
    SInt16 automaticStart;
    bool onlyIfAutomatic;
    bool spoolerServes;
    tProgram program;
    bool startWorks;
    // False has two meanings: the starter was never called, or, with startWorks false, it was
    // called once and refused.
    bool expectStarted;
    const char* expectedMessage; // empty: none
};

class SpoolerLaunch : public SpoolerStart, public testing::WithParamInterface<tLaunchCase> {};

TEST_P(SpoolerLaunch, StartsOnlyTheInstalledSpoolerWhenNoneServes) {
    const tLaunchCase& c = GetParam();
    CProgramFolderOverride folder(programs());
    // The two permission sets differ only in the write bits for group and others: 0755 is
    // accepted, 0777 must be refused although the file could be run.
    if (c.program != tProgram::missing)
        writeProgram(programs() / "vorn-processor", "#!/bin/sh\nexit 0\n",
                     c.program == tProgram::installed ? fs::perms(0755) : fs::perms(0777));
    getMyPrintServerPrefs()->startSpoolerAutomatically = c.automaticStart;
    fStartWorks = c.startWorks;
    // The test itself plays the running spooler by holding the lock of the chosen spool folder
    // until the test ends.
    CSpoolerLock running;
    if (c.spoolerServes) {
        ASSERT_TRUE(running.take(disk() / "Spool"));
    }

    LaunchSpoolerApp(c.onlyIfAutomatic);

    // A start is one call with one argument, the full path of the program. Otherwise no call is
    // expected, except in startFails, where one call is recorded before the error is reported.
    if (c.expectStarted)
        EXPECT_EQ(fStarted, std::vector<std::vector<std::string>>{{(programs() / "vorn-processor").string()}});
    else
        EXPECT_EQ(fStarted.size(), c.startWorks ? 0u : 1u);
    std::string message = c.expectedMessage;
    if (c.program == tProgram::missing) // says where it looked
        message += "\nIt was looked for at " + (programs() / "vorn-processor").string() + ".";
    // An empty text means that no message at all may appear, not that one empty message is shown.
    const std::vector<std::string> expected = message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message};
    EXPECT_EQ(fMessages.texts(), expected);
}

// The numbers are the Mac OS result codes fnfErr (-43), permErr (-54) and ioErr (-36), which the
// script cases further down expect by name.
const char* const kNotFound = "Could not Start Spooler App because an Error occurred   -43";
const char* const kNotAllowed = "Could not Start Spooler App because an Error occurred   -54";
const char* const kNotStarted = "Could not Start Spooler App because an Error occurred   -36";

// The preference holds back only a launch that passes onlyIfAutomatic: with automaticStart 0,
// automaticStartOff starts nothing while askedByOperator starts the spooler. A folder already
// served stops even a launch asked for directly, and without a message.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpoolerLaunch,
    testing::Values(tLaunchCase{"afterJob", 1, true, false, tProgram::installed, true, true, ""},
                    tLaunchCase{"automaticStartOff", 0, true, false, tProgram::installed, true, false, ""},
                    tLaunchCase{"askedByOperator", 0, false, false, tProgram::installed, true, true, ""},
                    tLaunchCase{"alreadyServing", 1, false, true, tProgram::installed, true, false, ""},
                    tLaunchCase{"notInstalled", 1, false, false, tProgram::missing, true, false, kNotFound},
                    tLaunchCase{"othersMayChangeIt", 1, false, false, tProgram::othersMayWrite, true, false,
                                kNotAllowed},
                    tLaunchCase{"startFails", 1, false, false, tProgram::installed, false, false, kNotStarted}),
    [](const auto& info) { return std::string(info.param.name); });

// Each program finds the other where it lies: beside it when installed, in the build tree in the
// folder of its own name, or only in the folder the setting names.
TEST(ProgramPlaces, BesideTheProgramInTheBuildTreeOrWhereTheSettingSays) {
    // A setting replaces every other place. Without one, the folder of the running program comes
    // first; if that folder bears the program's own name, the neighbouring folder named after the
    // wanted program follows. So /b/apps/vorn-x/vorn-x looking for vorn-processor gives two
    // places, while /b/tests/app/vorn_app_tests gives one. A program looking for itself gets its
    // place once, not twice.
    const struct {
        const char* name;
        fs::path running;
        fs::path setting;
        const char* wanted;
        std::vector<fs::path> places;
    } cases[] = {
        {"installed", "/usr/bin/vorn-x", "", "vorn-processor", {"/usr/bin/vorn-processor"}},
        {"installed spooler", "/usr/bin/vorn-processor", "", "vorn-x", {"/usr/bin/vorn-x"}},
        {"build tree", "/b/apps/vorn-x/vorn-x", "", "vorn-processor",
         {"/b/apps/vorn-x/vorn-processor", "/b/apps/vorn-processor/vorn-processor"}},
        {"build tree spooler", "/b/apps/vorn-processor/vorn-processor", "", "vorn-x",
         {"/b/apps/vorn-processor/vorn-x", "/b/apps/vorn-x/vorn-x"}},
        {"itself", "/b/apps/vorn-x/vorn-x", "", "vorn-x", {"/b/apps/vorn-x/vorn-x"}},
        {"the setting alone", "/b/apps/vorn-x/vorn-x", "/opt/vorn", "vorn-processor", {"/opt/vorn/vorn-processor"}},
        {"a test program", "/b/tests/app/vorn_app_tests", "", "vorn-processor", {"/b/tests/app/vorn-processor"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(programPlaces(c.wanted, c.running, c.setting), c.places) << c.name;
}

// The default start returns while the spooler runs, with no thread waiting for it; while the one
// it started runs it starts no other, and once that one was reaped it starts again.
TEST(SpoolerStarter, ReturnsWhileTheSpoolerRunsAndStartsOneAtATime) {
    TempDir folder;
    setApplicationFolder(folder.path()); // where the log of its end goes
    const fs::path spooler = folder / "vorn-processor";
    // Each run adds one line to the .runs file beside the script, then waits until a .release file
    // appears there. The lines count the real starts, and the test decides when the script ends.
    writeProgram(spooler, "#!/bin/sh\necho run >> \"$0.runs\"\nwhile [ ! -e \"$0.release\" ]; do sleep 0.02; done\n");
    const fs::path runs = spooler.string() + ".runs";
    using vorn::test::eventually;
    const tSpoolerStarter start = gSpoolerStarter.get();

    ASSERT_TRUE(start({spooler.string()}));
    // The start returns before the script has done anything, so its first line has to be waited
    // for.
    ASSERT_TRUE(eventually([&] { return readFileText(runs) == "run\n"; }));
    // True here means that a spooler is running, not that a new one was started; the count of
    // lines below tells the two apart.
    EXPECT_TRUE(start({spooler.string()})) << "the one started still runs";
    // The file stays in place, so the second run further down finds it and ends without waiting.
    std::ofstream(spooler.string() + ".release") << "";
    // No thread waits for the ended script, so the test has to call reapEndedPrograms itself until
    // it returns 0. Only then may another start run the script again.
    ASSERT_TRUE(eventually([] { return vorn::reapEndedPrograms() == 0; }));
    EXPECT_EQ(readFileText(runs), "run\n");

    ASSERT_TRUE(start({spooler.string()}));
    ASSERT_TRUE(eventually([] { return vorn::reapEndedPrograms() == 0; }));
    EXPECT_EQ(readFileText(runs), "run\nrun\n");
    EXPECT_FALSE(start({(folder / "missing").string()})) << "a spooler that cannot be started";
    // The end of a script is written to the main log, which lies in the application folder set
    // above.
    EXPECT_NE(readFileText(vorn::logFilePath(vorn::LogKind::main)).find("ended with status 0"), std::string::npos);
    // Set back while the temporary folder still exists, so that nothing logs into a removed folder
    // later.
    setApplicationFolder({});
}

struct tScriptCase {
    const char* name;
    SInt16 runScript;
    const char* script; // null: none installed
    fs::perms perms;
    OSErr expected;
    // Whether the script got as far as its last line, which creates the marker; a script that
    // exits earlier counts as false.
    bool ran;
};

class PrinterScript : public testing::TestWithParam<tScriptCase> {
protected:
    CPrintOutputRecordsSnapshot fSnapshot;
    ShownMessages fMessages;
    TempDir fFolder;
};

TEST_P(PrinterScript, RunsOnlyFromTheInstalledFolderWhenAsked) {
    const tScriptCase& c = GetParam();
    const fs::path programs = fs::canonical(fFolder.path()) / "programs";
    fs::create_directories(programs);
    fs::permissions(programs, fs::perms(0755));
    const fs::path marker = programs / "ran";
    // The touch command is added behind the text of the case. In "fails" the script exits with 3
    // before reaching it, so the marker is missing although the script was run.
    if (c.script)
        writeProgram(programs / "toggleChooserScript", std::string(c.script) + "touch '" + marker.string() + "'\n",
                     c.perms);
    CProgramFolderOverride folder(programs);
    getMyChooserPrefs()->runPrinterScript = c.runScript;
    EXPECT_EQ(runPrinterScriptAfterSystemPrint(), c.expected);
    EXPECT_EQ(fs::exists(marker), c.ran);
}

// Not asked is no error and returns noErr without running the script. A file the group may write
// (0775) and one that cannot be executed (0644) both give permErr, and an exit status other than 0
// becomes ioErr.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterScript,
    testing::Values(tScriptCase{"asked", 1, "#!/bin/sh\n", fs::perms(0755), noErr, true},
                    tScriptCase{"notAsked", 0, "#!/bin/sh\n", fs::perms(0755), noErr, false},
                    tScriptCase{"notInstalled", 1, nullptr, fs::perms(0755), fnfErr, false},
                    tScriptCase{"groupMayChangeIt", 1, "#!/bin/sh\n", fs::perms(0775), permErr, false},
                    tScriptCase{"notExecutable", 1, "#!/bin/sh\n", fs::perms(0644), permErr, false},
                    tScriptCase{"fails", 1, "#!/bin/sh\nexit 3\n", fs::perms(0755), ioErr, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
