// The order summary window: the student's ordered images with their lines and the totals, and an
// order changed from it written at once with the totals following.

#include "school/views/OrderSummaryWindow.h"
#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/Grids.h"
#include "platform/toolbox/FourCharCode.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/Offscreen.h"
#include "platform/files/FileSpecs.h"
#include "platform/graphics/QuickDraw.h"
#include "preferences/general/CustomerOrderSettings.h"
#include "printing/host/PrintRequestHost.h"
#include "printing/output/SystemPrintCommand.h"
#include "school/SchoolQuestions.h"
#include "school/SummaryPage.h"
#include "support/WindowTestKit.h"
#include "SchoolWindowFixture.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace {

using vorn::test::CWindowKit;

class OrderSummaryWindowTest : public SchoolWindowFixture {
protected:
    // The two prices are what the amounts expected below are worked from. The view classes have to
    // be registered, as the base does, before a window is built.
    void SetUp() override {
        SchoolWindowFixture::SetUp();
        fPackages.package(1, "Single 8x10", 9.99f, {{1, 1}});
        fPackages.package(2, "Family", 29.95f, {{1, 1}, {2, 2}});
    }
};

TEST_F(OrderSummaryWindowTest, TheOrdersAndTotalsAndAnOrderChangedFromThem) {
    const auto first = image("SMITH_0001.jpg");
    const auto second = image("SMITH_0002.jpg");
    ASSERT_EQ(writeStudentOrderFile(first, orderOf({{1, 2}})), noErr);
    ASSERT_EQ(writeStudentOrderFile(second, orderOf({{2, 1}})), noErr);
    tSummaryRequest request;
    // Worked through: 2 at 9.99 make 19.98, and with one at 29.95 the packages come to 49.93. Tax
    // at 8.25% is 4.119, shown as 4.12, and 4.95 for shipping brings the total to 59.00.
    request.images = {first, second};
    request.sittingStarted = true;
    request.salesTaxPercent = 8.25f;
    request.shippingAndHandling = 4.95f;

    CWindowKit kit(kOrderSummaryViewID);
    auto& window = dynamic_cast<TOrderSummaryWindow&>(kit.window());
    window.SetRequest(request);
    auto& grid = dynamic_cast<TTextGridView&>(kit.view(fourCC("grid")));
    // Each image takes a row of its own followed by one row for each package ordered: rows 1 and 2
    // are the first image's, rows 3 and 4 the second's.
    ASSERT_EQ(grid.GetNumberOfRows(), 4);
    EXPECT_EQ(grid.GetText(1, 1), "SMITH_0001.jpg");
    EXPECT_EQ(grid.GetText(2, 1), "    Single 8x10");
    EXPECT_EQ(grid.GetText(2, 2), "2");
    EXPECT_EQ(grid.GetText(2, 4), "19.98");
    EXPECT_EQ(kit.textOf(fourCC("ttlp")), "49.93");
    EXPECT_EQ(kit.textOf(fourCC("taxs")), "Sales Tax 8.25%:");
    EXPECT_EQ(kit.textOf(fourCC("stax")), "4.12");
    EXPECT_EQ(kit.textOf(fourCC("tota")), "59.00");
    // Amounts line up by their last digit; the names read from the left.
    const QAbstractItemModel* cells = grid.GetTable()->model();
    // The model counts from 0 and the grid from 1. Model row 1 is therefore grid row 2, a package
    // line with amounts, and model column 1 is grid column 2.
    const auto flushOf = [cells](int column) {
        return cells->data(cells->index(1, column), Qt::TextAlignmentRole).value<Qt::Alignment>() &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(flushOf(0), Qt::AlignLeft);
    for (int column : {1, 2, 3})
        EXPECT_EQ(flushOf(column), Qt::AlignRight) << "column " << column + 1;
    kit.screenshot("school-order-summary");

    // Answers in place of the quantity dialog. It checks that the question carries the right file
    // and the order as stored, then returns a changed copy as if the operator had pressed OK.
    fInstallations.Install(gPackageQuantityQuestion, [](const tQuantityQuestion& question) {
        EXPECT_EQ(question.fileName, "SMITH_0002.jpg");
        EXPECT_EQ(question.order.quantity(2), 1);
        tStudentOrder order = question.order;
        order.setQuantity(2, 2);
        return std::optional(order);
    });
    // Row 4 is the package line of the second image, not its name row; editing from there must
    // still reach that image's order.
    grid.SelectCell({4, 1});
    kit.click(fourCC("edit"));
    tStudentOrder saved;
    // Reads the order file again while the window is still open, which proves that the change was
    // written at once.
    ASSERT_EQ(readStudentOrderFile(second, &saved), OrderRead::read);
    EXPECT_EQ(saved.quantity(2), 2);
    // Two at 29.95 are 59.90, and the unchanged 19.98 makes 79.88.
    EXPECT_EQ(kit.textOf(fourCC("ttlp")), "79.88");
    fInstallations.Restore();
}

// A solid picture file of the colour.
void writePicture(const std::filesystem::path& file, RGBColor colour, short width, short height) {
    // Rect wants top, left, bottom, right, so the height goes in before the width.
    const Rect bounds{0, 0, height, width};
    const vorn::tOwnedOffscreen world(myNewColoredGWorld(&bounds, colour));
    // JPEG does not keep colours exactly, so the tests compare the drawn pixels with limits rather
    // than with equal values.
    ASSERT_EQ(writeGWorldToImageFile(world.get(), file, kFileTypeJPEG, 72), noErr);
}

// Skips the first of each pixel's four bytes and widens the other three to 16 bits. Multiplying by
// 257 repeats the byte in both halves: 0xFF becomes 0xFFFF and 0xC0 becomes 0xC0C0.
RGBColor pixelAt(GWorldPtr page, int x, int y) {
    const PixMapHandle pixels = GetGWorldPixMap(page);
    const auto* p = reinterpret_cast<const unsigned char*>(GetPixBaseAddr(pixels)) + y * GetPixRowBytes(pixels) + x * 4;
    return RGBColor{UInt16(p[1] * 257), UInt16(p[2] * 257), UInt16(p[3] * 257)};
}

TEST_F(OrderSummaryWindowTest, SummPrintsTheSummaryPageWithItsPictureAndTheImages) {
    const auto first = fSitting / "SMITH_0001.jpg";
    writePicture(first, RGBColor{0, 0, 0xFFFF}, 300, 400);
    ASSERT_EQ(writeStudentOrderFile(first, orderOf({{1, 2}, {2, 1}})), noErr);
    const auto logo = fSitting / "Studio Logo.jpg";
    writePicture(logo, RGBColor{0xFFFF, 0, 0}, 600, 120);
    tCustomerOrderPref& prefs = *getMyCustomerOrderPrefs();
    const FSSpec savedGraphic = prefs.orderSummaryGraphic;
    // Takes the saved graphic by value and looks the preferences up anew, so it depends on none of
    // this test's locals when it runs.
    fInstallations.Keep([savedGraphic] { getMyCustomerOrderPrefs()->orderSummaryGraphic = savedGraphic; });
    ASSERT_EQ(myMakeFSSpecFromPath(logo, &prefs.orderSummaryGraphic), noErr);

    // Static because the printer below is a plain function pointer and its lambda cannot capture.
    // It is emptied first, as pages from a repeated run would upset the count.
    static std::vector<vorn::tOwnedOffscreen> pages;
    pages.clear();
    fInstallations.Install(gSystemPagePrinter, tSystemPagePrinter(+[](GWorldPtr page, SystemPrintKind) {
        Rect bounds;
        GetPortBounds(page, &bounds);
        // The copy lets the pixels be examined after the click has returned, whether or not the
        // printed page still exists by then.
        vorn::tOwnedOffscreen copy(myNewColoredGWorld(&bounds, RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));
        EXPECT_TRUE(myCopyBits(page, copy.get(), &bounds, &bounds, srcCopy, nullptr));
        pages.push_back(std::move(copy));
        return true;
    }));
    tSummaryRequest request;
    request.images = {first};
    request.sittingStarted = true;
    request.salesTaxPercent = 8.25f;
    CWindowKit kit(kOrderSummaryViewID);
    dynamic_cast<TOrderSummaryWindow&>(kit.window()).SetRequest(request);
    kit.click(fourCC("summ"));
    ASSERT_EQ(pages.size(), 1u);
    GWorldPtr page = pages[0].get();
    ASSERT_EQ(writeGWorldToImageFile(page, vorn::test::screenshotFolder() / "school-order-summary-print.jpg",
                                     kFileTypeJPEG, 142),
              noErr);
    // Laid out from the window's own summary, with the picture since the settings name one, so
    // that the probed places match the page just printed.
    const auto parts = summaryPageLayout(dynamic_cast<TOrderSummaryWindow&>(kit.window()).Summary(), true)[0];
    // Confirms that block 2 is the order before its top is used to find the image.
    ASSERT_EQ(parts[2].part, SummaryPart::order);
    const RGBColor top = pixelAt(page, kSummaryPageWidth / 2, parts[0].top + 150);
    EXPECT_GT(top.red, 0xC000);
    EXPECT_LT(top.blue, 0x4000) << "the settings' picture heads the page";
    const RGBColor image = pixelAt(page, kSummaryMargin + 130, parts[2].top + 140);
    EXPECT_GT(image.blue, 0xC000);
    EXPECT_LT(image.red, 0x4000) << "the image stands beside its order";
    // Frees the offscreen copies now; being static, they would otherwise stay until the program
    // ends.
    pages.clear();
    fInstallations.Restore();
}

} // namespace
