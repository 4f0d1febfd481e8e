/*
 * Checks the queue of session prints: adding and removing items, totals, the text of each cell,
 * and what becomes of an item when the image list changes. Items are made from an image number and
 * a package number, with packages set up by the fixture and images from a list of names held in
 * memory. An item also holds on to the picture it was made from, and FollowPictures uses that to
 * give it a new number or report it lost. The last test covers the switch that sends prints to an
 * open queue window instead of printing them.
 */
#include "school/SessionQueue.h"

#include "PackagesOnHand.h"
#include "SessionImagesStub.h"

#include <gtest/gtest.h>

namespace {

class SessionQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        fPackages.package(1, "Basic", 12.75f, {{1, 1}}, "123");
        fPackages.package(2, "Deluxe", 5.0f, {{1, 2}}, "456");
        // 0.1 has no exact float value. Ten of them must still come to 100 cents, so the price has
        // to be rounded to cents before it is multiplied and added.
        fPackages.package(3, "Odd cents", 0.1f, {{1, 1}}, "789");
        fPackages.package(4, "Free", 0.0f, {{1, 1}}, "000");
    }

    // No call passes this to the queue, yet the queue finds these packages by number, so it has to
    // live as long as the queues of a test.
    PackagesOnHand fPackages;
    // Image numbers count from 1: image 2 is B_01.JPG, and 0 or 4 is no image of this list.
    CNamedImages fImages{{"A_01.JPG", "B_01.JPG", "C_01.JPG"}};
};

TEST_F(SessionQueueTest, TotalsAreExactCentsOfPriceTimesQuantity) {
    struct Case {
        const char* name;
        std::vector<std::pair<SInt16, SInt16>> items; // package, quantity
        tCents total;
        const char* text;
    };
    // Three at 12.75 and two at 5.00 are 38.25 + 10.00 = 48.25. A negative quantity is subtracted,
    // so the total can reach 0 or go below it; TotalCents still returns the true sum, -500 for one
    // returned Deluxe, while TotalText is empty for anything not above 0. Package 9 does not exist
    // but is queued all the same, at no cost.
    const std::vector<Case> cases = {
        {"two of 12.75", {{1, 1}, {1, 1}}, 2550, "25.50"},
        {"quantities multiply", {{1, 3}, {2, 2}}, 4825, "48.25"},
        {"a tenth that a float misses, ten times", {{3, 10}}, 100, "1.00"},
        {"returned prints take money back", {{1, 2}, {1, -1}}, 1275, "12.75"},
        {"nothing left to pay shows no total", {{1, 1}, {1, -1}}, 0, ""},
        {"a refund shows no total", {{2, -1}}, -500, ""},
        {"a package of price 0", {{4, 5}}, 0, ""},
        {"a package that does not exist costs nothing", {{9, 1}, {2, 1}}, 500, "5.00"},
        {"no items", {}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSessionQueue queue;
        for (const auto& [package, quantity] : c.items) {
            ASSERT_TRUE(queue.AddItem(1, package, fImages));
            // AddItem starts an item at 1, so the row's quantity is set afterwards, on the item
            // just added at the end.
            queue.SetQuantity(queue.Count() - 1, quantity);
        }
        EXPECT_EQ(queue.TotalCents(), c.total);
        EXPECT_EQ(queue.TotalText(), c.text);
    }
}

TEST_F(SessionQueueTest, AnItemTakesItsPackagesTextsAndStartsAtOne) {
    CSessionQueue queue;
    ASSERT_TRUE(queue.AddItem(2, 1, fImages));
    // An edited quantity followed by RemoveAll sets up the check that the next item starts at 1
    // and not at 7.
    queue.SetQuantity(0, 7);
    queue.RemoveAll();
    // The slot an edited item left behind does not lend its quantity to the next one.
    ASSERT_TRUE(queue.AddItem(3, 2, fImages));
    const tSessionPrintStruct& item = queue.Items().front();
    EXPECT_EQ(item.quantity, 1);
    EXPECT_EQ(item.imageNumber, 3);
    EXPECT_EQ(item.packageNumber, 2);
    EXPECT_EQ(item.upcCode, "456");
    EXPECT_EQ(item.packageName, "Deluxe");
    EXPECT_EQ(item.unitPriceText, "5.00");
    // Adding an item copies the unit price but leaves the extended price empty; that text is there
    // only when somebody stores one in the item.
    EXPECT_EQ(item.extendedPriceText, "");
}

TEST_F(SessionQueueTest, TheQueueHoldsThirtyItemsAndRefusesMore) {
    struct Case {
        const char* name;
        std::size_t before;
        bool added;
    };
    const Case cases[] = {{"empty", 0, true}, {"the 30th", 29, true}, {"the 31st", 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSessionQueue queue;
        // The image numbers run up to 30 although the list has three images: an item is accepted
        // even when its number has no image behind it.
        for (std::size_t n = 0; n < c.before; ++n)
            ASSERT_TRUE(queue.AddItem(SInt32(n + 1), 1, fImages));
        // A copy, so a refused add can be compared with the items as they were before it.
        const std::vector<tSessionPrintStruct> was = queue.Items();
        EXPECT_EQ(queue.AddItem(1, 2, fImages), c.added);
        EXPECT_EQ(queue.Count(), c.added ? c.before + 1 : c.before);
        if (!c.added) {
            for (std::size_t n = 0; n < was.size(); ++n)
                EXPECT_EQ(queue.Items()[n].imageNumber, was[n].imageNumber);
        }
    }
    CSessionQueue queue;
    // A list one over the limit is refused whole instead of being cut to fit, and the queue stays
    // as it was. Exactly the limit is accepted.
    EXPECT_FALSE(queue.SetNewPrintRecords(std::vector<tSessionPrintStruct>(kSessionQueueLimit + 1)));
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_TRUE(queue.SetNewPrintRecords(std::vector<tSessionPrintStruct>(kSessionQueueLimit)));
}

TEST_F(SessionQueueTest, RemovingRowsRemovesExactlyThoseRowsAndMovesLaterItemsUpWhole) {
    struct Case {
        const char* name;
        std::vector<std::size_t> rows;
        std::vector<SInt32> left; // image numbers
    };
    // Rows count from 0 and images from 1, so row 1 holds image 2. All rows refer to the queue
    // before the call: removing row 0 first and then row 2 of what is left would keep images 2 and
    // 3, where only 2 may stay. A repeated row counts once, and one past the end is ignored.
    const Case cases[] = {
        {"row 2 of 3", {1}, {1, 3}},
        {"rows 1 and 3", {0, 2}, {2}},
        {"chosen in any order, one twice", {2, 0, 2}, {2}},
        {"a row beyond the queue", {5}, {1, 2, 3}},
        {"all", {0, 1, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSessionQueue queue;
        for (SInt32 image = 1; image <= 3; ++image) {
            // Each text carries the item's own image number, so an item that moved up with only
            // part of its fields would show a mismatch.
            tSessionPrintStruct item;
            item.imageNumber = image;
            item.packageName = "name " + std::to_string(image);
            item.extendedPriceText = std::to_string(image) + ".00";
            ASSERT_TRUE(queue.AddItem(item));
        }
        queue.RemoveRows(c.rows);
        ASSERT_EQ(queue.Count(), c.left.size());
        for (std::size_t n = 0; n < c.left.size(); ++n) {
            const tSessionPrintStruct& item = queue.Items()[n];
            EXPECT_EQ(item.imageNumber, c.left[n]);
            EXPECT_EQ(item.packageName, "name " + std::to_string(c.left[n]));
            EXPECT_EQ(item.extendedPriceText, std::to_string(c.left[n]) + ".00");
        }
    }
}

TEST_F(SessionQueueTest, CellsShowTheImageOrOtherProductAndLookedUpOrStoredTexts) {
    CSessionQueue queue;
    ASSERT_TRUE(queue.AddItem(2, 1, fImages));
    // Two ways to have no image to show: 0 is an item made without one, and 4 lies past the end of
    // a list of three. Both read as the other product.
    ASSERT_TRUE(queue.AddItem(0, 2, fImages));
    ASSERT_TRUE(queue.AddItem(4, 2, fImages));
    // The stored texts are changed in a copy and handed back whole. They differ from the package's
    // own on purpose, so the checks below can tell which source a cell used.
    std::vector<tSessionPrintStruct> items = queue.Items();
    items[0].packageName = "From the till";
    items[0].extendedPriceText = "25.50";
    ASSERT_TRUE(queue.SetNewPrintRecords(items));
    EXPECT_EQ(queue.CellText(0, tQueueColumn::row, fImages, false), "1");
    EXPECT_EQ(queue.CellText(0, tQueueColumn::imageName, fImages, false), "B_01.JPG");
    EXPECT_EQ(queue.CellText(1, tQueueColumn::imageName, fImages, false), kOtherProductText);
    EXPECT_EQ(queue.CellText(2, tQueueColumn::imageName, fImages, false), kOtherProductText);
    EXPECT_EQ(queue.CellText(0, tQueueColumn::quantity, fImages, false), "1");
    // The last argument chooses the source: false looks the package up by number, true takes the
    // texts stored in the item. The same row gives 12.75 one way and 25.50 the other.
    EXPECT_EQ(queue.CellText(0, tQueueColumn::packageName, fImages, false), "Basic");
    EXPECT_EQ(queue.CellText(0, tQueueColumn::price, fImages, false), "12.75");
    EXPECT_EQ(queue.CellText(0, tQueueColumn::packageName, fImages, true), "From the till");
    EXPECT_EQ(queue.CellText(0, tQueueColumn::price, fImages, true), "25.50");
    // A row past the end gives an empty text, so a caller may ask for more rows than there are
    // items.
    EXPECT_EQ(queue.CellText(7, tQueueColumn::row, fImages, false), "");
}

// The list an item was made in changes under it: each item follows its own file, or stands
// without an image, told once, and never takes what stands at its old place.
TEST_F(SessionQueueTest, ItemsFollowTheirPictureThroughListChangesAndALossIsAnsweredOnce) {
    const std::string other = kOtherProductText;
    struct Case {
        const char* name;
        CNamedImages now;
        std::vector<SInt32> numbers; // of the items made for A, B and C and the one without a picture
        std::vector<std::size_t> lost;
        std::vector<std::string> shown;
    };
    // Renamed makes the stub give B_09.JPG the identity it gave B_01.JPG. Without it the new name
    // would look like another file and the item would count as lost.
    CNamedImages renamed({"A_01.JPG", "B_09.JPG", "C_01.JPG"});
    CNamedImages renamedToTheTop({"B_09.JPG", "A_01.JPG", "C_01.JPG"});
    renamed.Renamed("B_01.JPG", "B_09.JPG");
    renamedToTheTop.Renamed("B_01.JPG", "B_09.JPG");
    // In the other sitting A_01.JPG stands third, so item 1 becomes 3, while B and C are gone and
    // rows 1 and 2 are reported. The same names in folder 21 are different files, so all three are
    // lost. The fourth item had no picture and so can't lose one. An emptied list changes no
    // number and reports nothing.
    const std::vector<Case> cases = {
        {"the same list", CNamedImages({"A_01.JPG", "B_01.JPG", "C_01.JPG"}), {1, 2, 3, 0}, {},
         {"A_01.JPG", "B_01.JPG", "C_01.JPG", other}},
        {"re-sorted, one added", CNamedImages({"Z_01.JPG", "C_01.JPG", "A_01.JPG", "B_01.JPG"}), {3, 4, 2, 0}, {},
         {"A_01.JPG", "B_01.JPG", "C_01.JPG", other}},
        {"B renamed", renamed, {1, 2, 3, 0}, {}, {"A_01.JPG", "B_09.JPG", "C_01.JPG", other}},
        {"B renamed, then moved to the top", renamedToTheTop, {2, 1, 3, 0}, {},
         {"A_01.JPG", "B_09.JPG", "C_01.JPG", other}},
        {"another sitting in its place", CNamedImages({"D_01.JPG", "D_02.JPG", "A_01.JPG"}), {3, 0, 0, 0}, {1, 2},
         {"A_01.JPG", other, other, other}},
        {"the same names in another folder", CNamedImages({"A_01.JPG", "B_01.JPG", "C_01.JPG"}, 21), {0, 0, 0, 0},
         {0, 1, 2}, {other, other, other, other}},
        // Between two sittings nothing is judged; the rows show no picture while there is none.
        {"emptied", CNamedImages({}), {1, 2, 3, 0}, {}, {other, other, other, other}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSessionQueue queue;
        for (SInt32 image : {1, 2, 3, 0})
            ASSERT_TRUE(queue.AddItem(image, 1, fImages));
        // Must run before the cells are read, since it is what moves the image numbers over to the
        // new list.
        EXPECT_EQ(queue.FollowPictures(c.now), c.lost);
        for (std::size_t n = 0; n < c.numbers.size(); ++n) {
            EXPECT_EQ(queue.Items()[n].imageNumber, c.numbers[n]) << "item " << n + 1;
            EXPECT_EQ(queue.CellText(n, tQueueColumn::imageName, c.now, false), c.shown[n]) << "item " << n + 1;
        }
        EXPECT_EQ(queue.FollowPictures(c.now), std::vector<std::size_t>{}) << "a loss is answered once";
        // The picture back (the day's folder read again), the items stand on it again.
        EXPECT_EQ(queue.FollowPictures(fImages), std::vector<std::size_t>{});
        // A lost item still knows its picture. In the case of the other folder this number goes
        // from 1 to 0 and back to 1 once the first list returns.
        EXPECT_EQ(queue.Items()[0].imageNumber, 1);
        EXPECT_EQ(queue.Items()[2].imageNumber, 3);
    }
}

TEST_F(SessionQueueTest, TheLossIsToldByItemAndPictureName) {
    CSessionQueue queue;
    // The first two items share A_01.JPG, which lets the messages below name one picture for two
    // items.
    for (SInt32 image : {1, 1, 2, 3})
        ASSERT_TRUE(queue.AddItem(image, 1, fImages));
    // Rows go in counted from 0 and come out counted from 1, so row 2 is "Item 3". No image list
    // is passed, so the picture names come from the items themselves.
    EXPECT_EQ(queue.LostPicturesMessage({2}),
              "Item 3 of the session queue lost its picture: B_01.JPG is not among the images now. It stays queued "
              "as \"Other Product\" and prints no picture unless that image comes back.");
    // Number of items and number of pictures are worded separately: two items "lost their
    // pictures", but only one name is given and the end speaks of "that image".
    EXPECT_EQ(queue.LostPicturesMessage({0, 1}),
              "Items 1 and 2 of the session queue lost their pictures: A_01.JPG is not among the images now. They "
              "stay queued as \"Other Product\" and print no picture unless that image comes back.");
    EXPECT_EQ(queue.LostPicturesMessage({0, 2, 3}),
              "Items 1, 3 and 4 of the session queue lost their pictures: A_01.JPG, B_01.JPG and C_01.JPG are not "
              "among the images now. They stay queued as \"Other Product\" and print no picture unless those images "
              "come back.");
    EXPECT_EQ(queue.LostPicturesMessage({}), "");
}

// Divert answers true only when the print went to the queue; on false the caller still has the
// print to deal with. Both the switch and an open window are needed, and the calls below try each
// one missing.
TEST(SessionPrinting, DivertsOnlyWhileOnWithAnOpenQueueWindow) {
    class CQueueWindow final : public MSessionQueueWindow {
    public:
        bool AddItem(SInt32 image, SInt16 package) override { return queue.AddItem(image, package, images); }
        CNamedImages images{{"A_01.JPG", "B_01.JPG"}};
        CSessionQueue queue;
    } window;
    CSessionPrinting printing;
    EXPECT_FALSE(printing.Divert(1, 1));
    printing.SetOn(true);
    EXPECT_FALSE(printing.Divert(1, 1));
    // Only a pointer to a local object is handed over, so the window must outlive its use here; it
    // is declared before printing and is therefore destroyed after it.
    printing.SetOpenWindow(&window);
    EXPECT_TRUE(printing.Divert(2, 1));
    printing.SetOn(false);
    EXPECT_FALSE(printing.Divert(3, 1));
    // Of the four calls just the one for image 2 may have reached the window. A count of 1 shows
    // that the refused ones left nothing behind.
    ASSERT_EQ(window.queue.Count(), 1u);
    EXPECT_EQ(window.queue.Items().front().imageNumber, 2);
}

} // namespace
