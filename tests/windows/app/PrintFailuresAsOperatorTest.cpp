// Prints that fail, as the operator meets them (support/OperatorSession.h): Print All Orders from
// the print toolbar names the order it could not print and why, in a window whatever the message
// setting; a picture of the station's job that the spooler cannot read is named with its file and
// the reason under the page of the spooler's window.

#include "support/OperatorSession.h"

#include "platform/files/FileOperations.h"
#include "printing/view/SittingImages.h"
#include "settings/CanvasModel.h"
#include "utilities/operator/ProgressIndicator.h"
#include "platform/files/FileSpecs.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "school/OrderPrinting.h"
#include "school/StudentOrderFiles.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "spooler/loop/JobTaskManager.h"
#include "spooler/settings/SpoolerSettingsFixture.h"
#include "windows/spooler/SpoolerOnDisplay.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using vorn::test::COperatorSession;
using namespace vorn::test::station;
namespace fs = std::filesystem;

fs::path sittingImagePath(long position) {
    const TVORNFileHandler* input = getCurrentInputHandler();
    const TImageFileObject* image = input ? input->GetImage(position) : nullptr;
    fs::path path;
    if (image) {
        const FSSpec spec = image->GetFileSpec();
        EXPECT_EQ(pathFromFSSpec(&spec, &path), noErr);
    }
    return path;
}

// Whether a progress window ('prog') shows, or a progress runs that will show one.
bool progressAlong() {
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->objectName() == QStringLiteral("prog"))
            return true;
    return getTMyProgressIndicator()->IsRunning();
}

// The demo's two-up prints the marked images: asked to print it with none marked, the station
// says so by its alert alone, without the print's "Preparing For Print" and its bar beside it.
TEST(PrintFailuresAsOperator, APrintOfTheMarkedImagesWithNoneMarkedIsToldByTheAlertAlone) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kToolbar));
    ASSERT_GE(vornX.feedCaptures(), 2);
    ASSERT_EQ(getCurrentCanvas()->imageSource, kFillMarkedImages) << "the demo's two-up of the marked images";
    ASSERT_EQ(vorn::sittingMarkedImageCount(), 0) << "nothing marked";
    bool along = true;
    vornX.whileAlertIsUp(
        1002, "marked",
        [&] {
            along = progressAlong();
            vornX.screenshotOfDisplay("operator-print-with-none-marked");
        },
        "OK");
    vornX.activate(kReview);
    vornX.choose(kToolbar, fourCC("pop4"), "Print through the Spooler");
    vornX.settle();
    EXPECT_FALSE(along) << "a progress stood with the alert";
    EXPECT_FALSE(progressAlong()) << "a progress stayed after it";
}

// The sitting's first image ordered a package the settings no longer hold (the demo station has
// none), the second orders nothing: Print All Orders stops at the first and says which and why.
TEST(PrintFailuresAsOperator, PrintAllOrdersNamesTheOrderItCouldNotPrintAndWhy) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kToolbar));
    ASSERT_GE(vornX.feedCaptures(), 2);
    const fs::path image = sittingImagePath(1);
    ASSERT_FALSE(image.empty());
    tStudentOrder order;
    order.setQuantity(3, 2);
    ASSERT_EQ(writeStudentOrderFile(image, order), noErr);
    getMyBarcodeAppPrefs()->doDisplayMessageToUser = 0; // other messages go to the log

    vornX.answerAlert(kOrderFailedAlert, "Stop", "operator-order-not-printed");
    vornX.activate(kReview);
    vornX.choose(kToolbar, fourCC("pop4"), "Print All Orders");
    ASSERT_EQ(vornX.alertsShown().size(), 1u);
    const std::string shown = vornX.alertsShown().front();
    EXPECT_EQ(shown, "An order could not be printed: the order of \"" + image.filename().string() +
                         "\" (2 of package 3).\nPackage Number 3 does not exist\u2026\nPrint the remaining orders?");
    vornX.screenshotOfDisplay("operator-order-not-printed-display");
}

// The station's jobs reach the spooler with their pictures emptied on the way (as a disk that
// filled while they were copied leaves them): the spooler files each job as bad and says under the
// page of its window which job, which picture and why.
TEST(PrintFailuresAsOperator, ARefusedPictureIsNamedWithItsFileAndWhyUnderTheSpoolersPage) {
    TempDir kept;
    const fs::path spool = kept.path() / "Spool";
    fs::create_directories(spool / kSpoolJobsFolderName);
    fs::create_directories(spool / kSpoolImagesFolderName);
    std::vector<std::string> jobNames;
    {
        COperatorSession vornX;
        ASSERT_TRUE(vornX.waitForWindow(kToolbar));
        ASSERT_GE(vornX.feedCaptures(), 1);
        vornX.activate(kReview);
        vornX.chooseMenu("Images", "Mark All");
        vornX.click(kToolbar, fourCC("prnt"));
        const std::optional<fs::path> stationSpool = spoolFolderPath();
        ASSERT_TRUE(stationSpool.has_value());
        std::error_code error;
        for (const std::string_view folder : {kSpoolJobsFolderName, kSpoolImagesFolderName})
            for (const auto& entry : fs::directory_iterator(*stationSpool / folder, error))
                if (entry.is_regular_file() && !entry.path().filename().string().starts_with(".")) {
                    if (folder == kSpoolJobsFolderName)
                        jobNames.push_back(entry.path().filename().string());
                    ASSERT_EQ(moveItemAtPath(entry.path(), spool / folder / entry.path().filename()), noErr);
                }
        ASSERT_FALSE(jobNames.empty()) << "the print left its jobs for the spooler";
    }
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::directory_iterator(spool / kSpoolImagesFolderName))
        pictures.push_back(entry.path());
    ASSERT_FALSE(pictures.empty());
    for (const fs::path& picture : pictures)
        std::ofstream(picture, std::ios::binary | std::ios::trunc).flush();

    CMemoryUserDefaultsBackend store;
    CSpoolerSettingsInForce settings(store);
    CSpoolerOnDisplay spooler(spool);
    ASSERT_FALSE(::testing::Test::HasFailure());
    spooler.kit().click(fourCC("strt"));
    const auto allFiledAsBad = [&] {
        for (const std::string& job : jobNames)
            if (!fs::exists(spool / kSpoolUnknownJobsFolderName / job))
                return false;
        return true;
    };
    for (int pass = 0; pass < 400 && !allFiledAsBad(); ++pass)
        spooler.application().DoIdle(idleContinue);
    ASSERT_TRUE(allFiledAsBad()) << "every job is filed as bad";
    vorn::test::processEvents();

    const auto refusal = [](const fs::path& picture) {
        return "the picture \"" + picture.filename().string() + "\" was refused: the file is empty (" + picture.string() +
               ")";
    };
    // Under the page: the last job, its picture and why.
    const std::string underThePage = spooler.kit().textOf(fourCC("prog"));
    bool told = false;
    for (const std::string& job : jobNames)
        for (const fs::path& picture : pictures)
            told = told || underThePage == "The job \"" + job +
                                               "\" was not printed: Object 1 of the page could not be drawn: " +
                                               refusal(picture) + ".";
    EXPECT_TRUE(told) << underThePage;
    spooler.kit().screenshot("spooler-window-refused-picture");
}

} // namespace
