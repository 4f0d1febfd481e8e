// The session print queue's items keep the pictures they were made for when the sitting is read
// anew while they wait: two packages queued for the sitting's images 1 and 2 by real clicks, then
// the sitting's folder changed (a picture that sorts before image 1 added, image 2 taken away)
// and the sitting read again as the operator reads another: Review Images of the day's folder
// after a Start Sitting, the card scanned again in a barcode sitting. The item of image 1 shows
// and prints that picture at its new place; the item of image 2 says it lost its picture, in
// words, once, and prints nothing; no item takes the image that now stands at its old place. The
// order is sent and released by real clicks, with a point-of-sale program that returns the order
// as it was sent.

#include "StationOnDisplay.h"

#include "../SessionQueueAsOperator.h"
#include "windows/app/PrintSittingKinds.h"
#include "windows/app/SpooledJobImages.h"

#include "platform/files/FileSpecs.h"
#include "platform/toolbox/FourCharCode.h"
#include "school/PointOfSaleOrder.h"
#include "settings/Packages.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "windows/droppage/ChromaKeyOrderWindow.h"
#include "windows/school/BarcodeFinderWindows.h"
#include "windows/school/SessionPrintWindows.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace session_queue_pictures {

namespace realInput = vorn::test::realInput;
using namespace vorn::test::station;
using vorn::test::kSessionWindow;
using vorn::test::sessionQueueGrid;
using vorn::test::print_paths::ESitting;

constexpr short kMessageAlert = 1001;
constexpr short kHotFolderQuestion = 1054;
constexpr OSType kPrintPackage = fourCC("prnp");
constexpr OSType kSendOrder = fourCC("prnt");
constexpr OSType kPrintNow = fourCC("prnt");
// The card the barcode sitting of the print paths' kit scans.
constexpr const char* kCard = "1234";

std::string textOfFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file of the sitting's image at the position (1-based); empty for none.
std::filesystem::path imageFileAt(long position) {
    const TVORNFileHandler* sitting = getCurrentInputHandler();
    const TImageFileObject* image = sitting ? sitting->GetImage(short(position)) : nullptr;
    std::filesystem::path file;
    if (!image)
        return file;
    const FSSpec spec = image->GetFileSpec();
    if (pathFromFSSpec(&spec, &file) != noErr)
        file.clear();
    return file;
}

// A picture that sorts just before the file and that a search for its student finds with it: the
// name's last digit before the extension made 0 ("3003_001.jpg": "3003_000.jpg").
std::filesystem::path pictureBefore(const std::filesystem::path& file) {
    std::string stem = file.stem().string();
    if (!stem.empty())
        stem.back() = '0';
    return file.parent_path() / (stem + file.extension().string());
}

// Every image the waiting jobs show, slot by slot, as often as they show it.
std::vector<std::string> everySpooledImage() {
    std::vector<std::string> images;
    for (const std::filesystem::path& job : vorn::test::spooledJobFiles())
        for (const std::string& image : vorn::test::imagesOfJob(job))
            images.push_back(image);
    return images;
}

// The sitting the items are queued in; it is read anew the way the operator reads another of its
// kind.
struct tSittingRow {
    const char* name;
    ESitting sitting;
};

class SessionQueuePicturesOnDisplay : public StationWithOrWithoutAWindowManager {
protected:
    void press(OSType window, OSType control) { pressByHand(window, control); }
    // The package printed from the print toolbar for the image shown, by a real click.
    void queueImage(long position, int rows) {
        vorn::test::print_paths::showImage(vornX(), position);
        press(kToolbar, kPrintPackage);
        ASSERT_TRUE(vornX().runUntil(
            [&] {
                const TGridView* grid = sessionQueueGrid(kSessionWindow);
                return grid && grid->GetNumberOfRows() == rows;
            },
            kBound))
            << "the package of image " << position << " was not queued";
    }
    static std::string rowImage(short row) {
        const TGridView* grid = sessionQueueGrid(kSessionWindow);
        return grid ? grid->GetText(row, 3) : std::string("(no queue)");
    }
    // The sitting read again from its folder: Review Images of the day's folder after a Start
    // Sitting; the card scanned again in the barcode sitting, its finder taken with OK.
    void readTheSittingAgain(ESitting sitting, const std::filesystem::path& folder) {
        if (sitting == ESitting::barcode) {
            vornX().whenPosed(kBarcodeFinderWindowID,
                              [this] { vornX().click(kBarcodeFinderWindowID, fourCC("ok  ")); });
            vorn::test::print_paths::showImage(vornX(), 1);
            vornX().type(kCard);
            vornX().key(Qt::Key_Return);
            return;
        }
        vornX().answerEveryAlert(kHotFolderQuestion, "", "Keep");
        toMainWindow();
        vornX().answerFileDialog(folder);
        vornX().click(kMain, fourCC("prim"));
        ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
    }
    void queuedItemsFollowTheirPicturesOrSayTheyLostThem(const tSittingRow& row);
};

void SessionQueuePicturesOnDisplay::queuedItemsFollowTheirPicturesOrSayTheyLostThem(const tSittingRow& row) {
    SCOPED_TRACE(row.name);
    vorn::test::print_paths::tBarcodeReviewSettings barcode;
    vorn::test::print_paths::openSitting(vornX(), row.sitting, barcode);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(vorn::test::queueOnePackage(vornX())) << "the queue with session printing on";
    vornX().click(kSessionWindow, fourCC("rmal"));
    // Package 1 prints the picture it is given; the point-of-sale program names it by its UPC code.
    vorn::test::print_paths::CSingleImagePackage singleImage;
    ASSERT_TRUE(singleImage.Ready());
    tPrintPackage single;
    ASSERT_TRUE(GetPackage(1, &single));
    single.upc = PascalString<15>("4242");
    ASSERT_TRUE(writePackage(&single, 1, false));
    const std::filesystem::path firstFile = imageFileAt(1);
    ASSERT_FALSE(firstFile.empty());
    const std::string first = vorn::test::sittingImageName(1);
    const std::string second = vorn::test::sittingImageName(2);
    const std::string third = vorn::test::sittingImageName(3);
    queueImage(1, 1);
    queueImage(2, 2);
    ASSERT_EQ(rowImage(1), first);
    ASSERT_EQ(rowImage(2), second);

    bool told = false;
    vornX().whileAlertIsUp(
        kMessageAlert, "of the session queue lost",
        [&] {
            told = true;
            vorn::test::screenshotOfVirtualDisplay(shot(std::string("session-queue-picture-lost-") + row.name));
        },
        "OK");
    // The sitting's folder as it is read again: another picture sorts before image 1, and image 2
    // has been taken away.
    const std::filesystem::path folder = firstFile.parent_path();
    const std::filesystem::path other = pictureBefore(firstFile);
    ASSERT_FALSE(std::filesystem::exists(other)) << other;
    std::filesystem::copy_file(folder / third, other);
    const std::filesystem::path away = vornX().demo().folder / "Taken Away";
    std::filesystem::create_directories(away);
    std::filesystem::rename(folder / second, away / second);

    readTheSittingAgain(row.sitting, folder);
    ASSERT_TRUE(vornX().runUntil(
        [&] {
            const std::vector<std::string> names = vorn::test::sittingImageNames();
            return names.size() >= 3 && names[0] == other.filename().string() && names[1] == first &&
                   names[2] == third && std::count(names.begin(), names.end(), second) == 0;
        },
        kBound))
        << "the sitting was not read anew: the picture added first, image 1 second, image 2 gone";
    EXPECT_TRUE(vornX().runUntil([&] { return told; }, kBound)) << "the lost picture was never told";
    vornX().settle();
    singleImage.TakeTheImageGiven();
    const std::vector<std::string> alerts = vornX().alertsShown();
    EXPECT_EQ(
        std::count_if(alerts.begin(), alerts.end(),
                      [](const std::string& text) { return text.find("session queue lost") != std::string::npos; }),
        1)
        << "told once";
    EXPECT_EQ(alerts.empty() ? std::string() : alerts.back(),
              "Item 2 of the session queue lost its picture: " + second +
                  " is not among the images now. It stays queued as \"Other Product\" and prints "
                  "no picture unless that image comes back.");
    EXPECT_EQ(rowImage(1), first) << "the item follows its picture";
    EXPECT_EQ(rowImage(2), kOtherProductText);
    if (!vornX().isShown(kSessionWindow))
        vornX().chooseMenu("Print", "Session Print Queue");
    ASSERT_TRUE(vornX().waitForWindow(kSessionWindow, kBound));
    vorn::test::screenshotOfVirtualDisplay(shot(std::string("session-queue-pictures-followed-") + row.name));

    // Sent and released by real clicks: a point-of-sale program that starts and leaves the sale to
    // the operator; it returns the order as it was sent.
    const vorn::test::CPointOfSaleStandIn program;
    vornX().answerEveryAlert(kMessageAlert, "Problem with sending the new order", "OK");
    press(kSessionWindow, kSendOrder);
    ASSERT_TRUE(vornX().waitForWindow(kOrderWaitWindowID, kBound)) << "no wait window";
    const std::string order = textOfFile(pointOfSaleFolder() / kOrderFileName);
    EXPECT_NE(order.find("," + first + ",1,"), std::string::npos) << order;
    EXPECT_EQ(order.find(other.filename().string()), std::string::npos) << "the order names another's picture";
    EXPECT_NE(order.find("4242,Single,,1,"), std::string::npos) << "the item without its picture names none: " << order;
    std::filesystem::copy_file(pointOfSaleFolder() / kOrderFileName, pointOfSaleFolder() / kReplyFileName,
                               std::filesystem::copy_options::overwrite_existing);

    vorn::test::removeSpooledJobs();
    std::vector<std::string> reviewed;
    vornX().whenPosed(kReplyReviewWindowID, [&] {
        const TGridView* grid = sessionQueueGrid(kReplyReviewWindowID);
        for (short reviewRow = 1; grid && reviewRow <= grid->GetNumberOfRows(); ++reviewRow)
            reviewed.push_back(grid->GetText(reviewRow, 3));
        vornX().click(kReplyReviewWindowID, fourCC("ok  "));
    });
    const std::string notPrinted = "1 item(s) of the order name no image of this sitting and were not printed.";
    vornX().answerAlert(kMessageAlert, "OK", shot(std::string("session-queue-not-printed-") + row.name));
    press(kOrderWaitWindowID, kPrintNow);
    ASSERT_TRUE(vornX().runUntil([&] { return !vornX().isShown(kOrderWaitWindowID); }, kBound))
        << "the order was not released";
    vornX().settle();
    EXPECT_EQ(reviewed, (std::vector<std::string>{first, kOtherProductText}));
    const std::vector<std::string> afterRelease = vornX().alertsShown();
    EXPECT_EQ(afterRelease.empty() ? std::string() : afterRelease.back(), notPrinted);
    EXPECT_TRUE(vornX().runUntil([] { return !vorn::test::spooledJobFiles().empty(); }, kBound)) << "nothing printed";
    EXPECT_EQ(everySpooledImage(), std::vector<std::string>{first}) << "the pages show the item's own picture, once";
    vorn::test::screenshotOfVirtualDisplay(shot(std::string("session-queue-released-") + row.name));
    vorn::test::removeSpooledJobs();
}

TEST_P(SessionQueuePicturesOnDisplay, QueuedItemsFollowTheirPicturesIntoReviewImagesOfTheDaysFolder) {
    queuedItemsFollowTheirPicturesOrSayTheyLostThem({"start-sitting", ESitting::startSitting});
}

TEST_P(SessionQueuePicturesOnDisplay, QueuedItemsFollowTheirPicturesWhenTheCardIsScannedAgain) {
    queuedItemsFollowTheirPicturesOrSayTheyLostThem({"barcode", ESitting::barcode});
}

// Chroma-Key Orders with session printing on: package 3 ordered where only packages 1 and 2
// exist, Print All Orders pressed. The request is refused with the words it gets without the
// session, and no blank row is queued.
TEST_P(SessionQueuePicturesOnDisplay, AnOrderOfAPackageThatDoesNotExistIsRefusedWhileTheSessionQueues) {
    ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
    ASSERT_GE(vornX().feedCaptures(), 1);
    ASSERT_TRUE(vorn::test::queueOnePackage(vornX())) << "the queue with session printing on";
    vornX().click(kSessionWindow, fourCC("rmal"));
    tPrintPackage pair;
    ASSERT_TRUE(GetPackage(1, &pair));
    pair.name = Str31("Pair");
    ASSERT_TRUE(writePackage(&pair, 2, true));
    tPrintPackage none;
    ASSERT_FALSE(GetPackage(3, &none));

    constexpr OSType orderWindow = fourCC("nupc");
    vornX().activate(kReview);
    vornX().chooseMenu("Review", "Chroma-Key Orders");
    ASSERT_TRUE(vornX().waitForWindow(orderWindow, kBound));
    T_NUPCKViewWindow* orders = openedChromaKeyOrderWindow();
    ASSERT_TRUE(orders && !orders->Cells().empty());
    // Framed and placed first, under a window manager: a click sent before lands where the window
    // stood.
    ASSERT_TRUE(widgetOf(*orders) && untilFramed(*widgetOf(*orders)));
    TView* raise = orders->Cells()[0]->FindSubView(fourCC("qup2"));
    QWidget* button = raise ? widgetOf(*raise) : nullptr;
    ASSERT_NE(button, nullptr) << "no raise button of package 3";
    TView* count = orders->Cells()[0]->FindSubView(fourCC("qty2"));
    auto* quantity = count ? qobject_cast<QLineEdit*>(widgetOf(*count)) : nullptr;
    ASSERT_NE(quantity, nullptr) << "no quantity of package 3";
    // The cells' rows below the first two lie under the scroller's edge where the window is
    // small (under a window manager its title bar takes their room): scrolled into view as the
    // operator scrolls, by clicks on the scroll bar's lower arrow.
    QScrollArea* cells = nullptr;
    for (QWidget* above = button->parentWidget(); above && !cells; above = above->parentWidget())
        cells = qobject_cast<QScrollArea*>(above);
    ASSERT_NE(cells, nullptr) << "the cells scroll in no area";
    QScrollBar* bar = cells->verticalScrollBar();
    const auto buttonShown = [&] { return button->visibleRegion().contains(button->rect().center()); };
    while (!buttonShown() && bar->isVisible() && bar->value() < bar->maximum()) {
        const int before = bar->value();
        ASSERT_TRUE(realInput::click(*bar, QPoint(bar->width() / 2, bar->height() - bar->width() / 2)));
        ASSERT_TRUE(vornX().runUntil([&] { return bar->value() != before; }, kBound)) << "the cells did not scroll";
    }
    ASSERT_TRUE(buttonShown()) << "the raise button of package 3 cannot be brought into view";
    ASSERT_TRUE(realInput::click(*button));
    const bool raised = vornX().runUntil([&] { return quantity->text() != "0"; }, kBound);
    vorn::test::screenshotOfVirtualDisplay(shot("session-queue-package-3-raised"));
    ASSERT_TRUE(raised) << "package 3 was not raised; " << windowManagerState();

    constexpr short confirmOrders = 2200;
    vornX().answerAlert(confirmOrders, "OK");
    const std::string refusal = "Package Number 3 does not exist\u2026";
    bool refused = false;
    vornX().whileAlertIsUp(
        kMessageAlert, refusal,
        [&] {
            refused = true;
            vorn::test::screenshotOfVirtualDisplay(shot("session-queue-package-3-refused"));
        },
        "OK");
    press(orderWindow, fourCC("pral"));
    ASSERT_TRUE(vornX().runUntil([&] { return refused; }, kBound)) << "the order was not refused";
    vornX().settle();
    const TGridView* grid = sessionQueueGrid(kSessionWindow);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetNumberOfRows(), 0) << "no blank row is queued";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, SessionQueuePicturesOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace session_queue_pictures
