// The drag-and-drop page's slots as an operator works them with a real mouse and keys: a turn
// chosen from a slot's context menu or given by the review window's p and l, and a file-name
// stamp under a slot a thumbnail is dragged onto. What the
// slot shows belongs to its image: the thumbnail, the Single Image view, the page on screen and the
// page the spooler prints show the same turn and name the same file.

#include "StationOnDisplay.h"

#include "road/InProcessSpooler.h"
#include "support/PrintedPage.h"
#include "support/WindowTestKit.h"
#include "windows/app/ChromaKeyPageSession.h"
#include "windows/app/DropPageTemplates.h"
#include "windows/app/PagesComparedAsPictures.h"
#include "windows/app/WaitingJobs.h"

#include "app/CurrentInputHandler.h"
#include "demo/DemoPictures.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/StampObject.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/InputSettings.h"
#include "printing/jobs/JobFileReader.h"
#include "settings/CanvasModel.h"
#include "settings/ReviewWindowModes.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "support/KeptRecord.h"
#include "windows/droppage/DragAndDropToolWindow.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropView.h"
#include "windows/framework/DataDrag.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/Tracker.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/review/PreviewImageView.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/review/ThumbnailStripWindow.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QRect>
#include <QRectF>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace drop_page_slots {

using vorn::test::COperatorSession;
namespace realInput = vorn::test::realInput;
using namespace vorn::test::station;
using namespace vorn::test::chroma_page;
using namespace vorn::test::drop_templates;
using vorn::test::compared_pages::inkOf;
using vorn::test::compared_pages::imageOfPrinted;
using vorn::test::compared_pages::sideBySide;

constexpr OSType kSpoolerPrintOptions = fourCC("pop4");
constexpr OSType kImageView = fourCC("cpic"); // the image view of Single Image
constexpr short kHotFolderQuestion = 1054;

CLongRect_AC points(SInt32 top, SInt32 left, SInt32 bottom, SInt32 right) {
    return {IntToFixed(top), IntToFixed(left), IntToFixed(bottom), IntToFixed(right)};
}

// Whether a picture stands upright (higher than wide): the demo's samples 1 to 4 lie on their side.
bool upright(int width, int height) { return height > width; }
bool upright(GWorldPtr world) {
    Rect bounds{};
    if (world)
        GetPortBounds(world, &bounds);
    return world && upright(bounds.width(), bounds.height());
}

// Where a grabbed picture shows something other than the window's ground, in its pixels.
QRect drawnPart(const QImage& grabbed, const QColor& ground) {
    QRect drawn;
    for (int y = 0; y < grabbed.height(); ++y)
        for (int x = 0; x < grabbed.width(); ++x) {
            const QRgb p = grabbed.pixel(x, y);
            if (std::abs(qRed(p) - ground.red()) + std::abs(qGreen(p) - ground.green()) +
                    std::abs(qBlue(p) - ground.blue()) > 24)
                drawn |= QRect(x, y, 1, 1);
        }
    return drawn;
}
// Whether the Image Tools window shows its small picture of the selected slot's image standing
// upright (or on its side), as the display shows the window.
bool smallPictureShows(bool standingUpright) {
    TWindow* tools = findWindowByIdentifier(kDragAndDropToolWindowID);
    auto* small = tools && tools->IsShown() ? findSubViewAs<TOffscreenPicture>(*tools, fourCC("ofsc")) : nullptr;
    const QWidget* widget = small ? widgetOf(*small) : nullptr;
    if (!widget || !widget->isVisible() || !small->GetOffscreen())
        return false;
    const QRect drawn = drawnPart(vorn::test::onDisplay(*widget), widget->palette().color(QPalette::Window));
    return !drawn.isEmpty() && drawn.width() != drawn.height() &&
           (drawn.height() > drawn.width()) == standingUpright;
}

TImageFileObject* sittingImage(long position) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    return handler ? handler->GetImage(short(position)) : nullptr;
}

TDropPreviewImage* slotView(TDropView& page, short slot) {
    return dynamic_cast<TDropPreviewImage*>(page.ViewOfNode(page.GetPage().Node(slot)));
}

// The page's slot's middle, in the page view's own coordinates.
QPoint middleOfSlot(TDropView& page, short slot) {
    const Rect frame = slotView(page, slot)->GetFrame();
    return page.GetPageFrame().topLeft() + QPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
}

// The spooled page's one job, printed through the toolbar; empty when none was written.
std::filesystem::path spooledJob(COperatorSession& vornX) {
    for (const std::filesystem::path& job : vorn::test::waitingJobs())
        std::filesystem::remove(job);
    vornX.choose(kToolbar, kSpoolerPrintOptions, "Print through the Spooler");
    const std::vector<std::filesystem::path> jobs = vorn::test::waitingJobs();
    EXPECT_EQ(jobs.size(), 1u) << "the print wrote one job";
    return jobs.size() == 1 ? jobs.front() : std::filesystem::path();
}

// The turns the slots of the page's spooled job carry, slot by slot.
std::vector<float> spooledSlotTurns(COperatorSession& vornX) {
    const std::filesystem::path job = spooledJob(vornX);
    std::vector<float> turns;
    tJobFile read;
    if (job.empty() || readJobFile(job, read) != kJobReadOK) {
        ADD_FAILURE() << "no job of the page to read";
        return turns;
    }
    for (const tJobObject& object : read.objects)
        if (auto* slot = dynamic_cast<const TImageObject*>(object.object.get()))
            turns.push_back(slot->fRotation);
    return turns;
}

class DropPageSlotsOnDisplay : public StationOnDisplay {
protected:
    void SetUp() override {
        StationOnDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        vornX().answerEveryAlert(kHotFolderQuestion, "The camera hot folder still holds images", "Keep");
        ASSERT_TRUE(vornX().waitForWindow(kReview, kBound)) << "the demo settings start a sitting";
    }

    // The review on the drag-and-drop page of the demo's first canvas, with its two slots.
    TDropView& toTheDropPage() {
        EXPECT_GE(vornX().feedCaptures(), 4);
        vornX().choose(kToolbar, fourCC("mode"), "Drag & Drop Page");
        TDropView& page = shownDropPage();
        EXPECT_EQ(page.GetPage().GetNumberNodes(), 2);
        return page;
    }
    // The same with samples 1 and 2 put on its slots, slot 2 selected; the caller checks for a
    // failure on the way.
    TDropView& samplesOneAndTwoOnThePage() {
        TDropView& page = toTheDropPage();
        if (!HasFailure()) {
            putOnPageNode(vornX(), page, 0, 1);
            putOnPageNode(vornX(), page, 1, 2);
        }
        return page;
    }
};

// The context menu is a popup of its own: run with a window manager (which may stack and focus it)
// and without one.
class SlotTurnOnDisplay : public WithOrWithoutAWindowManager<DropPageSlotsOnDisplay> {};

// Samples 1 and 2 on the slots; a right-click on slot 2 and a click on Rotate 90° in the menu it
// opens turn image 2 itself: its thumbnail, the slot, the Image Tools window's small picture of it
// (as the display shows the window) and the Single Image view stand it upright, slot 1 stays as it
// was, and the spooled job prints slot 2 turned by a quarter, once.
TEST_P(SlotTurnOnDisplay, ASlotsRotateFromItsContextMenuTurnsItsImageEverywhere) {
    COperatorSession& vornX = StationOnDisplay::vornX();
    TDropView& page = samplesOneAndTwoOnThePage();
    if (HasFailure())
        return;
    TThumbnailStripWindow* strip = findThumbnailStrip();
    TThumbnailView* thumbnail = strip ? strip->FindThumbnail(2) : nullptr;
    ASSERT_TRUE(thumbnail && thumbnail->HasPicture()) << "the strip shows sample 2";
    ASSERT_FALSE(upright(thumbnail->Picture().width(), thumbnail->Picture().height()));
    ASSERT_FALSE(upright(page.GetPage().Node(1)->Image().Preview())) << "slot 2 shows the sample on its side";
    // Slot 2 selected, the Image Tools window shows its image in its small picture.
    ASSERT_TRUE(vornX.runUntil([] { return smallPictureShows(false); }, kBound))
        << "the Image Tools window's small picture shows sample 2 on its side";

    QWidget* pageWidget = widgetOf(page);
    ASSERT_NE(pageWidget, nullptr);
    ASSERT_TRUE(realInput::rightClick(*pageWidget, middleOfSlot(page, 1)));
    QMenu* menu = nullptr;
    ASSERT_TRUE(vornX.runUntil(
        [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, kBound))
        << "the right-click opened no menu";
    QAction* rotate = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().remove('&') == QString::fromUtf8("Rotate 90°"))
            rotate = action;
    ASSERT_TRUE(rotate && rotate->isEnabled()) << "the slot's menu offers Rotate 90°";
    vorn::test::screenshotOfVirtualDisplay(shot("drop-page-slot-menu"));
    ASSERT_TRUE(realInput::click(*menu, menu->actionGeometry(rotate).center()));

    EXPECT_TRUE(vornX.runUntil([] { return sittingImage(2) && sittingImage(2)->GetRotation() == 90; }, kBound))
        << "image 2 itself is turned";
    EXPECT_TRUE(vornX.runUntil(
        [&] {
            TThumbnailView* shown = strip->FindThumbnail(2);
            return shown && shown->HasPicture() && upright(shown->Picture().width(), shown->Picture().height());
        },
        kBound))
        << "thumbnail 2 stands upright";
    EXPECT_TRUE(upright(page.GetPage().Node(1)->Image().Preview())) << "slot 2 stands it upright";
    EXPECT_EQ(page.GetPage().Node(1)->Image().TurnGiven(), 0) << "the slot keeps no turn of its own beside it";
    EXPECT_FALSE(upright(page.GetPage().Node(0)->Image().Preview())) << "slot 1 stays as it was";
    EXPECT_EQ(sittingImage(1)->GetRotation(), 0);
    EXPECT_TRUE(vornX.runUntil([] { return smallPictureShows(true); }, kBound))
        << "the Image Tools window's small picture stands sample 2 upright";
    vorn::test::screenshotOfVirtualDisplay(shot("drop-page-slot-turned"));

    // The Image Tools window's rotation popup turns the image as the menu does: 90 degrees more.
    TWindow* tools = findWindowByIdentifier(kDragAndDropToolWindowID);
    auto* panels = tools ? qobject_cast<QComboBox*>(shownWidget(kDragAndDropToolWindowID, fourCC("opti"))) : nullptr;
    ASSERT_NE(panels, nullptr) << "the Image Tools window shows its panel popup";
    ASSERT_TRUE(realInput::chooseItem(*panels, panels->itemText(kRotationPanel - 1)));
    auto* rotation = qobject_cast<QComboBox*>(shownWidget(kDragAndDropToolWindowID, fourCC("rtte")));
    ASSERT_NE(rotation, nullptr) << "the rotation panel shows its popup";
    ASSERT_TRUE(realInput::chooseItem(*rotation, rotation->itemText(1)));
    EXPECT_TRUE(vornX.runUntil([] { return sittingImage(2)->GetRotation() == 180; }, kBound))
        << "the popup's 90 degrees turned image 2 itself";
    EXPECT_EQ(page.GetPage().Node(1)->Image().TurnGiven(), 0) << "the slot keeps no turn of its own beside it";
    EXPECT_EQ(rotation->currentIndex(), 0) << "the popup goes back to no turn beyond the image's";
    EXPECT_TRUE(vornX.runUntil(
        [&] {
            TThumbnailView* shown = strip->FindThumbnail(2);
            return shown && shown->HasPicture() && !upright(shown->Picture().width(), shown->Picture().height());
        },
        kBound))
        << "thumbnail 2 lies on its side again";
    vorn::test::screenshotOfVirtualDisplay(shot("drop-page-slot-turned-by-popup"));

    EXPECT_EQ(spooledSlotTurns(vornX), (std::vector<float>{0, 180}))
        << "the print turns slot 2 by the image's turn, once";

    vornX.choose(kToolbar, fourCC("mode"), "Single Image");
    showSampleOnPage(vornX, 2);
    const auto singleImage = [] {
        TPreviewImageWindow* review = findPreviewImageWindow();
        TView* main = review ? review->GetPreviewMainView(kSingleImageReviewMode) : nullptr;
        return main ? findSubViewAs<TPreviewImageView>(*main, kImageView) : nullptr;
    };
    EXPECT_TRUE(vornX.runUntil(
        [&] {
            TPreviewImageView* view = singleImage();
            return view && view->GetImage() == sittingImage(2) && view->GetOffscreen();
        },
        kBound))
        << "Single Image shows image 2";
    TPreviewImageView* view = singleImage();
    EXPECT_TRUE(view && !upright(view->GetOffscreen())) << "Single Image shows image 2 turned by a half";
    vorn::test::screenshotOfVirtualDisplay(shot("single-image-after-slot-turn"));
}

// Samples 1 and 2 on the slots, slot 2 clicked: the review window's p, pressed on the keyboard,
// stands image 2 upright (a quarter turn), and l lays it down again the other way (a quarter
// more): each time its thumbnail and slot 2 show the turn, slot 1 and image 1 stay as they were,
// and the spooled job prints slot 2 with the image's turn.
TEST_P(SlotTurnOnDisplay, PAndLTurnTheSelectedSlotsImageEverywhere) {
    COperatorSession& vornX = StationOnDisplay::vornX();
    vorn::test::CKeptRecord input(getMyInputPrefs());
    input->defaultRotation = 3; // the camera's pictures come as taken, unturned
    TDropView& page = samplesOneAndTwoOnThePage();
    if (HasFailure())
        return;
    TThumbnailStripWindow* strip = findThumbnailStrip();
    ASSERT_NE(strip, nullptr);
    const auto thumbnailUpright = [strip] {
        TThumbnailView* shown = strip->FindThumbnail(2);
        return shown && shown->HasPicture() && upright(shown->Picture().width(), shown->Picture().height());
    };
    QWidget* pageWidget = widgetOf(page);
    ASSERT_NE(pageWidget, nullptr);
    ASSERT_TRUE(untilFramed(*pageWidget->window()));
    // The operator's click on slot 2 selects it and gives the review window the keys.
    ASSERT_TRUE(realInput::click(*pageWidget, middleOfSlot(page, 1)));
    ASSERT_TRUE(
        vornX.runUntil([&] { return vornX.activeWindow() == kReview && slotView(page, 1)->IsSelected(); }, kBound))
        << "the keys are with '" << fourCCToString(vornX.activeWindow()) << "'; " << windowManagerState();
    ASSERT_EQ(sittingImage(2)->GetRotation(), 0);
    ASSERT_FALSE(thumbnailUpright());

    struct tPress {
        const char* key;
        short rotation; // image 2's, afterwards
        bool upright;
    };
    for (const tPress& press : {tPress{"p", 90, true}, tPress{"l", 180, false}}) {
        SCOPED_TRACE(press.key);
        ASSERT_TRUE(realInput::pressKeys(press.key));
        EXPECT_TRUE(vornX.runUntil([&] { return sittingImage(2)->GetRotation() == press.rotation; }, kBound))
            << "image 2 itself is turned to " << press.rotation << "; it stands at " << sittingImage(2)->GetRotation();
        EXPECT_TRUE(vornX.runUntil([&] { return thumbnailUpright() == press.upright; }, kBound))
            << "thumbnail 2 shows the turn";
        EXPECT_EQ(upright(page.GetPage().Node(1)->Image().Preview()), press.upright) << "slot 2 shows the turn";
        EXPECT_EQ(page.GetPage().Node(1)->Image().TurnGiven(), 0) << "the slot keeps no turn of its own beside it";
        EXPECT_FALSE(upright(page.GetPage().Node(0)->Image().Preview())) << "slot 1 stays as it was";
        EXPECT_EQ(sittingImage(1)->GetRotation(), 0);
        vorn::test::screenshotOfVirtualDisplay(shot(std::string("drop-page-slot-turned-by-") + press.key));
    }
    EXPECT_EQ(spooledSlotTurns(vornX), (std::vector<float>{0, 180})) << "the print turns slot 2 by the image's turn";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, SlotTurnOnDisplay, ::testing::Bool(), windowManagerCaseName);

// --- A file-name stamp ---

// Where the stamps lie, in points: one under each slot of the demo's two-up.
const CLongRect_AC kUnderSlot1 = points(226, 9, 262, 211);
const CLongRect_AC kUnderSlot2 = points(226, 221, 262, 423);

std::unique_ptr<TStampObject> fileNameStamp(const CLongRect_AC& box) {
    auto stamp = TStampObject::New(box);
    stamp->fKind = kFileNameStampKind;
    stamp->fStyle.size = 20;
    return stamp;
}

// The part of the page the box covers, on screen.
QImage shownBox(COperatorSession& vornX, TDropView& page, const CLongRect_AC& box) {
    vornX.settle();
    const double factor = page.GetFactor();
    const auto at = [factor](Fixed value) { return int(FixedToInt(value) * factor); };
    const QRect area(page.GetPageFrame().topLeft() + QPoint(at(box.left), at(box.top)),
                     page.GetPageFrame().topLeft() + QPoint(at(box.right) - 1, at(box.bottom) - 1));
    return widgetOf(page)->grab(area).toImage();
}

// The part of a printed page of `resolution` pixels per inch the box covers.
QImage printedBox(const QImage& printed, const CLongRect_AC& box, short resolution) {
    const auto at = [resolution](Fixed value) { return int(FixedToInt(value) * resolution / 72); };
    return printed.copy(QRect(QPoint(at(box.left), at(box.top)), QPoint(at(box.right) - 1, at(box.bottom) - 1)));
}

// The demo's two-up made over with a file-name stamp under each slot; sample 1 on the slots, then
// sample 4's thumbnail dragged onto slot 2 with the mouse held. Each stamp shows the name of its
// slot's image ("IMG_0001.jpg", "IMG_0004.jpg"), where the stamp's sample text was shown, laid
// out as the spooled page prints it.
TEST_F(DropPageSlotsOnDisplay, AFileNameStampShowsTheNameOfItsSlotsImageAsItPrints) {
    COperatorSession& vornX = StationOnDisplay::vornX();
    const std::optional<std::filesystem::path> spool = spoolFolderPath();
    ASSERT_TRUE(spool);
    CInProcessSpooler spooler;
    ASSERT_TRUE(spooler.Open(*spool)) << spooler.Problem();
    tLayoutObjectList objects;
    objects.push_back(TImageObject::New(points(9, 9, 220, 211)));
    objects.push_back(fileNameStamp(kUnderSlot1));
    objects.push_back(TImageObject::New(points(9, 221, 220, 423)));
    objects.push_back(fileNameStamp(kUnderSlot2));
    saveFirstCanvasTemplateWith(vornX, std::move(objects));
    if (HasFatalFailure())
        return;
    TDropView& page = toTheDropPage();
    if (HasFailure())
        return;
    putOnPageNode(vornX, page, 0, 1);
    if (HasFatalFailure())
        return;

    TThumbnailStripWindow* strip = findThumbnailStrip();
    TThumbnailView* thumbnail = strip ? strip->FindThumbnail(4) : nullptr;
    QWidget* from = thumbnail ? widgetOf(*thumbnail) : nullptr;
    QWidget* pageWidget = widgetOf(page);
    ASSERT_TRUE(from && pageWidget) << "the strip shows sample 4";
    const QPoint drop = middleOfSlot(page, 1);
    ASSERT_TRUE(realInput::pressAndHold(*from));
    const bool dragging =
        vornX.runUntil([] { return dynamic_cast<TDataDragger*>(currentTracker()) != nullptr; }, kBound);
    if (!dragging)
        realInput::letGo();
    ASSERT_TRUE(dragging) << "the thumbnail held did not start a drag";
    ASSERT_TRUE(realInput::moveHeldTo(*pageWidget, drop - QPoint(12, 12)));
    ASSERT_TRUE(realInput::moveHeldTo(*pageWidget, drop));
    ASSERT_TRUE(realInput::letGo());
    ASSERT_TRUE(vornX.runUntil([&] { return page.GetPage().Node(1)->ImagePosition() == 4; }, kBound))
        << "sample 4 was let go over slot 2";
    EXPECT_EQ(page.GetPage().Node(0)->ImagePosition(), 1) << "slot 1 keeps sample 1";
    const QImage shown[] = {shownBox(vornX, page, kUnderSlot1), shownBox(vornX, page, kUnderSlot2)};
    const QImage screenPage = widgetOf(page)->grab(page.GetPageFrame()).toImage();
    vorn::test::screenshotOfVirtualDisplay(shot("drop-page-file-name-stamp"));

    for (const std::filesystem::path& old : printedPagesIn(vornX.demo().printedPages))
        std::filesystem::remove(old);
    const std::filesystem::path job = spooledJob(vornX);
    ASSERT_FALSE(job.empty());
    tJobFile read;
    ASSERT_EQ(readJobFile(job, read), kJobReadOK);
    std::vector<std::string> named;
    for (const tJobObject& object : read.objects)
        if (auto* stamp = dynamic_cast<const TStampObject*>(object.object.get()))
            named.push_back(stamp->fText.toUtf8());
    EXPECT_EQ(named, (std::vector<std::string>{demoPictureName(1), demoPictureName(4)}))
        << "the job names each slot's image";
    EXPECT_EQ(spooler.PrintWaitingJobs().printed, 1);
    const std::vector<std::filesystem::path> printed = printedPagesIn(vornX.demo().printedPages);
    ASSERT_EQ(printed.size(), 1u);
    TPrintedPage spooled;
    ASSERT_TRUE(spooled.Read(printed[0]));
    const QImage printedPage = imageOfPrinted(spooled);
    const short resolution = getCurrentCanvas()->resolution;
    sideBySide(screenPage, printedPage)
        .save(QString::fromStdString(
            (vorn::test::screenshotFolder() / (shot("drop-page-file-name-stamp-beside-the-spooled-page") + ".png"))
                .string()));

    for (const auto& [stamp, box] : {std::pair{0, kUnderSlot1}, {1, kUnderSlot2}}) {
        SCOPED_TRACE(stamp == 0 ? "under slot 1" : "under slot 2");
        const QRectF inPrint = inkOf(printedBox(printedPage, box, resolution));
        const QRectF onScreen = inkOf(shown[stamp]);
        ASSERT_FALSE(inPrint.isEmpty()) << "the spooled page prints the stamp";
        ASSERT_FALSE(onScreen.isEmpty()) << "the page shows the stamp";
        for (const auto& [edge, a, b] : {std::tuple{"left", onScreen.left(), inPrint.left()},
                                         {"right", onScreen.right(), inPrint.right()},
                                         {"top", onScreen.top(), inPrint.top()},
                                         {"bottom", onScreen.bottom(), inPrint.bottom()}})
            EXPECT_NEAR(a, b, 0.08) << "the ink's " << edge << " edge lies on screen where the print has it";
    }
}

} // namespace drop_page_slots
