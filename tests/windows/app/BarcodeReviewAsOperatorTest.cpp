// The review window in barcode mode as the operator uses it (support/OperatorSession.h): opened
// from the main window's Open Review Window at Sitting Folder on a folder of the day's cards, a
// card scanned into it (its number typed, then Return, as the scanner types it) finds the
// student's images in the barcode finder, and the ones taken become the sitting.

#include "support/OperatorSession.h"

#include "app/CurrentInputHandler.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "support/KeptRecord.h"
#include "windows/school/BarcodeFinderWindows.h"

#include <gtest/gtest.h>

#include <Qt>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using vorn::test::COperatorSession;

using namespace vorn::test::station;

constexpr OSType kCardNumberDialog = fourCC("bcnm");

std::vector<std::string> namesInTheSitting() {
    std::vector<std::string> names;
    const TVORNFileHandler* handler = getCurrentInputHandler();
    for (long n = 1; handler && n <= handler->GetNumberOfFiles(); ++n)
        names.push_back(handler->GetImage(n)->GetFileSpec().name.toUtf8());
    return names;
}

TEST(BarcodeReviewAsOperator, ACardScannedIntoTheReviewWindowFindsTheStudentsImages) {
    COperatorSession vornX;
    vorn::test::CKeptRecord<tBarcodeAppPrefs> barcode{getMyBarcodeAppPrefs()};
    barcode->threeBarcodeIDs = 1;
    barcode->autoSelect = 1;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(kMain));

    // The day's cards: each picture named by the student's three IDs.
    const std::filesystem::path cards = vornX.demo().folder / "cards";
    std::filesystem::create_directories(cards);
    std::filesystem::path sample;
    for (const auto& entry : std::filesystem::directory_iterator(vornX.demo().samples))
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with("."))
            sample = entry.path();
    ASSERT_FALSE(sample.empty());
    const std::string extension = sample.extension().string();
    for (const char* student : {"1234_5678_9012_01", "4321_5678_9012_01"})
        std::filesystem::copy_file(sample, cards / (student + extension));

    // The review asks for the first card's number; Done leaves it waiting for a scan.
    bool numberAsked = false;
    vornX.whenPosed(kCardNumberDialog, [&] {
        numberAsked = true;
        vornX.click(kCardNumberDialog, fourCC("done"));
    });
    vornX.answerFileDialog(cards);
    vornX.choose(kMain, fourCC("pop1"), "Open Review Window at Sitting Folder");
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    ASSERT_TRUE(vornX.runUntil([&] { return numberAsked; }));
    vornX.settle();

    std::string searched;
    vornX.whenPosed(kBarcodeFinderWindowID, [&] {
        searched = vornX.textOf(kBarcodeFinderWindowID, fourCC("nmbr"));
        vornX.screenshot(kBarcodeFinderWindowID, "operator-barcode-scanned");
        vornX.click(kBarcodeFinderWindowID, fourCC("ok  "));
    });
    vornX.activate(kReview);
    vornX.type("1234");
    vornX.key(Qt::Key_Return);
    vornX.settle();
    EXPECT_EQ(searched, "1234") << "the scanned card was searched";
    EXPECT_EQ(namesInTheSitting(), std::vector<std::string>{"1234_5678_9012_01" + extension});
    EXPECT_TRUE(vornX.isShown(kReview));
}

} // namespace
