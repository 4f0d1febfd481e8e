// A student's order stays with its picture as the operator renames it, and ordered pictures are
// marked as a folder is read: in a school sitting the order is edited from the school window and
// the thumbnail renamed from its menu, then the order file stands under the new name and the
// order summary counts it; Review Images of a day's folder with "Mark images that have orders"
// ticked marks the pictures with an order.

#include "support/OperatorSession.h"

#include "app/CurrentInputHandler.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/CustomerOrderSettings.h"
#include "preferences/general/InputSettings.h"
#include "school/StudentOrderFiles.h"
#include "settings/Packages.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "support/KeptRecord.h"
#include "windows/app/PrintSittingKinds.h"
#include "windows/app/SchoolSittingAsOperator.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/review/ThumbnailStripWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace student_order_follows {

namespace fs = std::filesystem;
using vorn::test::COperatorSession;
using vorn::test::CKeptRecord;
using namespace vorn::test::station;

// Two operator-level scenarios check that an order file and its picture belong together. The first
// stores an order through the school window, renames the picture from its thumbnail, then looks at
// the files on disk, the window's text and the summary's amount. The second puts an order beside
// one picture of a prepared folder, reviews the folder and compares each image's mark with the
// setting. Both need the packages written first, and both register the answer to a window or
// dialog before the click or menu choice that brings it up.
constexpr OSType kSchoolWindow = fourCC("spho");
constexpr OSType kQuantityWindow = fourCC("pqty");
constexpr OSType kRenameWindow = fourCC("rnam");
constexpr OSType kOrderSummary = fourCC("osum");

// The expectation does not stop the test, so after a failed read the caller still gets an order
// object and its own check runs as well.
tStudentOrder orderIn(const fs::path& image) {
    tStudentOrder order;
    EXPECT_EQ(readStudentOrderFile(image, &order), OrderRead::read) << image;
    return order;
}

// Three packages at prices of their own: an amount tells which was counted.
class CThreePackages {
public:
    // Writing stops at the first failure, and fWritten keeps the last number that succeeded. If
    // package 3 fails, fWritten is 2: Ready() returns false and the destructor deletes only 2 and
    // 1.
    CThreePackages() {
        const struct {
            const char* name;
            float price;
        } packages[] = {{"Package A", 5}, {"Package B", 8}, {"Package C", 12.5f}};
        for (short n = 1; n <= 3; ++n) {
            tPrintPackage package;
            package.name = Str31(packages[n - 1].name);
            package.price = packages[n - 1].price;
            if (!writePackage(&package, n, true))
                return;
            fWritten = n;
        }
    }
    // Goes from the highest number down, so a deletion cannot disturb the numbers still to be
    // deleted even if the packages after it were to move up.
    ~CThreePackages() {
        for (short n = fWritten; n >= 1; --n)
            DeletePackage(n);
    }
    // A copy would delete the same package numbers a second time.
    CThreePackages(const CThreePackages&) = delete;
    CThreePackages& operator=(const CThreePackages&) = delete;
    bool Ready() const { return fWritten == 3; }

private:
    short fWritten = 0;
};

TEST(StudentOrderFollowsItsImageAsOperator, ARenameTakesTheOrderAlongAndTheSummaryCountsIt) {
    COperatorSession vornX;
    CKeptRecord input(getMyInputPrefs());
    ASSERT_TRUE(vornX.waitForWindow(kReview)) << "the demo settings start a sitting";
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    // Set before the student's sitting starts, after the sitting of the demo settings has been
    // left.
    input->schoolPhotographyMode = 1;
    input->askPackageQuantities = 0;
    // Declared after the session and therefore destroyed before it, so the packages are deleted
    // while the session still exists.
    const CThreePackages packages;
    ASSERT_TRUE(packages.Ready());

    // Student 4004's sitting, their first picture shown with the school window.
    vorn::test::startStudentSitting(vornX, "4004", 2);
    vorn::test::print_paths::showImage(vornX, 1);
    vornX.chooseMenu("Review", "School Photography Window");
    ASSERT_TRUE(vornX.waitForWindow(kSchoolWindow));
    TPreviewImageWindow* review = findPreviewImageWindow();
    ASSERT_NE(review, nullptr);
    // Taken as a copy before the rename, because the later checks need the old path when the
    // picture no longer has it.
    const fs::path before = review->SchoolSession().CurrentImage();
    ASSERT_FALSE(before.empty()) << "the school window holds the order of the picture shown";
    ASSERT_EQ(vornX.textOf(kSchoolWindow, fourCC("file")), before.filename().string());

    // Edit Order… > Package C once > OK.
    vornX.whenPosed(kQuantityWindow, [&] {
        vornX.click(kQuantityWindow, fourCC("pck3"));
        vornX.click(kQuantityWindow, fourCC("ok  "));
    });
    vornX.click(kSchoolWindow, fourCC("edit"));
    // The rename may only start once the order file exists; otherwise there would be nothing to
    // follow the picture.
    ASSERT_TRUE(vornX.runUntil([&] { return fs::exists(studentOrderFileOld(before)); }))
        << "the order was stored beside " << before;

    // The thumbnail's Rename…
    const std::string newName = "4004_009" + before.extension().string();
    vornX.whenPosed(kRenameWindow, [&] {
        vornX.click(kRenameWindow, fourCC("name"));
        // Selects the name already in the field, so that typing replaces it instead of adding to
        // it.
        vornX.key(Qt::Key_A, Qt::ControlModifier);
        vornX.type(newName);
        vornX.click(kRenameWindow, fourCC("ok  "));
    });
    // Adding 1 to the code changes its last character, giving 'tn01', the slot of image 1, which
    // is the picture shown in the school window.
    vornX.choose(kThumbnailStripWindowID, OSType(fourCC("tn00") + 1), fourCC("popu"), "Rename…");
    const fs::path after = before.parent_path() / newName;
    ASSERT_TRUE(vornX.runUntil([&] { return fs::exists(after); })) << "the picture was renamed";
    // The picture's new name may appear on disk before the rest of the rename is done, so the
    // order file is looked at only after this.
    vornX.settle();

    EXPECT_TRUE(fs::exists(studentOrderFileOld(after))) << "the order file went with its picture";
    EXPECT_FALSE(fs::exists(studentOrderFileOld(before))) << "no order file is left under the old name";
    EXPECT_FALSE(fs::exists(studentOrderFileNew(before)));
    // A missing file has already been reported above; reading it too would only add a second
    // failure.
    if (fs::exists(studentOrderFileOld(after)))
        EXPECT_EQ(orderIn(after).quantity(3), 1);
    EXPECT_EQ(vornX.textOf(kSchoolWindow, fourCC("file")), newName) << "the school window names the picture";
    vornX.screenshot(kSchoolWindow, "operator-school-window-after-rename");

    // Order Summary…: the renamed picture's order is counted.
    std::string subtotal = "(not shown)";
    vornX.whenPosed(kOrderSummary, [&] {
        subtotal = vornX.textOf(kOrderSummary, fourCC("ttlp"));
        vornX.screenshot(kOrderSummary, "operator-order-summary-after-rename");
        vornX.click(kOrderSummary, fourCC("ok  "));
    });
    vornX.click(kSchoolWindow, fourCC("summ"));
    // Waits for both conditions because the handler reads the amount before it clicks OK, when the
    // window is still up.
    ASSERT_TRUE(vornX.runUntil([&] { return subtotal != "(not shown)" && !vornX.isShown(kOrderSummary); }));
    // Package C once is 12.50. Packages A and B cost whole amounts, so no mixture of them gives
    // this figure, and a lost order or a second count would show too.
    EXPECT_EQ(subtotal, "12.50");
    EXPECT_FALSE(fs::exists(studentOrderFileOld(before))) << "the summary stored no order under the old name";
}

TEST(StudentOrderFollowsItsImageAsOperator, ReviewImagesMarksThePicturesWithOrdersWhenTheSettingIsTicked) {
    const struct {
        const char* name;
        bool ticked;
    } cases[] = {{"ticked", true}, {"not ticked", false}};
    // Each case has its own session, settings and packages, so the unticked run cannot inherit
    // marks from the ticked one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COperatorSession vornX;
        CKeptRecord input(getMyInputPrefs());
        CKeptRecord customerOrder(getMyCustomerOrderPrefs());
        const CThreePackages packages;
        ASSERT_TRUE(packages.Ready());
        ASSERT_TRUE(vornX.waitForWindow(kReview)) << "the demo settings start a sitting";
        vornX.key(Qt::Key_Escape);
        ASSERT_TRUE(vornX.waitForWindow(kMain));
        input->schoolPhotographyMode = 1;
        // Must be set before the folder is opened, since the marks are made while it is read.
        customerOrder->autoMarkOrderedImages = c.ticked ? 1 : 0;

        // The day's folder: three pictures of two students, an order for the last one only.
        const fs::path day = vornX.demo().folder / "Day Folder";
        fs::create_directories(day);
        const std::vector<fs::path> samples = vorn::test::print_paths::demoSamples(vornX);
        ASSERT_GE(samples.size(), 3u);
        const std::vector<std::string> names{"ADAMS_001", "ADAMS_002", "BAKER_001"};
        // copy_file throws if the target exists, so the day's folder must not hold these names
        // yet.
        for (size_t n = 0; n < names.size(); ++n)
            fs::copy_file(samples[n], day / (names[n] + samples[n].extension().string()));
        // Built exactly as the third copy's path was, so the order is written beside BAKER_001.
        const fs::path ordered = day / (names[2] + samples[2].extension().string());
        tStudentOrder order;
        order.setQuantity(2, 1);
        ASSERT_EQ(writeStudentOrderFile(ordered, order), noErr);

        vornX.answerFileDialog(day);
        vornX.click(kMain, fourCC("prim"));
        ASSERT_TRUE(vornX.waitForWindow(kReview));
        // The review window can show before the list is complete, and there may be no handler yet,
        // hence the null check and the wait for all three files.
        ASSERT_TRUE(vornX.runUntil([] {
            const TVORNFileHandler* sitting = getCurrentInputHandler();
            return sitting && sitting->GetNumberOfFiles() == 3;
        }));
        vornX.settle();
        const TVORNFileHandler* sitting = getCurrentInputHandler();
        // Image positions count from 1. The expected mark is decided by file name, so the order of
        // the list does not matter.
        for (short n = 1; n <= 3; ++n) {
            const TImageFileObject* image = sitting->GetImage(n);
            ASSERT_NE(image, nullptr);
            const std::string name = image->GetFileName().toUtf8();
            SCOPED_TRACE(name);
            // Ticked, this expects true for BAKER_001 and false for both ADAMS pictures; not
            // ticked, it expects false for all three.
            EXPECT_EQ(image->IsImageMarked(), c.ticked && name == ordered.filename().string());
        }
        vornX.screenshot(kThumbnailStripWindowID, std::string("operator-review-images-orders-marked-") +
                                                      (c.ticked ? "ticked" : "off"));
    }
}

} // namespace student_order_follows
