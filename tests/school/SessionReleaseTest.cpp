/*
 * Checks how a session queue is released to the printer: which items print, which are dropped, and
 * which stay queued after a failure. A recording printer takes the place of the real one and can
 * be told to fail at a given call. Without the option, items go out as whole packages one after
 * another. With it, and with a returned item in the queue, they are first added up into canvases
 * per image, printer type and slot, so returns cancel orders before anything prints.
 */
#include "school/SessionRelease.h"

#include "PackagesOnHand.h"
#include "SessionImagesStub.h"
#include "printing/request/GeneralPrintHandler.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

class CRecordingPrinter final : public MSessionPrinter {
public:
    // The call is recorded before its result is chosen, so a failed print is in the list too.
    // failAt counts calls from 1, which makes its default 0 mean no failure.
    short PrintPackage(SInt32 image, SInt16 package, SInt16 quantity) override {
        packages.emplace_back(image, package, quantity);
        return packages.size() == failAt ? kPrintFailed : kPrintDone;
    }
    short PrintCanvas(SInt32 image, SInt16 printerType, SInt16 slot, SInt16 quantity) override {
        // Printer type and slot are packed into one number to keep the expected lists short: type
        // 1, slot 2 is 1002.
        canvases.emplace_back(image, printerType * 1000 + slot, quantity);
        return canvases.size() == failAt ? kPrintFailed : kPrintDone;
    }

    std::vector<std::tuple<SInt32, int, SInt16>> packages;
    std::vector<std::tuple<SInt32, int, SInt16>> canvases;
    std::size_t failAt = 0;
};

class SessionReleaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each pair is a canvas slot and how many of it one package prints. Both packages use slot
        // 2, which is what allows a return of one to cancel part of the other.
        fPackages.package(1, "Two 5x7", 10.0f, {{2, 2}});
        fPackages.package(2, "Sheet and wallets", 20.0f, {{2, 1}, {5, 4}});
    }

    CSessionQueue queueOf(std::initializer_list<std::tuple<SInt32, SInt16, SInt16>> items) {
        return queueOf(fImages, items);
    }
    // Takes the list the items are made from, because each item holds its picture from that list;
    // the release may then be given another one.
    static CSessionQueue queueOf(const MSessionImages& images,
                                 std::initializer_list<std::tuple<SInt32, SInt16, SInt16>> items) {
        CSessionQueue queue;
        for (const auto& [image, package, quantity] : items) {
            EXPECT_TRUE(queue.AddItem(sessionItem(images, image, package, quantity)));
        }
        return queue;
    }

    PackagesOnHand fPackages;
    CNamedImages fImages{{"a.JPG", "b.JPG"}};
    CRecordingPrinter fPrinter;
};

TEST_F(SessionReleaseTest, EachPrintableItemIsPrintedAndTheRestDropped) {
    // The second item has no package and the third has quantity 0. Both leave the queue unprinted,
    // so four items give two prints.
    CSessionQueue queue = queueOf({{1, 1, 2}, {2, 0, 1}, {2, 2, 0}, {2, 2, 1}});
    const tReleaseRun run = releaseSessionQueue(queue, fImages, fPrinter, false);
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(run.printed, 2);
    EXPECT_EQ(queue.Count(), 0u);
    using P = std::tuple<SInt32, int, SInt16>;
    EXPECT_EQ(fPrinter.packages, (std::vector<P>{{1, 1, 2}, {2, 2, 1}}));
}

// The first item was printed and must not stay, or a second release would print it again. The one
// that failed and those behind it stay, in their order.
TEST_F(SessionReleaseTest, AFailedPrintKeepsItAndTheItemsAfterItQueued) {
    CSessionQueue queue = queueOf({{1, 1, 1}, {2, 1, 1}, {1, 2, 3}});
    fPrinter.failAt = 2;
    const tReleaseRun run = releaseSessionQueue(queue, fImages, fPrinter, false);
    EXPECT_TRUE(run.failed);
    EXPECT_NE(run.message, "");
    ASSERT_EQ(queue.Count(), 2u);
    EXPECT_EQ(queue.Items()[0].imageNumber, 2);
    EXPECT_EQ(queue.Items()[1].packageNumber, 2);
}

TEST_F(SessionReleaseTest, AnItemWithoutAnImageOfTheSittingIsNeverPrintedOnAnotherImage) {
    // Neither -1 nor 7 is an image of the list. Such items are counted and mentioned in the
    // message, but they don't stop the release: image 2 still prints.
    CSessionQueue queue = queueOf({{-1, 1, 1}, {7, 1, 1}, {2, 1, 1}});
    const tReleaseRun run = releaseSessionQueue(queue, fImages, fPrinter, false);
    EXPECT_EQ(run.notPrintable, 2);
    EXPECT_NE(run.message, "");
    ASSERT_EQ(fPrinter.packages.size(), 1u);
    EXPECT_EQ(std::get<0>(fPrinter.packages[0]), 2);
    EXPECT_EQ(queue.Count(), 0u);
}

TEST_F(SessionReleaseTest, ReturnedPrintsCancelOrderedOnesOfTheSameImagePrinterAndCanvas) {
    struct Case {
        const char* name;
        std::vector<std::tuple<SInt32, SInt16, SInt16>> items;
        std::vector<std::tuple<SInt32, int, SInt16>> printed; // image, type*1000+slot, quantity
    };
    // Quantities are canvases, so package quantity times count: three less one of package 1 is 6 -
    // 2 = 4 of slot 2. Across packages slot 2 gets 2 + 1 - 2 = 1, while slot 5 keeps its 4. A sum
    // of 0 or less prints nothing, and a return for image 2 takes nothing from image 1.
    const std::vector<Case> cases = {
        {"the same package back", {{1, 1, 2}, {1, 1, -2}}, {}},
        {"part of it back", {{1, 1, 3}, {1, 1, -1}}, {{1, 1002, 4}}},
        {"a shared canvas across packages", {{1, 1, 1}, {1, 2, 1}, {1, 1, -1}}, {{1, 1002, 1}, {1, 1005, 4}}},
        {"another image is not touched", {{1, 1, 1}, {2, 1, -1}}, {{1, 1002, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSessionQueue queue;
        for (const auto& [image, package, quantity] : c.items) {
            ASSERT_TRUE(queue.AddItem(sessionItem(fImages, image, package, quantity)));
        }
        CRecordingPrinter printer;
        const tReleaseRun run = releaseSessionQueue(queue, fImages, printer, true);
        EXPECT_FALSE(run.failed);
        EXPECT_TRUE(printer.packages.empty());
        EXPECT_EQ(printer.canvases, c.printed);
        EXPECT_EQ(queue.Count(), 0u);
    }
}

TEST_F(SessionReleaseTest, WithoutTheOptionNegativeItemsAreDroppedAndAFailedGroupKeepsTheQueue) {
    CSessionQueue queue = queueOf({{1, 1, 2}, {1, 1, -2}});
    (void)releaseSessionQueue(queue, fImages, fPrinter, false);
    // The order for two prints in full: without the option the returned item is dropped, not set
    // off against it.
    EXPECT_EQ(fPrinter.packages.size(), 1u);
    EXPECT_TRUE(fPrinter.canvases.empty());

    // A grouped canvas can stem from several items, so a failure can't be pinned to one of them,
    // and the whole queue is kept, the returned item included.
    CSessionQueue grouped = queueOf({{1, 2, 1}, {2, 1, -1}});
    CRecordingPrinter failing;
    failing.failAt = 1;
    const tReleaseRun run = releaseSessionQueue(grouped, fImages, failing, true);
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(grouped.Count(), 2u);
}

// The list changed since the items were made (another sitting read in): each prints its own
// picture where it stands now, or nothing, never the image at its old place.
TEST_F(SessionReleaseTest, AnItemPrintsItsOwnPictureWhereItNowStandsOrNothing) {
    // a.JPG has moved from 1 to 2 and b.JPG is gone. Printing by the old numbers would give x.JPG
    // for the first item and a.JPG for the second.
    const CNamedImages now({"x.JPG", "a.JPG"});
    CSessionQueue queue = queueOf({{1, 1, 1}, {2, 1, 3}});
    const tReleaseRun run = releaseSessionQueue(queue, now, fPrinter, false);
    using P = std::tuple<SInt32, int, SInt16>;
    EXPECT_EQ(fPrinter.packages, (std::vector<P>{{2, 1, 1}}));
    EXPECT_EQ(run.notPrintable, 1);
    EXPECT_EQ(queue.Count(), 0u);

    CSessionQueue grouped = queueOf({{1, 1, 2}, {2, 1, 1}});
    CRecordingPrinter printer;
    (void)releaseSessionQueue(grouped, now, printer, true);
    EXPECT_EQ(printer.canvases, (std::vector<P>{})) << "no negative item: not grouped";
    // The negative item is what brings grouping in. For a.JPG it is 2 × 2 - 1 × 2 = 2 of slot 2,
    // printed as image 2; b.JPG is no longer listed and adds nothing.
    grouped = queueOf({{1, 1, 2}, {2, 1, 1}, {1, 1, -1}});
    (void)releaseSessionQueue(grouped, now, printer, true);
    EXPECT_EQ(printer.canvases, (std::vector<P>{{2, 1002, 2}})) << "a.JPG's two less one, at its new place";
}

TEST_F(SessionReleaseTest, GroupKeysNameImagePrinterAndCanvasAndIgnoreCase) {
    const CNamedImages images({"pic.jpg", "PIC.JPG"});
    CSessionQueue queue = queueOf(images, {{1, 1, 1}, {2, 1, 1}});
    const std::vector<tPrintDataObject> groups = printDataListOf(queue.Items(), images);
    ASSERT_EQ(groups.size(), 1u);
    // The key is the file name in lower case, then type and slot with three digits each. Two names
    // that differ only in case therefore share a group, here 2 + 2 = 4.
    EXPECT_EQ(groups[0].key, "pic.jpg001002");
    EXPECT_EQ(groups[0].quantity, 4);
}

} // namespace
