// The session print queue's items keep the pictures they were made for when another sitting is
// reviewed while they wait: two packages queued for the sitting's images 1 and 2 by real clicks,
// then the day's folder reviewed, where a picture of another student now stands first and image 2
// is gone. The item of image 1 shows and prints that picture at its new place; the item of image 2
// says it lost its picture, in words, once, and prints nothing; no item takes the image that now
// stands at its old place. The order is sent and released by real clicks, with a point-of-sale
// program that returns the order as it was sent.

#include "StationOnDisplay.h"

#include "../SessionQueueAsOperator.h"
#include "windows/app/PrintSittingKinds.h"
#include "windows/app/SpooledJobImages.h"


#include "platform/toolbox/FourCharCode.h"
#include "school/PointOfSaleOrder.h"
#include "settings/Packages.h"
#include "windows/droppage/ChromaKeyOrderWindow.h"
#include "windows/school/SessionPrintWindows.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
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

constexpr short kMessageAlert = 1001;
constexpr short kHotFolderQuestion = 1054;
constexpr OSType kPrintPackage = fourCC("prnp");
constexpr OSType kSendOrder = fourCC("prnt");
constexpr OSType kPrintNow = fourCC("prnt");

std::string textOfFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SessionQueuePicturesOnDisplay : public StationWithOrWithoutAWindowManager {
protected:
    // A button pressed by a hand: down, the program running on while it is held, acting on the
    // release.
    void press(OSType window, OSType control) {
        auto* button = qobject_cast<QAbstractButton*>(shownWidget(window, control));
        ASSERT_NE(button, nullptr) << "no button to press";
        ASSERT_TRUE(realInput::pressAndHold(*button));
        ASSERT_TRUE(vornX().runUntil([&] { return button->isDown(); }, kBound)) << "the press never came";
        vornX().settle();
        ASSERT_TRUE(realInput::letGo());
    }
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
};

TEST_P(SessionQueuePicturesOnDisplay, QueuedItemsFollowTheirPicturesIntoAnotherSittingOrSayTheyLostThem) {
    ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
    ASSERT_GE(vornX().feedCaptures(), 3);
    const std::filesystem::path day = vornX().sittingFolder();
    ASSERT_TRUE(vorn::test::queueOnePackage(vornX())) << "the queue with session printing on";
    vornX().click(kSessionWindow, fourCC("rmal"));
    // Package 1 prints the picture it is given; the point-of-sale program names it by its UPC code.
    const vorn::test::print_paths::CSingleImagePackage singleImage;
    tPrintPackage single;
    ASSERT_TRUE(GetPackage(1, &single));
    single.upc = PascalString<15>("4242");
    ASSERT_TRUE(writePackage(&single, 1, false));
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
            vorn::test::screenshotOfVirtualDisplay(shot("session-queue-picture-lost"));
        },
        "OK");
    vornX().answerEveryAlert(kHotFolderQuestion, "", "Keep");
    toMainWindow();
    // The day's folder as the next review finds it: another student's picture sorts first, and
    // the second picture has been taken away.
    const std::filesystem::path other = day / ("0000_" + first);
    std::filesystem::copy_file(day / third, other);
    const std::filesystem::path away = vornX().demo().folder / "Taken Away";
    std::filesystem::create_directories(away);
    std::filesystem::rename(day / second, away / second);

    vornX().answerFileDialog(day);
    vornX().click(kMain, fourCC("prim"));
    ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
    ASSERT_TRUE(vornX().runUntil([&] { return told; }, kBound)) << "the lost picture was never told";
    vornX().settle();
    const std::vector<std::string> names = vorn::test::sittingImageNames();
    ASSERT_EQ(std::count(names.begin(), names.end(), other.filename().string()), 1);
    ASSERT_EQ(std::count(names.begin(), names.end(), second), 0);
    ASSERT_NE(vorn::test::sittingImageName(2), second) << "another picture stands at the second item's place";
    const std::vector<std::string> alerts = vornX().alertsShown();
    EXPECT_EQ(std::count_if(alerts.begin(), alerts.end(),
                            [](const std::string& text) { return text.find("session queue lost") != std::string::npos; }),
              1)
        << "told once";
    EXPECT_EQ(alerts.back(), "Item 2 of the session queue lost its picture: " + second +
                                 " is not among the images now. It stays queued as \"Other Product\" and prints "
                                 "no picture unless that image comes back.");
    EXPECT_EQ(rowImage(1), first) << "the item follows its picture";
    EXPECT_EQ(rowImage(2), kOtherProductText);
    if (!vornX().isShown(kSessionWindow))
        vornX().chooseMenu("Print", "Session Print Queue");
    ASSERT_TRUE(vornX().waitForWindow(kSessionWindow, kBound));
    vorn::test::screenshotOfVirtualDisplay(shot("session-queue-pictures-followed"));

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
        for (short row = 1; grid && row <= grid->GetNumberOfRows(); ++row)
            reviewed.push_back(grid->GetText(row, 3));
        vornX().click(kReplyReviewWindowID, fourCC("ok  "));
    });
    vornX().answerAlert(kMessageAlert, "OK");
    press(kOrderWaitWindowID, kPrintNow);
    ASSERT_TRUE(vornX().runUntil([&] { return !vornX().isShown(kOrderWaitWindowID); }, kBound))
        << "the order was not released";
    vornX().settle();
    EXPECT_EQ(reviewed, (std::vector<std::string>{first, kOtherProductText}));
    EXPECT_EQ(vornX().alertsShown().back(), "1 item(s) of the order name no image of this sitting and were not printed.");
    EXPECT_TRUE(vornX().runUntil([] { return !vorn::test::spooledJobFiles().empty(); }, kBound)) << "nothing printed";
    EXPECT_EQ(vorn::test::spooledImages(), std::vector<std::string>{first}) << "the pages show the item's own picture";
    vorn::test::screenshotOfVirtualDisplay(shot("session-queue-released"));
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
    // Framed first, under a window manager: a click sent before lands where the window stood.
    ASSERT_TRUE(widgetOf(*orders) && untilFramed(*widgetOf(*orders)));
    TView* raise = orders->Cells()[0]->FindSubView(fourCC("qup2"));
    QWidget* button = raise ? widgetOf(*raise) : nullptr;
    ASSERT_NE(button, nullptr) << "no raise button of package 3";
    vornX().clickInWindow(orderWindow, button->mapTo(button->window(), button->rect().center()));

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
