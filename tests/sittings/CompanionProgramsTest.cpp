// The companion programs as the photo station reaches them: started by argument vector from
// the installed folder, the messages to a running companion (checked to be that companion), the
// command with its bounded data and its reply, and the image editor remembered by alias.

#include "sittings/CompanionPrograms.h"
#include "platform/framework/FileDialogs.h"
#include "platform/ipc/MessageChannel.h"
#include "platform/ipc/ProgramStarts.h"
#include "platform/ipc/RuntimeFolder.h"
#include "platform/toolbox/ResultCodes.h"
#include "sittings/CompanionAliases.h"
#include "sittings/CompanionMessages.h"
#include "support/Environment.h"
#include "support/Eventually.h"
#include "utilities/aliases/AliasFiles.h"
#include "utilities/aliases/AliasFixture.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/LogFile.h"

#include <QCoreApplication>

#include <climits>
#include <csignal>
#include <future>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using vorn::tMessage;

// Polls until the condition holds, running the event loop meanwhile.
bool eventually(const std::function<bool()>& condition) {
    // Each turn gives Qt at most 10 ms of events before the condition is tried again, so a wait
    // ends soon after the condition comes true. A plain sleep here would leave this thread's
    // events undelivered while another thread waits for its reply.
    return vorn::test::eventually(condition, vorn::test::kPatience,
                                  [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
}

std::string readText(const fs::path& path) { return readFileText(path); }

// Sets up a folder for programs and one for runtime files, and names both in the environment.
// Tests put small programs in the first, either a shell script that records its arguments or a
// link to this test program, and then start or message them by name.
class CompanionPrograms : public AliasTest {
protected:
    void SetUp() override {
        AliasTest::SetUp();
        // Qt allows one application object per process, so one is made here if none exists yet,
        // and it goes away with the fixture.
        if (!QCoreApplication::instance())
            fQt = std::make_unique<QCoreApplication>(fArgc, fArgv);
        fPrograms = makeFolder("programs");
        // A program is run when nobody but the user or the system can change it or its folder, so
        // the folder must not be writable by group or others, whatever the umask gave.
        fs::permissions(fPrograms, fs::perms(0755));
        fEnvironment.set("VORN_PROGRAM_DIR", fPrograms.c_str());
        fEnvironment.set("VORN_RUNTIME_DIR", makeFolder("runtime").c_str());
        // The dialogs object is shared by the process: answers left queued or requests already
        // counted would otherwise reach the next test.
        THeadlessFileDialogs::shared().reset();
    }
    void TearDown() override {
        THeadlessFileDialogs::shared().reset();
        AliasTest::TearDown();
    }

    // A program that writes its arguments, one a line, into "<name>.out" beside the programs.
    fs::path installRecorder(const std::string& name, const fs::path& folder = {}) {
        // The shell opens the output file before the loop runs, so the file appears even with no
        // arguments; its presence alone shows that the program was started. An argument holding
        // spaces still takes one line, which shows that it was not split.
        const fs::path program = (folder.empty() ? fPrograms : folder) / name;
        std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << program.string()
                               << ".out\"\n";
        fs::permissions(program, fs::perms(0755));
        return program;
    }
    // This test program, installed as the companion: its socket is the companion's.
    void installThisProgramAs(const char* program) {
        // The link points at the running test binary. With it in place a server opened by this
        // process passes the check on who is listening; the forged server further down has no such
        // link and is refused.
        fs::create_symlink(fs::read_symlink("/proc/self/exe"), fPrograms / program);
    }

    // QCoreApplication keeps references to these, so they must outlive it. Members are destroyed
    // in reverse order of declaration, and fQt, declared after them, goes first.
    int fArgc = 1;
    char fName[20] = "vorn_sittings_tests";
    char* fArgv[2] = {fName, nullptr};
    std::unique_ptr<QCoreApplication> fQt;
    Environment fEnvironment;
    fs::path fPrograms;
};

// A claimed data length and the number of bytes that may be sent for it.
struct tClampCase {
    const char* name;
    SInt32 dataLength;
    std::size_t sent;
};

class CommandData : public testing::TestWithParam<tClampCase> {};

TEST_P(CommandData, SendsNoMoreThanTheRecordHolds) {
    kuvAppleEventDataStruct record;
    record.dataLength = GetParam().dataLength;
    EXPECT_EQ(commandDataBytes(record), GetParam().sent);
}

// The record holds 500 data bytes. 500 passes as it is, 501 and INT_MAX become 500, and -5 becomes
// 0 rather than a huge unsigned size.
INSTANTIATE_TEST_SUITE_P(Cases, CommandData,
                         testing::Values(tClampCase{"none", 0, 0}, tClampCase{"negative", -5, 0},
                                         tClampCase{"some", 10, 10}, tClampCase{"all", 500, 500},
                                         tClampCase{"oneTooMany", 501, 500}, tClampCase{"huge", INT_MAX, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

// A camera companion (this program) that answers the command: what it was sent, and the reply
// stored in the record.
TEST_F(CompanionPrograms, TheCommandWithAReplyCarriesBoundedDataAndKeepsTheReply) {
    installThisProgramAs(kNikonCameraProgramName);
    std::vector<tMessage> received;
    vorn::CMessageServer camera(
        [&](const tMessage& message, const vorn::tPeerCredentials&) {
            received.push_back(message);
            tMessage reply{fourCC("aevt"), fourCC("ansr"), {}};
            reply.SetParameter(kResponseKeyword, "ok " + *message.Parameter(kCommandKeyword));
            // The 600 bytes are 100 more than the record can take, which tests the bound on the
            // reply. They are sent back just for a command that came with data, so the second send
            // must end with a reply length of 0.
            if (message.Parameter(kDataKeyword))
                reply.SetParameter(kDataKeyword, std::string(600, 'r'));
            return std::optional<tMessage>(reply);
        },
        [](const std::string&) {});
    ASSERT_TRUE(camera.Listen(*vorn::programSocketPath(kNikonCameraProgramName)));

    const auto send = [&](SInt32 dataLength) {
        kuvAppleEventDataStruct record;
        std::strcpy(record.command, "TestCommand");
        std::memset(record.data, 'd', sizeof record.data);
        record.dataLength = dataLength;
        // Ten bytes are expected but 500 are kept below: the size of the record bounds the reply,
        // not this figure.
        record.expectedReplyDataLength = 10;
        record.timeout = 5;
        // The send waits for its reply, so it runs on a thread of its own while this one keeps the
        // event loop going. The lambda holds record by reference; result.get() ends the other
        // thread's use of it before it is returned.
        std::future<OSErr> result =
            std::async(std::launch::async, [&] { return mySendAEWithReplyToCameraApp(&record); });
        EXPECT_TRUE(eventually([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        EXPECT_EQ(result.get(), noErr);
        return record;
    };
    const kuvAppleEventDataStruct full = send(100000);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].eventClass, fourCC("cmra"));
    EXPECT_EQ(received[0].eventID, fourCC("cmds"));
    ASSERT_NE(received[0].Parameter(kDataKeyword), nullptr);
    EXPECT_EQ(*received[0].Parameter(kDataKeyword), std::string(500, 'd')) << "a length past the record is clamped";
    EXPECT_EQ(full.response.toUtf8(), "ok TestCommand");
    EXPECT_EQ(full.replyDataLength, 500) << "the reply's data is kept, bounded by the record";
    EXPECT_EQ(std::string(full.replyData, 500), std::string(500, 'r'));

    const kuvAppleEventDataStruct none = send(0);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].Parameter(kDataKeyword), nullptr) << "a length of 0 sends only the command";
    EXPECT_EQ(none.replyDataLength, 0);
    EXPECT_EQ(mySendAppleEventWithReply(kCameraCompanionSignature, fourCC("cmra"), fourCC("cmds"), nullptr), -1);
}

TEST_F(CompanionPrograms, MessagesToACompanionThatDoesNotRunFail) {
    EXPECT_EQ(mySendDummyEvent(fourCC("quit")), procNotFound);
    EXPECT_EQ(isAppRunning(kBarcodeSignature), 0);
    // A program of this user listening at the barcode program's socket is not the barcode program.
    vorn::CMessageServer forged(
        [](const tMessage&, const vorn::tPeerCredentials&) { return std::optional<tMessage>(); },
        [](const std::string&) {});
    ASSERT_TRUE(forged.Listen(*vorn::programSocketPath(kBarcodeProgramName)));
    EXPECT_EQ(isAppRunning(kBarcodeSignature), 0);
    EXPECT_EQ(mySendDummyEvent(fourCC("eras")), procNotFound);
}

// One kind number given to LaunchVornRelatedApp, with what is installed and running beforehand.
// With no program named, the started field is not looked at.
struct tRelatedCase {
    const char* name;
    short kind;
    const char* program; // installed as a recorder; null: none
    bool cameraRuns;     // a camera companion (this program) listens
    OSErr expected;
    bool started;
};

class RelatedApps : public CompanionPrograms, public testing::WithParamInterface<tRelatedCase> {};

TEST_P(RelatedApps, StartOnlyTheirOwnProgram) {
    const tRelatedCase& c = GetParam();
    fs::path program;
    if (c.program)
        program = installRecorder(c.program);
    std::unique_ptr<vorn::CMessageServer> camera;
    // A row must not ask for this together with the Canon recorder: create_symlink throws when the
    // name is already taken.
    if (c.cameraRuns) {
        installThisProgramAs(kCanonCameraProgramName);
        camera = std::make_unique<vorn::CMessageServer>(
            [](const tMessage&, const vorn::tPeerCredentials&) { return std::optional<tMessage>(); },
            [](const std::string&) {});
        ASSERT_TRUE(camera->Listen(*vorn::programSocketPath(kCanonCameraProgramName)));
        ASSERT_EQ(isAppRunning(kCameraCompanionSignature), 1);
    }

    EXPECT_EQ(LaunchVornRelatedApp(c.kind), c.expected);

    if (c.program) {
        // Waits until no started program is left, so that the output file is looked for after the
        // script has had its chance to run.
        ASSERT_TRUE(eventually([] { return vorn::reapEndedPrograms() == 0; }));
        EXPECT_EQ(fs::exists(program.string() + ".out"), c.started);
    }
    if (c.expected == fnfErr) {
        ASSERT_FALSE(fMessages.texts().empty());
        EXPECT_NE(fMessages.texts()[0].find("is not installed"), std::string::npos);
    }
}

// A companion that cannot be run is named as the operator knows it, with what is missing or why
// it may not be run, in words rather than a bare code.
TEST_F(CompanionPrograms, AProgramThatCannotBeRunIsSaidInWords) {
    struct tCase {
        const char* name;
        const char* program;
        bool installed;
        fs::perms permissions;
        std::function<OSErr()> start;
        const char* expected; // "%s": the program's path
    };
    // Each expected text holds one "%s"; without it find would give npos and replace would throw.
    // The 0777 row is a program that is present but that others could rewrite.
    const tCase cases[] = {
        {"the disc burner missing", kDiscBurningProgramName, false, fs::perms::none,
         [] { return runCompanionProgram(kDiscBurningProgramName, {}); },
         "The disc burning program is not installed: there is no %s."},
        {"the point-of-sale program missing", kPointOfSaleProgramName, false, fs::perms::none,
         [] { return openPointOfSaleStartFile(); }, "The point-of-sale program is not installed: there is no %s."},
        {"the point-of-sale program writable by others", kPointOfSaleProgramName, true, fs::perms(0777),
         [] { return openPointOfSaleStartFile(); },
         "The point-of-sale program %s is not run: only a program file that nobody but you or the system can "
         "change, in such a folder, is run."},
    };
    for (const tCase& c : cases) {
        const fs::path program = fPrograms / c.program;
        // Two rows use the same program name, so anything an earlier row installed is cleared;
        // remove does nothing when there is no file.
        fs::remove(program);
        if (c.installed) {
            installRecorder(c.program);
            fs::permissions(program, c.permissions);
        }
        THeadlessAlerts::shared().reset();
        EXPECT_NE(c.start(), noErr) << c.name;
        std::string expected = c.expected;
        expected.replace(expected.find("%s"), 2, program.string());
        EXPECT_EQ(fMessages.texts(), std::vector<std::string>{expected}) << c.name;
    }
}

// In the row for kind 37 the point-of-sale recorder is present, which shows that an unknown kind
// starts nothing even when there is a program to run. In the row for kind 35 there is no recorder,
// just the listening companion, so noErr means it was recognised instead of started.
INSTANTIATE_TEST_SUITE_P(Cases, RelatedApps,
                         testing::Values(tRelatedCase{"nikon", 33, kNikonCameraProgramName, false, noErr, true},
                                         tRelatedCase{"canon", 36, kCanonCameraProgramName, false, noErr, true},
                                         tRelatedCase{"pointOfSaleWhileACameraCompanionRuns", 39,
                                                      kPointOfSaleProgramName, true, noErr, true},
                                         tRelatedCase{"theRunningCompanionIsNotStartedTwice", 35, nullptr, true, noErr,
                                                      false},
                                         tRelatedCase{"notAKind", 37, kPointOfSaleProgramName, false, paramErr, false},
                                         tRelatedCase{"notInstalled", 34, nullptr, false, fnfErr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompanionPrograms, ThePointOfSaleProgramIsStartedWithItsStartFileOnlyWhenItDoesNotRun) {
    const fs::path program = installRecorder(kPointOfSaleProgramName);
    EXPECT_EQ(openPointOfSaleStartFile(), noErr);
    ASSERT_TRUE(eventually([] { return vorn::reapEndedPrograms() == 0; }));
    EXPECT_EQ(readText(program.string() + ".out"), std::string(kPointOfSaleStartFile) + "\n");

    // Running, it listens at its socket: nothing is started again.
    fs::remove(program.string() + ".out");
    fs::remove(program);
    installThisProgramAs(kPointOfSaleProgramName);
    vorn::CMessageServer running(
        [](const tMessage&, const vorn::tPeerCredentials&) { return std::optional<tMessage>(); },
        [](const std::string&) {});
    ASSERT_TRUE(running.Listen(*vorn::programSocketPath(kPointOfSaleProgramName)));
    EXPECT_EQ(openPointOfSaleStartFile(), noErr);
    EXPECT_FALSE(fs::exists(program.string() + ".out"));
}

// The start message follows the start at once: a program that takes a moment to come up would
// not be listening for it yet.
TEST_F(CompanionPrograms, ThePointOfSaleProgramStartedForAnOrderListensOnceItsStartFileIsOpened) {
    const fs::path program = fPrograms / kPointOfSaleProgramName;
    fs::create_symlink(VORN_SLOW_COMPANION_PROBE, program);
    ASSERT_EQ(openPointOfSaleStartFile(), noErr);
    // Asked once, without polling: openPointOfSaleStartFile must itself have waited until the
    // program listens.
    EXPECT_TRUE(isCompanionRunning(kPointOfSaleProgramName));

    const fs::path pidFile = program.string() + ".pid";
    ASSERT_TRUE(eventually([&] { return !readText(pidFile).empty(); }));
    // The probe is still running at this point, so it is ended through the process id found in its
    // file, then reaped to leave nothing for the next test.
    kill(pid_t(std::stoi(readText(pidFile))), SIGTERM);
    EXPECT_TRUE(eventually([] { return vorn::reapEndedPrograms() == 0; }));
}

TEST_F(CompanionPrograms, TheImageEditorIsAskedForOnceAndTheFolderKeepsTheOperatorsFiles) {
    gImageEditorFolder = folderFormOf(makeFolder("vol/Misc/Image Editor"));
    const fs::path notes = makeFile("vol/Misc/Image Editor/notes.txt", "the operator's");
    const fs::path editor = installRecorder("editor", makeFolder("apps"));
    fs::permissions(fRoot / "apps", fs::perms(0755));
    // Space, apostrophe and double quotes in the name would break a command line put through a
    // shell; passed as one entry of an argument vector they arrive unchanged.
    const fs::path image = makeFile("vol/Sitting/Smith's \"best\" shot.jpg");

    THeadlessFileDialogs::shared().queueCancel();
    EXPECT_EQ(myJumpToImageEditorWithFile(specOf(image)), userCanceledErr);
    EXPECT_EQ(vorn::reapEndedPrograms(), 0u) << "nothing started";

    // The first turn answers the dialog with the editor. The second queues no answer, so the start
    // has to come from the alias remembered in the folder.
    for (int time = 0; time < 2; ++time) {
        if (time == 0)
            THeadlessFileDialogs::shared().queueChoice(editor);
        EXPECT_EQ(myJumpToImageEditorWithFile(specOf(image)), noErr) << time;
        ASSERT_TRUE(eventually([] { return vorn::reapEndedPrograms() == 0; }));
        EXPECT_EQ(readText(editor.string() + ".out"), image.string() + "\n") << "the path as one argument";
        fs::remove(editor.string() + ".out");
    }
    EXPECT_EQ(THeadlessFileDialogs::shared().openRequests().size(), 2u) << "asked once more after the cancel only";
    EXPECT_EQ(readText(notes), "the operator's");
    ASSERT_TRUE(companionAliasFile(gImageEditorFolder));

    // Choosing another editor makes its alias the one followed; nothing else goes.
    const fs::path other = installRecorder("other editor", fRoot / "apps");
    ASSERT_TRUE(rememberCompanionProgram(other, kImageEditorAliasKind));
    ASSERT_TRUE(rememberCompanionProgram(other, kImageEditorAliasKind)) << "its own older alias is replaced";
    EXPECT_EQ(myJumpToImageEditorWithFile(specOf(image)), noErr);
    ASSERT_TRUE(eventually([] { return vorn::reapEndedPrograms() == 0; }));
    EXPECT_TRUE(fs::exists(other.string() + ".out"));
    EXPECT_TRUE(fs::exists(notes));
    // Notes 1, plus 2 for each of two editors, makes 5. Had the second remembering added an alias
    // instead of replacing one, there would be 7.
    EXPECT_EQ(std::distance(fs::directory_iterator(pathOf(gImageEditorFolder)), fs::directory_iterator()), 5)
        << "the notes and two aliases, each with its side file";
    // This is a global, and the folder it names belongs to this test, so it is unset for the tests
    // that follow.
    gImageEditorFolder = unsetFolderSpec();
}

} // namespace
