// The yearbook photos of a sitting printed as the operator prints them in vorn-x
// (support/OperatorSession.h): Utilities ▸ Compile Log Files… ▸ Yearbook Photos…, the sitting
// chosen, OK; the spooler (in this process) then saves them into "Yearbook Photos" on the desktop
// the user's own settings name (the XDG user folders), made where the home has none. Where that
// desktop cannot be made, the jobs show in the spooler's Errors list.

#include "support/OperatorSession.h"

#include "preferences/general/DatabaseSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "road/InProcessSpooler.h"
#include "school/CustomerBeside.h"
#include "school/YearbookPhotos.h"
#include "settings/CanvasModel.h"
#include "settings/PrinterTypes.h"
#include "spooler/loop/SpoolerErrorLog.h"
#include "spooler/output/YearbookOutput.h"
#include "support/KeptRecord.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vorn::test::COperatorSession;
using namespace vorn::test::station;

constexpr OSType kYearbookUtilitiesWindow = fourCC("utwn");
constexpr OSType kYearbookCompileKind = fourCC("cmpk");
constexpr OSType kYearbookCompileFolder = fourCC("cmpf");
// The number of the alert that the test gives a standing answer to before it leaves the review.
constexpr short kYearbookCapturesLeftQuestion = 1054;

// Lists the plain names of the regular files directly in the folder, leaving out dot files and
// subfolders. It does not look at the file type, so a read-me counts as well. A folder that does
// not exist gives an empty list, because the error code keeps the iterator from throwing.
std::vector<std::string> yearbookPicturesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
            names.push_back(entry.path().filename().string());
    return names;
}

// The user's settings file of the XDG user folders, written for one case and taken away after.
class CYearbookUserDirsFile {
public:
    explicit CYearbookUserDirsFile(const std::string& desktop) {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        // A constructor cannot use the ASSERT macros, so a missing variable is only recorded as a
        // failure and the path falls back to the current folder instead of being built from null.
        EXPECT_NE(config, nullptr) << "the test program's own home names its configuration folder";
        fFile = fs::path(config ? config : ".") / "user-dirs.dirs";
        fs::create_directories(fFile.parent_path());
        // The unnamed stream closes at the end of this statement, so the whole file is on disk
        // before the constructor returns.
        std::ofstream(fFile) << "# written by the test\nXDG_DESKTOP_DIR=\"" << desktop << "\"\n";
    }
    ~CYearbookUserDirsFile() {
        std::error_code ignored;
        fs::remove(fFile, ignored);
    }
    // A copy's destructor would remove the file while the first object still needs it.
    CYearbookUserDirsFile(const CYearbookUserDirsFile&) = delete;
    CYearbookUserDirsFile& operator=(const CYearbookUserDirsFile&) = delete;

private:
    fs::path fFile;
};

// The flag picks both the desktop that is set up and the outcome that is expected.
struct tYearbookCase {
    const char* name;
    bool desktopCanBeMade;
};

// GoogleTest finds this by the parameter's type and prints the case's name instead of its raw
// bytes.
void PrintTo(const tYearbookCase& c, std::ostream* out) { *out << c.name; }

class YearbookPrintAsOperator : public testing::TestWithParam<tYearbookCase> {};

TEST_P(YearbookPrintAsOperator, ThePhotosGoToTheDesktopTheSettingsNameOrShowInTheErrorsList) {
    const tYearbookCase& c = GetParam();
    const fs::path home = std::getenv("HOME");
    // Without this the later check that no Desktop folder was made would prove nothing.
    ASSERT_FALSE(fs::exists(home / "Desktop")) << "the home has no Desktop folder";
    TempDir blocked;
    // No folder can be made beneath a regular file, whatever the user's rights, so plain/Desktop
    // fails even for root.
    std::ofstream(blocked.path() / "plain") << "a file where a folder would be";
    const fs::path desktop = c.desktopCanBeMade ? home / "Schreibtisch" : blocked.path() / "plain" / "Desktop";
    // Written before the session starts and removed after it has ended, since locals are destroyed
    // in reverse order. The first case puts $HOME into the file literally, for its reader to
    // expand; the second gives a full path.
    const CYearbookUserDirsFile userDirs(c.desktopCanBeMade ? "$HOME/Schreibtisch" : desktop.string());

    tNewCanvasSizesVersion14* yearbookCanvas = getThePrinterCanvas(kPrintToFilePrinterType);
    ASSERT_NE(yearbookCanvas, nullptr);
    vorn::test::CKeptRecord<tNewCanvasSizesVersion14> keptCanvas{yearbookCanvas};
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    const long captures = vornX.feedCaptures();
    ASSERT_GE(captures, 2);
    const fs::path sitting = vornX.sittingFolder();
    // Each customer of the sitting gets its file, its last image tagged as its yearbook photo.
    for (const std::string& picture : yearbookPicturesIn(sitting))
        ASSERT_TRUE(ensureCustomerFile(sitting, customerOfImage(sitting / picture))) << picture;
    ASSERT_GE(markLastImagesAsYearbookPhotos(sitting), 1);
    // The expected count comes from the tagged photos, not from the captures, as a customer with
    // several images has one photo.
    const size_t photos = yearbookPhotosOf(sitting).size();
    ASSERT_GE(photos, 1u);
    // The answer has to be in place before the menu choice that can raise the question.
    vornX.answerEveryAlert(kYearbookCapturesLeftQuestion, "", "Clear");
    vornX.chooseMenu("File", "Return to Main Window");
    ASSERT_TRUE(vornX.waitForWindow(kMain));

    const std::optional<fs::path> spool = spoolFolderPath();
    ASSERT_TRUE(spool);
    CInProcessSpooler spooler;
    ASSERT_TRUE(spooler.Open(*spool)) << spooler.Problem();
    std::error_code ignored;
    // The log is compared by its exact number of lines below, so entries from an earlier run must
    // not be left in it.
    fs::remove(spoolerErrorLogPath(), ignored);

    // The yearbook canvas (the demo's two-up of the print-to-file printer) fills both its slots
    // with the image printed.
    ASSERT_EQ(getMyDatabasePrefs()->yearbookCanvas, 1);
    yearbookCanvas->imageSource = kFillChosenImage;
    yearbookCanvas->minimumMarkedImages = 0;
    vornX.click(kMain, fourCC("util"));
    ASSERT_TRUE(vornX.waitForWindow(kYearbookUtilitiesWindow));
    // Both handlers are set before the click on the utilities window that leads to these dialogs:
    // the first picks the kind, the second the sitting by its folder name.
    vornX.whenPosed(kYearbookCompileKind, [&] { vornX.click(kYearbookCompileKind, fourCC("yrbk")); });
    vornX.whenPosed(kYearbookCompileFolder, [&] {
        vornX.choose(kYearbookCompileFolder, fourCC("fldr"), sitting.filename().string());
        vornX.screenshot(kYearbookCompileFolder, "operator-yearbook-compile-folder");
        vornX.click(kYearbookCompileFolder, fourCC("ok  "));
    });
    vornX.click(kYearbookUtilitiesWindow, fourCC("colo"));
    vornX.settle();

    const tSpoolerPass pass = spooler.PrintWaitingJobs();
    const fs::path yearbook = desktop / kYearbookPhotosFolderName / sitting.filename();
    if (c.desktopCanBeMade) {
        EXPECT_EQ(pass.printed, int(photos));
        EXPECT_EQ(pass.bad, 0);
        const std::vector<std::string> saved = yearbookPicturesIn(yearbook);
        // With 3 tagged photos, 4 files are expected.
        EXPECT_EQ(saved.size(), photos + 1) << "the photos and the yearbook's read-me in " << yearbook;
        EXPECT_FALSE(fs::exists(home / "Desktop")) << "only the desktop the settings name";
        return;
    }
    EXPECT_EQ(pass.printed, 0);
    EXPECT_EQ(pass.bad, int(photos));
    const std::vector<std::string> errors = readSpoolerErrors(spoolerErrorLogPath()).lines;
    ASSERT_EQ(errors.size(), photos) << "each job that could not be written is in the Errors list";
    // Each line must name the desktop that failed, not merely report an error.
    for (const std::string& line : errors)
        EXPECT_NE(line.find(desktop.string()), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Desktops, YearbookPrintAsOperator,
                         testing::Values(tYearbookCase{"NamedByTheUsersSettings", true},
                                         tYearbookCase{"ThatCannotBeMade", false}),
                         [](const testing::TestParamInfo<tYearbookCase>& info) {
                             // The name becomes the end of the test's full name, so it may hold
                             // only letters, digits and underscores and must differ between cases.
                             return std::string(info.param.name);
                         });

} // namespace
