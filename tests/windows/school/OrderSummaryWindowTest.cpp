// The order summary window: the student's ordered images with their lines and the totals, and an
// order changed from it written at once with the totals following.

#include "windows/school/OrderSummaryWindow.h"
#include "windows/framework/Controls.h"
#include "windows/framework/Grids.h"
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
#include "support/RecordingAlerts.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/UserMessages.h"
#include "SchoolWindowFixture.h"

#include <QAbstractItemModel>
#include <QTableView>

#include <map>

namespace {

using vorn::test::CWindowKit;

class OrderSummaryWindowTest : public SchoolWindowFixture {
protected:
    void SetUp() override {
        SchoolWindowFixture::SetUp();
        // The totals below rest on these two prices: two of package 1 come to 19.98, one of
        // package 2 to 29.95.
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
    request.images = {first, second};
    request.sittingStarted = true;
    request.salesTaxPercent = 8.25f;
    request.shippingAndHandling = 4.95f;

    CWindowKit kit(kOrderSummaryViewID);
    auto& window = dynamic_cast<TOrderSummaryWindow&>(kit.window());
    window.SetRequest(request);
    auto& grid = dynamic_cast<TTextGridView&>(kit.view(fourCC("grid")));
    // Each image takes a header row and one row per package ordered: rows 1 and 2 belong to
    // SMITH_0001, rows 3 and 4 to SMITH_0002.
    ASSERT_EQ(grid.GetNumberOfRows(), 4);
    EXPECT_EQ(grid.GetText(1, 1), "SMITH_0001.jpg");
    EXPECT_EQ(grid.GetText(2, 1), "    Single 8x10");
    EXPECT_EQ(grid.GetText(2, 2), "2");
    EXPECT_EQ(grid.GetText(2, 4), "19.98");
    // 2 x 9.99 + 29.95 = 49.93. The tax of 8.25% on it is 4.119, shown as 4.12, and with 4.95 for
    // shipping the total is 49.93 + 4.12 + 4.95 = 59.00.
    EXPECT_EQ(kit.textOf(fourCC("ttlp")), "49.93");
    EXPECT_EQ(kit.textOf(fourCC("taxs")), "Sales Tax 8.25%:");
    EXPECT_EQ(kit.textOf(fourCC("stax")), "4.12");
    EXPECT_EQ(kit.textOf(fourCC("tota")), "59.00");
    // Amounts line up by their last digit; the names read from the left.
    const QAbstractItemModel* cells = grid.GetTable()->model();
    // The Qt model counts rows and columns from 0 while the grid counts from 1, so index row 1 is
    // the grid's row 2, a package line with amounts in it. The mask drops the vertical part of the
    // alignment.
    const auto flushOf = [cells](int column) {
        return cells->data(cells->index(1, column), Qt::TextAlignmentRole).value<Qt::Alignment>() &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(flushOf(0), Qt::AlignLeft);
    for (int column : {1, 2, 3})
        EXPECT_EQ(flushOf(column), Qt::AlignRight) << "column " << column + 1;
    kit.screenshot("school-order-summary");

    // The installed function answers in place of the quantity window, so the click on 'edit' goes
    // through without anything being posed. It copies the order it is asked about and raises
    // package 2 from 1 to 2.
    fInstallations.Install(gPackageQuantityQuestion, [](const tQuantityQuestion& question) {
        EXPECT_EQ(question.fileName, "SMITH_0002.jpg");
        EXPECT_EQ(question.order.quantity(2), 1);
        tStudentOrder order = question.order;
        order.setQuantity(2, 2);
        return std::optional(order);
    });
    // Row 4 is a package line, not a header. The question must still name the image that the line
    // belongs to, SMITH_0002.jpg.
    grid.SelectCell({4, 1});
    kit.click(fourCC("edit"));
    tStudentOrder saved;
    // The order is read back from its file, which shows that the change was written at once and
    // not just held by the window.
    ASSERT_EQ(readStudentOrderFile(second, &saved), OrderRead::read);
    EXPECT_EQ(saved.quantity(2), 2);
    // 19.98 for the untouched first image and 2 x 29.95 = 59.90 for the second give 79.88.
    EXPECT_EQ(kit.textOf(fourCC("ttlp")), "79.88");
    fInstallations.Restore();
}

// A solid picture file of the colour.
void writePicture(const std::filesystem::path& file, RGBColor colour, short width, short height) {
    // Rect takes top, left, bottom, right, so height comes before width here, the reverse of the
    // parameters.
    const Rect bounds{0, 0, height, width};
    const vorn::tOwnedOffscreen world(myNewColoredGWorld(&bounds, colour));
    ASSERT_EQ(writeGWorldToImageFile(world.get(), file, kFileTypeJPEG, 72), noErr);
}

RGBColor pixelAt(GWorldPtr page, int x, int y) {
    const PixMapHandle pixels = GetGWorldPixMap(page);
    // Rows are stepped by the pixel map's own row bytes, because a row may be longer than its
    // width times 4. Each pixel takes 4 bytes, the first of which is not a colour.
    const auto* p = reinterpret_cast<const unsigned char*>(GetPixBaseAddr(pixels)) + y * GetPixRowBytes(pixels) + x * 4;
    // Multiplying by 257 spreads a byte over the 16 bits of an RGBColor component: 0xFF becomes
    // 0xFFFF and 0 stays 0.
    return RGBColor{UInt16(p[1] * 257), UInt16(p[2] * 257), UInt16(p[3] * 257)};
}

TEST_F(OrderSummaryWindowTest, SummPrintsTheSummaryPageWithItsPictureAndTheImages) {
    const auto first = fSitting / "SMITH_0001.jpg";
    writePicture(first, RGBColor{0, 0, 0xFFFF}, 300, 400);
    ASSERT_EQ(writeStudentOrderFile(first, orderOf({{1, 2}, {2, 1}})), noErr);
    const auto logo = fSitting / "Studio Logo.jpg";
    writePicture(logo, RGBColor{0xFFFF, 0, 0}, 600, 120);
    tCustomerOrderPref& prefs = *getMyCustomerOrderPrefs();
    // The preferences outlive this test, so the old graphic is copied and its return is registered
    // before the setting is changed. The lambda holds the copy by value because it runs later.
    const FSSpec savedGraphic = prefs.orderSummaryGraphic;
    fInstallations.Keep([savedGraphic] { getMyCustomerOrderPrefs()->orderSummaryGraphic = savedGraphic; });
    ASSERT_EQ(myMakeFSSpecFromPath(logo, &prefs.orderSummaryGraphic), noErr);

    // The page printer is installed as a plain function pointer, made by the unary plus, so its
    // lambda cannot capture anything. A static vector is how it hands the pages back to the test.
    static std::vector<vorn::tOwnedOffscreen> pages;
    pages.clear();
    fInstallations.Install(gSystemPagePrinter, tSystemPagePrinter(+[](GWorldPtr page, SystemPrintKind) {
        Rect bounds;
        GetPortBounds(page, &bounds);
        // The handler is lent a bare pointer to the page, so it keeps a copy of the pixels to be
        // examined after the click has returned.
        vorn::tOwnedOffscreen copy(myNewColoredGWorld(&bounds, RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));
        EXPECT_TRUE(myCopyBits(page, copy.get(), &bounds, &bounds, srcCopy, nullptr));
        pages.push_back(std::move(copy));
        // True tells the caller that the page was printed.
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
    // The places to sample come from the same summary the window holds, laid out again, so they
    // follow the layout instead of repeating its numbers. The check on parts[2] makes sure that
    // the point taken below lies in an order.
    const auto parts = summaryPageLayout(dynamic_cast<TOrderSummaryWindow&>(kit.window()).Summary(), true)[0];
    ASSERT_EQ(parts[2].part, SummaryPart::order);
    // The picture has been through JPEG and was drawn onto the page, so the colours are tested
    // against wide limits and not for equality. Red above 0xC000 with blue below 0x4000 can be
    // neither white paper nor the blue image.
    const RGBColor top = pixelAt(page, kSummaryPageWidth / 2, parts[0].top + 150);
    EXPECT_GT(top.red, 0xC000);
    EXPECT_LT(top.blue, 0x4000) << "the settings' picture heads the page";
    // This point lies 130 to the right of the margin and 140 below the top of the order, where the
    // blue image is expected.
    const RGBColor image = pixelAt(page, kSummaryMargin + 130, parts[2].top + 140);
    EXPECT_GT(image.blue, 0xC000);
    EXPECT_LT(image.red, 0x4000) << "the image stands beside its order";
    // The vector is static, so without this the page copies would be held until the program ends.
    pages.clear();
    fInstallations.Restore();
}

// A system print that fails is told once, by the printer, in its words; the window adds no
// second alert after it.
TEST_F(OrderSummaryWindowTest, AFailedSummaryPrintIsToldOnce) {
    const auto first = fSitting / "SMITH_0001.jpg";
    writePicture(first, RGBColor{0, 0, 0xFFFF}, 300, 400);
    ASSERT_EQ(writeStudentOrderFile(first, orderOf({{1, 1}})), noErr);
    // The printer reports its own failure and then returns false. The window has to take the false
    // as a sign to stop, not as a reason for a message of its own.
    fInstallations.Install(gSystemPagePrinter, tSystemPagePrinter(+[](GWorldPtr, SystemPrintKind) {
        DisplayFailureMessage("The page was not printed: There is no default printer.");
        return false;
    }));
    tSummaryRequest request;
    request.images = {first};
    request.sittingStarted = true;
    CWindowKit kit(kOrderSummaryViewID);
    dynamic_cast<TOrderSummaryWindow&>(kit.window()).SetRequest(request);
    // The recorder starts after the request is set, so what it holds comes from the click on
    // 'summ'. Comparing the whole list catches a second alert as well as a missing one.
    CRecordingAlerts alerts;
    kit.click(fourCC("summ"));
    EXPECT_EQ(alerts.fMessages, std::vector<std::string>{"The page was not printed: There is no default printer."});
    fInstallations.Restore();
}

// The colour in the middle of a thumbnail, as red, green, blue bytes.
std::array<int, 3> middleOf(const QImage& picture) {
    // The middle keeps clear of the edges: for a picture of 80 by 60 this is the pixel at 40, 30.
    // The picture must not be null, which the callers check first.
    const QRgb pixel = picture.pixel(picture.width() / 2, picture.height() / 2);
    return {qRed(pixel), qGreen(pixel), qBlue(pixel)};
}

// Each image's first row shows its thumbnail: the sitting's own picture when it keeps one, else
// the file read off the event thread under "Getting Orders…"; a file that cannot be read shows
// an empty slot, and Stop leaves the images not yet read empty.
TEST_F(OrderSummaryWindowTest, EachImageShowsItsThumbnailFromTheSittingOrItsFile) {
    const auto kept = fSitting / "SMITH_0001.jpg";
    const auto blue = fSitting / "SMITH_0002.jpg";
    const auto damaged = image("SMITH_0003.jpg");
    const auto red = fSitting / "SMITH_0004.jpg";
    // The file is blue and the sitting's own picture is green, so the colour of the thumbnail
    // tells which of the two was used.
    writePicture(kept, RGBColor{0, 0, 0xFFFF}, 400, 300); // the file differs from the kept picture
    writePicture(blue, RGBColor{0, 0, 0xFFFF}, 400, 300);
    writePicture(red, RGBColor{0xFFFF, 0, 0}, 300, 400);
    for (const auto& file : {kept, blue, damaged, red})
        ASSERT_EQ(writeStudentOrderFile(file, orderOf({{1, 1}})), noErr);
    tSummaryRequest request;
    request.images = {kept, blue, damaged, red};
    request.sittingStarted = true;
    std::map<std::filesystem::path, int> askedKept;
    // Each call is counted by file. Returning null for the others sends the window to their files.
    // The lambda refers to askedKept and kept, which are declared before the window and so outlive
    // it.
    request.keptThumbnail = [&](const std::filesystem::path& file) {
        ++askedKept[file];
        const Rect bounds{0, 0, 60, 80};
        return vorn::tOwnedOffscreen(file == kept ? myNewColoredGWorld(&bounds, RGBColor{0, 0xFFFF, 0}) : nullptr);
    };

    // Stop pressed at the first image read, once the sink is told to.
    CStoppingProgressSink sink;

    CWindowKit kit(kOrderSummaryViewID);
    auto& window = dynamic_cast<TOrderSummaryWindow&>(kit.window());
    window.SetRequest(request);
    // A file that was never asked about is added to the map with 0 by the index operator, so it
    // fails this check too.
    for (const auto& file : request.images)
        EXPECT_EQ(askedKept[file], 1) << file.filename() << ": each image asked once";
    // Three files had to be read, yet there is one run of progress for them together.
    ASSERT_EQ(sink.Runs().size(), 1u);
    EXPECT_EQ(sink.Runs()[0].windowId, 9007);
    EXPECT_EQ(sink.Runs()[0].title, "Getting Orders…");
    EXPECT_TRUE(sink.Runs()[0].finished);

    struct tCase {
        std::filesystem::path image;
        bool shown;
        std::array<int, 3> colour;
    };
    // The damaged image has no thumbnail, so its colour is left empty and is not compared.
    const tCase cases[] = {
        {kept, true, {0, 255, 0}}, {blue, true, {0, 0, 255}}, {damaged, false, {}}, {red, true, {255, 0, 0}}};
    auto& grid = dynamic_cast<TOrderSummaryGrid&>(kit.view(fourCC("grid")));
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.image.filename().string());
        const QImage* picture = window.Thumbnail(c.image);
        ASSERT_EQ(picture != nullptr, c.shown);
        if (picture)
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(middleOf(*picture)[channel], c.colour[channel], 40) << "channel " << channel;
    }
    // Rows: each image's header and its one package line.
    for (short row = 1; row <= grid.GetNumberOfRows(); ++row) {
        // RowPicture has three answers: null for a row without a slot, a pointer to a null QImage
        // for an empty slot, and a pointer to a real picture. With two rows per image, the odd
        // rows are the headers.
        const QImage* slot = grid.RowPicture(row);
        EXPECT_EQ(slot != nullptr, row % 2 == 1) << "row " << row << ": only an image's first row has the slot";
        EXPECT_EQ(grid.GetText(row, 1) == "    Single 8x10", row % 2 == 0);
    }
    const QImage* first = grid.RowPicture(1);
    ASSERT_TRUE(first && !first->isNull());
    EXPECT_EQ(middleOf(*first), (std::array<int, 3>{0, 255, 0}));
    kit.screenshot("school-order-summary-thumbnails");

    // A changed order fills the grid again; the pictures stay with their images.
    fInstallations.Install(gPackageQuantityQuestion, [](const tQuantityQuestion& question) {
        tStudentOrder order = question.order;
        order.setQuantity(2, 1);
        return std::optional(order);
    });
    // SMITH_0002 gains a line for package 2, so its rows are 3 to 5, the damaged image has 6 and
    // 7, and SMITH_0004 has 8 and 9. Pictures tied to row numbers instead of images would now be
    // wrong.
    ASSERT_TRUE(window.ChangeOrder(blue));
    // SMITH_0002 now has two lines, so the damaged image's rows move down by one.
    ASSERT_EQ(grid.GetText(6, 1), "SMITH_0003.jpg");
    ASSERT_NE(grid.RowPicture(6), nullptr);
    EXPECT_TRUE(grid.RowPicture(6)->isNull()) << "the damaged image keeps its empty slot";
    EXPECT_EQ(grid.RowPicture(5), nullptr);
    ASSERT_TRUE(grid.RowPicture(3) && !grid.RowPicture(3)->isNull());
    // Index 2 is the blue channel.
    EXPECT_GT(middleOf(*grid.RowPicture(3))[2], 200) << "SMITH_0002 still shows its blue picture";
    fInstallations.Restore();

    // Without a kept picture SMITH_0001 has to be read from its file as well, which makes it the
    // first one read. The stop then takes effect before SMITH_0002.
    sink.fStop = true;
    request.keptThumbnail = nullptr;
    window.SetRequest(request);
    EXPECT_NE(window.Thumbnail(kept), nullptr) << "read before Stop";
    EXPECT_EQ(window.Thumbnail(blue), nullptr);
    EXPECT_EQ(window.Thumbnail(red), nullptr) << "not read after Stop";
    EXPECT_TRUE(sink.Runs().back().finished) << "the progress window closes";
}

// 'uplo' is in the window as the layout has it, dimmed: uploading orders is not offered, and an
// event that reaches the window from it anyway changes nothing.
TEST_F(OrderSummaryWindowTest, UploadIsDimmedAndDoesNothing) {
    const auto first = image("SMITH_0001.jpg");
    ASSERT_EQ(writeStudentOrderFile(first, orderOf({{1, 2}})), noErr);
    tSummaryRequest request;
    request.images = {first};
    request.sittingStarted = true;
    CWindowKit kit(kOrderSummaryViewID);
    auto& window = dynamic_cast<TOrderSummaryWindow&>(kit.window());
    window.SetRequest(request);
    EXPECT_TRUE(kit.isShown(fourCC("uplo")));
    EXPECT_FALSE(kit.isEnabled(fourCC("uplo")));
    const std::string before = readFileText(studentOrderFileOf(first));
    // The event is handed to the window directly, because a dimmed button would not send it on a
    // click. This tests the window's own handling and not just the dimming.
    window.DoEvent(mButtonHit, &kit.view(fourCC("uplo")));
    // The whole text of the order file is compared, so a rewrite that altered anything in it would
    // show.
    EXPECT_EQ(readFileText(studentOrderFileOf(first)), before);
    EXPECT_TRUE(window.IsShown());
    EXPECT_EQ(kit.textOf(fourCC("ttlp")), "19.98");
}

} // namespace
