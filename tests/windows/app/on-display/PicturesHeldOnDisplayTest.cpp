// Whatever keeps a picture past the list's next change holds the picture, not its place in the
// list: the drag-and-drop page's slot, the node of New One-Up (mode 5) and of the Chroma-Key Page
// (mode 6), and the session queue's item. One row per change of the list, made as the operator
// makes it (the thumbnail's menu, the Rename dialog, a capture, Review Images of the folder):
// each holder then shows, names and prints the picture it was given, under its name of now, or,
// once the picture has left the sitting, shows and prints none, never a neighbour.

#include "StationOnDisplay.h"

#include "../SessionQueueAsOperator.h"
#include "windows/app/ChromaKeyPageSession.h"
#include "windows/app/DropPageTemplates.h"
#include "windows/app/PrintSittingKinds.h"
#include "windows/app/SpooledJobImages.h"

#include "demo/DemoPictures.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/StampObject.h"
#include "platform/toolbox/FourCharCode.h"
#include "printing/jobs/JobFileReader.h"
#include "school/PointOfSaleOrder.h"
#include "school/SessionQueue.h"
#include "sittings/VORNFileHandler.h"
#include "windows/review/ThumbnailStripWindow.h"
#include "windows/school/SessionPrintWindows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace pictures_held {

using namespace vorn::test::station;
using namespace vorn::test::chroma_page;
using namespace vorn::test::drop_templates;
using vorn::test::kSessionWindow;
using vorn::test::sittingImageName;
using vorn::test::sittingImageNames;

constexpr OSType kSpoolerPrintOptions = fourCC("pop4");
constexpr OSType kPrintPackage = fourCC("prnp");
constexpr OSType kSendOrder = fourCC("prnt");
constexpr OSType kRenameDialog = fourCC("rnam");
constexpr short kHotFolderQuestion = 1054;
constexpr short kMessageAlert = 1001;
// Where the held picture stands when the change is made, and its neighbour on the page.
constexpr long kHeld = 2;
constexpr long kNeighbour = 3;

enum class tChange { moveToTop, removeFromList, moveToTrash, rename, captureFirst, openedAgain };

struct tChangeRow {
    const char* name;
    tChange change;
    bool leaves; // the held picture leaves the sitting
    // The review window stays open through the change. Opened again, the sitting's windows were
    // closed with it and its pages start empty: only the queue's item outlives it.
    bool pagesKept = true;
};

const tChangeRow kRows[] = {
    {"MoveToTheTop", tChange::moveToTop, false},
    {"RemoveFromTheList", tChange::removeFromList, true},
    {"MoveToTheTrash", tChange::moveToTrash, true},
    {"Rename", tChange::rename, false},
    {"ACaptureArrivesFirst", tChange::captureFirst, false},
    {"TheSittingOpenedAgain", tChange::openedAgain, false, false},
};

CLongRect_AC points(SInt32 top, SInt32 left, SInt32 bottom, SInt32 right) {
    return {IntToFixed(top), IntToFixed(left), IntToFixed(bottom), IntToFixed(right)};
}

// The demo's two-up with a file-name stamp under each slot.
tLayoutObjectList twoUpWithFileNameStamps() {
    tLayoutObjectList objects;
    for (SInt32 left : {9, 221}) {
        objects.push_back(TImageObject::New(points(9, left, 220, left + 202)));
        auto stamp = TStampObject::New(points(226, left, 262, left + 202));
        stamp->fKind = kFileNameStampKind;
        stamp->fStyle.size = 20;
        objects.push_back(std::move(stamp));
    }
    return objects;
}

// What the spooled jobs of one print show: the sitting's images of their slots, and the names
// their file-name stamps print.
struct tSpooled {
    std::vector<std::string> images;
    std::vector<std::string> stamps;
};

class PicturesHeldOnDisplay : public StationOnDisplay,
                              public ::testing::WithParamInterface<std::tuple<tChangeRow, bool>> {
protected:
    bool withWindowManager() const override { return std::get<1>(GetParam()); }
    const tChangeRow& row() const { return std::get<0>(GetParam()); }

    void SetUp() override {
        StationOnDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        vornX().answerEveryAlert(kHotFolderQuestion, "The camera hot folder still holds images", "Keep");
        vornX().answerEveryAlert(kMessageAlert, "Item 1 of the session queue lost its picture", "OK");
        ASSERT_TRUE(vornX().waitForWindow(kReview, kBound)) << "the demo settings start a sitting";
        saveFirstCanvasTemplateWith(vornX(), twoUpWithFileNameStamps());
    }

    // The package of image kHeld queued, alone, with session printing on.
    void queueTheHeldPicture() {
        ASSERT_TRUE(vorn::test::queueOnePackage(vornX())) << "the queue with session printing on";
        vornX().click(kSessionWindow, fourCC("rmal"));
        vorn::test::print_paths::showImage(vornX(), kHeld);
        pressByHand(kToolbar, kPrintPackage);
        ASSERT_TRUE(vornX().runUntil([] { return queueRow() == sittingImageName(kHeld); }, kBound))
            << "the package of image " << kHeld << " was not queued";
        // The pages print their canvas again, through the spooler.
        vornX().choose(kToolbar, fourCC("chse"), "Print Canvas");
    }
    static std::string queueRow() {
        const TGridView* grid = vorn::test::sessionQueueGrid(kSessionWindow);
        return grid && grid->GetNumberOfRows() == 1 ? grid->GetText(1, 3) : std::string("(no one row)");
    }

    // The queue's sale sent to a point-of-sale program by a real click: the order file names the
    // item's picture as it is named now, or, once the picture has left the sitting, none of the
    // sitting's images. The sale is then cancelled.
    void expectTheSaleNamesTheQueuedPicture(const std::string& named) {
        const vorn::test::CPointOfSaleStandIn program;
        // The queue's window closes with the sitting: opened again from the Print menu.
        if (!vornX().isShown(kSessionWindow)) {
            vornX().activate(kReview);
            vornX().chooseMenu("Print", "Session Print Queue");
        }
        ASSERT_TRUE(vornX().waitForWindow(kSessionWindow, kBound));
        vornX().answerEveryAlert(kMessageAlert, "Problem with sending the new order", "OK");
        pressByHand(kSessionWindow, kSendOrder);
        ASSERT_TRUE(vornX().waitForWindow(kOrderWaitWindowID, kBound)) << "no wait window";
        std::ifstream in(pointOfSaleFolder() / kOrderFileName, std::ios::binary);
        const std::string order((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (named != kOtherProductText)
            EXPECT_NE(order.find("," + named + ",1,"), std::string::npos) << order;
        for (const std::string& image : sittingImageNames())
            if (image != named)
                EXPECT_EQ(order.find(image), std::string::npos) << "the order names " << image << ": " << order;
        pressByHand(kOrderWaitWindowID, fourCC("canc"));
        EXPECT_TRUE(vornX().runUntil([&] { return !vornX().isShown(kOrderWaitWindowID); }, kBound));
    }

    // The row's change made to the image at kHeld; answers the held picture's name afterwards.
    std::string change() {
        const std::string held = sittingImageName(kHeld);
        const size_t count = sittingImageNames().size();
        const auto fromThumbnailMenu = [&](const char* item) {
            vornX().choose(kThumbnailStripWindowID, OSType(fourCC("tn00") + kHeld), fourCC("popu"), item);
        };
        ++fChanges;
        // A camera's file that sorts before every picture of the sitting, a new one each change.
        const std::string first = "IMG_0000-" + std::to_string(10 - fChanges) + ".jpg";
        switch (row().change) {
        case tChange::moveToTop:
            fromThumbnailMenu("Move to the Top");
            EXPECT_TRUE(vornX().runUntil([&] { return sittingImageName(1) == held; }, kBound));
            return held;
        case tChange::removeFromList:
            fromThumbnailMenu("Remove from the List");
            break;
        case tChange::moveToTrash:
            fromThumbnailMenu("Move to the Trash");
            break;
        case tChange::rename: {
            const std::string renamed = "Renamed " + std::to_string(fChanges) + ".jpg";
            vornX().whenPosed(kRenameDialog, [&] {
                vornX().click(kRenameDialog, fourCC("name"));
                vornX().key(Qt::Key_A, Qt::ControlModifier);
                vornX().type(renamed);
                vornX().click(kRenameDialog, fourCC("ok  "));
            });
            fromThumbnailMenu("Rename\u2026");
            EXPECT_TRUE(vornX().runUntil([&] { return sittingImageName(kHeld) == renamed; }, kBound))
                << "the picture was not renamed";
            return renamed;
        }
        case tChange::captureFirst:
            std::filesystem::copy_file(vornX().demo().samples / demoPictureName(1), vornX().demo().hotFolder / first);
            EXPECT_TRUE(vornX().runUntil([&] { return sittingImageName(1) == first; }, kBound))
                << "the capture did not go in first";
            return held;
        case tChange::openedAgain: {
            const std::filesystem::path folder = vornX().sittingFolder();
            std::filesystem::copy_file(folder / held, folder / first);
            vornX().answerEveryAlert(kHotFolderQuestion, "", "Keep");
            toMainWindow();
            vornX().answerFileDialog(folder);
            vornX().click(kMain, fourCC("prim"));
            EXPECT_TRUE(vornX().waitForWindow(kReview, kBound));
            EXPECT_TRUE(vornX().runUntil([&] { return sittingImageName(1) == first; }, kBound))
                << "the sitting was not read again";
            return held;
        }
        }
        EXPECT_TRUE(vornX().runUntil([&] { return sittingImageNames().size() == count - 1; }, kBound))
            << "the picture did not leave the sitting";
        return held;
    }

    // The page printed through the spooler from the print toolbar.
    tSpooled spooled() {
        vorn::test::removeSpooledJobs();
        vornX().choose(kToolbar, kSpoolerPrintOptions, "Print through the Spooler");
        tSpooled what;
        EXPECT_TRUE(vornX().runUntil([] { return !vorn::test::spooledJobFiles().empty(); }, kBound))
            << "the print wrote no job";
        for (const std::filesystem::path& job : vorn::test::spooledJobFiles()) {
            for (const std::string& image : vorn::test::imagesOfJob(job))
                what.images.push_back(image);
            tJobFile read;
            EXPECT_EQ(readJobFile(job, read), kJobReadOK);
            for (const tJobObject& object : read.hasSubJob ? read.subJobObjects : read.objects)
                if (auto* stamp = dynamic_cast<const TStampObject*>(object.object.get()))
                    what.stamps.push_back(stamp->fText.toUtf8());
        }
        vorn::test::removeSpooledJobs();
        return what;
    }

    // The names the page's file-name stamps show, in the page's order.
    static std::vector<std::string> shownStamps(TDropView& page) {
        std::vector<std::string> names;
        for (const auto& object : page.GetPage().Objects())
            if (auto* stamp = dynamic_cast<const TStampObject*>(object.get()))
                names.push_back(stamp->fStampText.toUtf8());
        return names;
    }
    // What a node shows, by the name of the sitting's image it stands for; "" for nothing.
    static std::string shownBy(const vorn::TDropNode& node) {
        return node.HasImage() ? sittingImageName(node.ImagePosition()) : std::string();
    }
    // A picture the page still shows after the change is the one it showed before it: none read
    // from the image that took the held picture's place.
    static void expectSamePicture(const vorn::TDropNode& node, const vorn::tDropPicture& before) {
        if (node.HasImage())
            EXPECT_EQ(node.Picture(), before) << "the node shows another picture than it was given";
    }

    int fChanges = 0;
};

TEST_P(PicturesHeldOnDisplay, EveryHolderKeepsItsPictureOrShowsNone) {
    ASSERT_GE(vornX().feedCaptures(), kDemoPictureCount);
    queueTheHeldPicture();
    if (HasFatalFailure())
        return;

    // The drag-and-drop page: the held picture on slot 1, its neighbour on slot 2.
    {
        SCOPED_TRACE("the drag-and-drop page's slots");
        vornX().choose(kToolbar, fourCC("mode"), "Drag & Drop Page");
        TDropView* page = &shownDropPage();
        ASSERT_EQ(page->GetPage().GetNumberNodes(), 2);
        putOnPageNode(vornX(), *page, 0, kHeld);
        putOnPageNode(vornX(), *page, 1, kNeighbour);
        if (HasFatalFailure())
            return;
        const std::string neighbour = sittingImageName(kNeighbour);
        const vorn::tDropPicture pictures[] = {page->GetPage().Node(0)->Picture(), page->GetPage().Node(1)->Picture()};
        const std::string held = change();
        vornX().settle();
        if (row().pagesKept) {
            page = &shownDropPage();
            vorn::test::screenshotOfVirtualDisplay(shot(std::string("pictures-held-drop-page-") + row().name));
            const std::string kept = row().leaves ? "" : held;
            EXPECT_EQ(shownBy(*page->GetPage().Node(0)), kept) << "slot 1";
            EXPECT_EQ(shownBy(*page->GetPage().Node(1)), neighbour) << "slot 2";
            expectSamePicture(*page->GetPage().Node(0), pictures[0]);
            expectSamePicture(*page->GetPage().Node(1), pictures[1]);
            EXPECT_EQ(shownStamps(*page), (std::vector<std::string>{kept, neighbour}))
                << "the stamps on screen name their slots' pictures at once";
            const tSpooled printed = spooled();
            const std::vector<std::string> printedImages =
                row().leaves ? std::vector<std::string>{neighbour} : std::vector<std::string>{held, neighbour};
            EXPECT_EQ(printed.images, printedImages);
            EXPECT_EQ(printed.stamps, (std::vector<std::string>{kept, neighbour})) << "the stamps name their slots";
        }
        const std::string queued = row().leaves ? std::string(kOtherProductText) : held;
        EXPECT_TRUE(vornX().runUntil([&] { return queueRow() == queued; }, kBound))
            << "the queue's item follows its picture: it names " << queueRow() << ", not " << queued;
    }

    if (!row().pagesKept) {
        expectTheSaleNamesTheQueuedPicture(queueRow());
        return;
    }
    // The nodes of New One-Up and of the Chroma-Key Page, each given the picture at kHeld.
    for (const char* mode : {"New One-Up", "Chroma-Key Page"}) {
        SCOPED_TRACE(mode);
        vornX().choose(kToolbar, fourCC("mode"), mode);
        showSampleOnPage(vornX(), kHeld);
        TDropPreviewImage* node = chromaPageNode();
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(vornX().runUntil([&] { return node->GetNode().ImagePosition() == kHeld; }, kBound))
            << "the node shows the picture at " << kHeld;
        const vorn::tDropPicture before = node->GetNode().Picture();
        const std::string held = change();
        vornX().settle();
        vorn::test::screenshotOfVirtualDisplay(
            shot(std::string("pictures-held-") + (mode[0] == 'N' ? "mode-5-" : "mode-6-") + row().name));
        node = chromaPageNode();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(shownBy(node->GetNode()), row().leaves ? "" : held);
        expectSamePicture(node->GetNode(), before);
    }
    expectTheSaleNamesTheQueuedPicture(queueRow());
}

std::string rowName(const ::testing::TestParamInfo<std::tuple<tChangeRow, bool>>& info) {
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "WithOne" : "WithoutOne");
}

INSTANTIATE_TEST_SUITE_P(ListChanges, PicturesHeldOnDisplay,
                         ::testing::Combine(::testing::ValuesIn(kRows), ::testing::Bool()), rowName);

} // namespace pictures_held
