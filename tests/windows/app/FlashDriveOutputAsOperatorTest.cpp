// Printing to a flash drive from the review's print toolbar, as the operator does it: with a drive
// mounted the station asks whether to write to it (alert 1082); asked for another, it ejects that
// one and waits in window 2150 until the next is inserted, writes the pages onto it and ejects it.
// The drives are tmpfs mounts standing in for USB sticks, in a mount namespace of a child of this
// test program (Qt and the station start there, after the namespace), and the device database
// says what a USB stick's says; where no mount may be made the case is skipped with its reason.

#include "support/KeptPrinterChoice.h"
#include "support/OperatorSession.h"
#include "support/PrivateMount.h"
#include "support/SpawnedProgram.h"
#include "support/TempDir.h"

#include "platform/devices/FakeDevices.h"
#include "demo/DemoCanvases.h"
#include "settings/CanvasModel.h"
#include "settings/CanvasSettingsRegistration.h"
#include "settings/PrinterTypes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using vorn::test::COperatorSession;
using namespace vorn::test::station;

constexpr const char* kChildMark = "VORN_TEST_FLASH_DRIVE";
constexpr const char* kCaseName = "FlashDriveOutputAsOperator.ThePagesGoOntoTheDriveInsertedWhileTheStationWaits";
constexpr OSType kWaitWindow = fourCC("fdrv");
// What the mounts' source is (PrivateMount.h), which the device database takes for a USB stick.
constexpr const char* kStickDevice = "vorn-test";

bool isMountPoint(const fs::path& folder) {
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    const std::string point = " " + folder.string() + " ";
    while (std::getline(table, line))
        if (line.find(point) != std::string::npos)
            return true;
    return false;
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

// The operator's part, in the child.
void writeToTheDriveAsTheOperator() {
    if (!enterOwnMountNamespace())
        GTEST_SKIP() << "no mount namespace may be made here";
    TempDir temp;
    const fs::path drive = temp.path() / "VORN STICK";
    const fs::path aside = temp.path() / "aside";
    fs::create_directories(drive);
    fs::create_directories(aside);
    if (!mountTmpfsOn(drive))
        GTEST_SKIP() << "no tmpfs may be mounted here";
    TFakeDeviceProperties devices;
    devices.add(kStickDevice, fake_chains::usbStick());

    // The removable-disk printer in use with the demo's canvases.
    const vorn::test::CKeptPrinterChoice printerChoice(kRemovableDiskPrinterType);
    const UInt8 wasInUse = getUsePrinter(kRemovableDiskPrinterType);
    setUsePrinter(kRemovableDiskPrinterType, 1);
    myWriteUsePrinterDefaultsPref(true);
    const auto canvases = demoCanvasTable();
    std::copy(canvases.begin(), canvases.end(), getThePrinterCanvas(kRemovableDiskPrinterType));

    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    vornX.click(kMain, fourCC("stsi"));
    ASSERT_TRUE(vornX.waitForWindow(kToolbar));
    ASSERT_GE(vornX.feedCaptures(), 2);
    Str255 printerName;
    GetStringFromPrinterType(kRemovableDiskPrinterType, printerName);
    vornX.choose(kToolbar, fourCC("prtr"), printerName.toUtf8());
    ASSERT_EQ(getMyPrinterType(), kRemovableDiskPrinterType);
    vornX.activate(kReview);
    vornX.key(Qt::Key_A, Qt::ControlModifier);

    // The stick that is in is not the one wanted: it is ejected, and the station waits for the next.
    vornX.answerAlert(1082, "Eject It and Wait for Another", "operator-flash-drive-mounted");
    int stick = -1;
    bool waited = false;
    vornX.whenPosed(kWaitWindow, [&] {
        waited = true;
        EXPECT_FALSE(isMountPoint(drive)) << "the first stick was ejected";
        vornX.screenshot(kWaitWindow, "operator-flash-drive-wait");
        stick = insertKeptStick(aside, drive);
    });
    vornX.answerAlert(1001, "OK", "operator-flash-drive-written");
    vornX.click(kToolbar, fourCC("prnt"));
    ASSERT_TRUE(waited) << "window 2150 waited for a drive";
    ASSERT_GE(stick, 0) << "the second stick could not be inserted: " << std::strerror(errno);
    const std::vector<std::string> shown = vornX.alertsShown();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.back().find("Written SUCCESSFULLY"), std::string::npos) << shown.back();
    EXPECT_FALSE(filesOn(stick).empty()) << "the pages are on the stick";
    EXPECT_FALSE(isMountPoint(drive)) << "and the stick was ejected";
    ::close(stick);
    setUsePrinter(kRemovableDiskPrinterType, wasInUse);
}

TEST(FlashDriveOutputAsOperator, ThePagesGoOntoTheDriveInsertedWhileTheStationWaits) {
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
