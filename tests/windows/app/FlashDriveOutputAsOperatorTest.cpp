// Printing to a flash drive from the review's print toolbar, as the operator does it: with a drive
// mounted the station asks whether to write to it (alert 1082); with none, or asked for another
// (which ejects the one that is in), it waits in window 2150 until one is inserted. The pages go
// onto the drive taken, which is ejected after, and the station says they were written.
// The drives are tmpfs mounts standing in for USB sticks, in a mount namespace of a child of this
// test program (Qt and the station start there, after the namespace), and the device database
// says what a USB stick's says; where no mount may be made the case is skipped with its reason.
// They are mounted where the desktop mounts drives (under /media, a tmpfs of its own in the
// namespace): the station never offers a disk mounted in a system folder such as /tmp.

#include "support/KeptPrinterChoice.h"
#include "support/OperatorSession.h"
#include "windows/app/OutputPrinterSitting.h"
#include "support/PrivateMount.h"
#include "support/SpawnedProgram.h"
#include "support/TempDir.h"

#include "platform/devices/FakeDevices.h"
#include "settings/PrinterTypes.h"
#include "windows/framework/WindowWidgets.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using vorn::test::COperatorSession;
using namespace vorn::test::station;

constexpr const char* kChildMark = "VORN_TEST_FLASH_DRIVE";
constexpr const char* kCaseName = "FlashDriveOutputAsOperator.ThePagesGoOntoTheDriveConfirmedOrInsertedAndItIsEjected";
constexpr OSType kWaitWindow = fourCC("fdrv");
// What the mounts' source is (PrivateMount.h), which the device database takes for a USB stick.
constexpr const char* kStickDevice = "vorn-test";
// The folder drives are mounted in, made empty for the case by a tmpfs whose source the device
// database does not know, so it is no drive itself.
constexpr const char* kDrivesFolder = "/media";

// A disk is mounted on the folder: it lies on another device than the folder holding it.
bool isMountPoint(const fs::path& folder) {
    struct stat own {};
    struct stat parent {};
    return ::stat(folder.c_str(), &own) == 0 && ::stat(folder.parent_path().c_str(), &parent) == 0 &&
           own.st_dev != parent.st_dev;
}

// A stick whose files outlive its unmount: a tmpfs mounted aside, bound onto the drive's folder,
// held open and detached from aside, so that only the drive's folder shows it. -1 when it failed.
int insertKeptStick(const fs::path& aside, const fs::path& drive) {
    if (!mountTmpfsOn(aside) || ::mount(aside.c_str(), drive.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return -1;
    const int kept = ::open(aside.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ::umount2(aside.c_str(), MNT_DETACH);
    return kept;
}

std::set<std::string> filesOn(int stick) {
    std::set<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd/" + std::to_string(stick), error))
        if (entry.is_regular_file(error))
            names.insert(entry.path().filename().string());
    return names;
}

// The sticks of the case, each kept open so that what was written onto it can be read after its eject.
class CSticks {
public:
    CSticks(fs::path aside, fs::path drive) : fAside(std::move(aside)), fDrive(std::move(drive)) {}
    ~CSticks() {
        for (const int stick : fKept)
            ::close(stick);
    }
    CSticks(const CSticks&) = delete;
    CSticks& operator=(const CSticks&) = delete;

    // Inserts the next stick; -1 (the case failed) when it could not be.
    int insert() {
        const int stick = insertKeptStick(fAside, fDrive);
        EXPECT_GE(stick, 0) << "a stick could not be inserted: " << std::strerror(errno);
        if (stick >= 0)
            fKept.push_back(stick);
        return stick;
    }

private:
    fs::path fAside;
    fs::path fDrive;
    std::vector<int> fKept;
};

// The window waiting for a drive, once up: the operator inserts the stick, the window finds it on
// its own and ends its wait (it goes once the act is over). The stick inserted, or -1.
void insertWhileTheWindowWaits(COperatorSession& vornX, CSticks& sticks, const fs::path& drive, int& inserted,
                               const std::string& screenshot) {
    vornX.whenPosed(kWaitWindow, [&vornX, &sticks, &inserted, drive, screenshot] {
        EXPECT_FALSE(isMountPoint(drive)) << "no stick is in while the window waits";
        vornX.screenshot(kWaitWindow, screenshot);
        inserted = sticks.insert();
        EXPECT_TRUE(vornX.runUntil([] {
            const TWindow* waiting = findWindowByIdentifier(kWaitWindow);
            return !waiting || !isPosingModally(*waiting);
        })) << "window 2150 took the stick";
    });
}

// The print of the shown image from the toolbar, its pages then written to a drive: answers
// whether the station said they were written.
bool printedOntoADrive(COperatorSession& vornX) {
    const size_t before = vornX.alertsShown().size();
    vornX.answerAlert(1001, "OK", "operator-flash-drive-written");
    vornX.click(kToolbar, fourCC("prnt"));
    const std::vector<std::string> shown = vornX.alertsShown();
    const bool written = shown.size() > before && shown.back().find("Written SUCCESSFULLY") != std::string::npos;
    EXPECT_TRUE(written) << (shown.size() > before ? shown.back() : "no message after the print");
    return written;
}

// The operator's part, in the child.
void writeToTheDriveAsTheOperator() {
    if (!enterOwnMountNamespace())
        GTEST_SKIP() << "no mount namespace may be made here";
    TempDir temp;
    if (!fs::is_directory(kDrivesFolder) || ::mount("vorn-drives", kDrivesFolder, "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "no tmpfs may be mounted on " << kDrivesFolder << " here";
    const fs::path drive = fs::path(kDrivesFolder) / "VORN STICK";
    const fs::path aside = temp.path() / "aside";
    fs::create_directories(drive);
    fs::create_directories(aside);
    if (!mountTmpfsOn(aside))
        GTEST_SKIP() << "no tmpfs may be mounted here";
    ::umount2(aside.c_str(), MNT_DETACH);
    TFakeDeviceProperties devices;
    devices.add(kStickDevice, fake_chains::usbStick());
    CSticks sticks(aside, drive);

    const vorn::test::CKeptPrinterChoice printerChoice(kRemovableDiskPrinterType);
    COperatorSession vornX;
    const vorn::test::COutputInUse output(kRemovableDiskPrinterType);
    vorn::test::startSittingPrintingFor(vornX, kRemovableDiskPrinterType);
    if (::testing::Test::HasFatalFailure())
        return;

    {
        SCOPED_TRACE("the stick that is in, written to");
        const int stick = sticks.insert();
        ASSERT_GE(stick, 0);
        vornX.answerAlert(1082, "Write to It", "operator-flash-drive-mounted");
        EXPECT_TRUE(printedOntoADrive(vornX));
        EXPECT_FALSE(filesOn(stick).empty()) << "the pages are on the stick";
        EXPECT_FALSE(isMountPoint(drive)) << "and the stick was ejected";
    }
    {
        SCOPED_TRACE("none in: the station waits for one");
        int stick = -1;
        insertWhileTheWindowWaits(vornX, sticks, drive, stick, "operator-flash-drive-wait");
        EXPECT_TRUE(printedOntoADrive(vornX));
        ASSERT_GE(stick, 0) << "window 2150 waited for a drive";
        EXPECT_FALSE(filesOn(stick).empty()) << "the pages are on the stick inserted";
        EXPECT_FALSE(isMountPoint(drive)) << "and that stick was ejected";
    }
    {
        SCOPED_TRACE("the stick that is in is not the one wanted");
        const int unwanted = sticks.insert();
        ASSERT_GE(unwanted, 0);
        vornX.answerAlert(1082, "Eject It and Wait for Another");
        int wanted = -1;
        insertWhileTheWindowWaits(vornX, sticks, drive, wanted, "operator-flash-drive-wait-for-another");
        EXPECT_TRUE(printedOntoADrive(vornX));
        ASSERT_GE(wanted, 0) << "window 2150 waited for another drive";
        EXPECT_TRUE(filesOn(unwanted).empty()) << "nothing went onto the stick ejected unwritten";
        EXPECT_FALSE(filesOn(wanted).empty()) << "the pages are on the stick inserted";
        EXPECT_FALSE(isMountPoint(drive)) << "and that stick was ejected";
    }
}

TEST(FlashDriveOutputAsOperator, ThePagesGoOntoTheDriveConfirmedOrInsertedAndItIsEjected) {
    if (std::getenv(kChildMark)) {
        writeToTheDriveAsTheOperator();
        return;
    }
    TempDir temp;
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    environment.push_back(std::string(kChildMark) + "=1");
    const tChildCase child = runCaseInChild(kCaseName, environment, temp.path() / "child.txt");
    if (child.skipped)
        GTEST_SKIP() << child.output;
    EXPECT_TRUE(child.passed) << child.output;
}

} // namespace
