/*
 * Drives the print queue through its public calls and compares what reached the recorded printer,
 * what stayed queued and what the rows say. Most tests add entries, change the sitting, marks or
 * canvas afterwards, and then run the queue, since an entry must keep what was chosen when it was
 * added. Running goes by StartQueue and one DoIdleQueue per entry, or by SendAllJobsToSpooler in a
 * single call. Rows and image positions both count from 1.
 */
#include "printing/queue/PrintQueueFixture.h"

#include <gtest/gtest.h>

namespace {

TEST_F(PrintQueueTest, EntriesPrintTheirOwnImagesAfterTheSittingChanges) {
    ASSERT_TRUE(fQueue.AddItem(positionOf("IMG_0004.png")));
    ASSERT_TRUE(fQueue.AddItem(positionOf("IMG_0002.png")));
    // Images leave the list in front of the queued ones: their positions move.
    ASSERT_TRUE(fHandler->RemoveImageFromList(short(1)));
    // The position is looked up anew: with IMG_0001 gone, IMG_0003 has moved from 3 to 2.
    // Afterwards IMG_0002 is at 1 and IMG_0004 at 2, so the positions 4 and 2 used for queuing
    // would now give the wrong images or none.
    ASSERT_TRUE(fHandler->RemoveImageFromList(short(positionOf("IMG_0003.png"))));

    fQueue.StartQueue();
    fQueue.DoIdleQueue();
    fQueue.DoIdleQueue();
    fQueue.DoIdleQueue(); // nothing left: the queue stops
    ASSERT_EQ(fPrinted.size(), 2u);
    EXPECT_EQ(fPrinted[0].imageName, "IMG_0004.png");
    EXPECT_EQ(fPrinted[1].imageName, "IMG_0002.png");
    EXPECT_FALSE(fPrinted[0].spooled);
    EXPECT_EQ(fQueue.CountEntries(), 0);
    EXPECT_FALSE(fQueue.IsRunning());
    // An empty stopped queue offers Start; one that stopped on a failure with its entry kept
    // offers Resume.
    EXPECT_EQ(fQueue.StartButtonTitle().text(), "Start");
}

TEST_F(PrintQueueTest, MarkedEntryPrintsItsMarksAndTheOperatorsMarksComeBack) {
    useCanvas("wallets", 2, 2);
    markOnly({2, 4});
    // Image 1 is not marked: with fill mode 2 the entry takes the marked images 2 and 4, not the
    // position given.
    ASSERT_TRUE(fQueue.AddItem(1));
    markOnly({1, 5});
    fHandler->MoveToBottom(2); // IMG_0002 is now last

    fQueue.StartQueue();
    fQueue.DoIdleQueue();
    ASSERT_EQ(fPrinted.size(), 1u);
    // The order is that of the list at print time. After the move it runs 1, 3, 4, 5, 2, so
    // IMG_0004 comes before IMG_0002 although it was behind it when queued.
    EXPECT_EQ(fPrinted[0].markedDuringPrint, (std::vector<std::string>{"IMG_0004.png", "IMG_0002.png"}));
    EXPECT_EQ(markedNames(), (std::vector<std::string>{"IMG_0001.png", "IMG_0005.png"}));
}

TEST_F(PrintQueueTest, AMarkedEntryCountsItsImagesInTheQueuesWords) {
    const struct {
        std::initializer_list<short> marked;
        const char* shown;
    } cases[] = {{{3}, "1 Marked Image"}, {{2, 4}, "2 Marked Images"}, {{1, 2, 5}, "3 Marked Images"}};
    short row = 0;
    for (const auto& c : cases) {
        // Each row gets its own canvas name, "wallets 0" to "wallets 2", so the entries differ
        // although each is added with position 1.
        useCanvas(("wallets " + std::to_string(row)).c_str(), 2, 1);
        markOnly(c.marked);
        ASSERT_TRUE(fQueue.AddItem(1)) << c.shown;
        // Column 3 describes the images. The row is raised first, so the first case reads row 1.
        EXPECT_EQ(fQueue.GetText(++row, 3).text(), c.shown);
    }
}

TEST_F(PrintQueueTest, MarksComeBackAlsoWhenThePrintFails) {
    useCanvas("wallets", 2, 1);
    markOnly({3});
    ASSERT_TRUE(fQueue.AddItem(1));
    markOnly({1});
    // Set only after queuing: the failure comes from the printer's answer, after the entry's own
    // mark on IMG_0003 has replaced the operator's.
    fPrintResult = -1;
    fQueue.StartQueue();
    fQueue.DoIdleQueue();
    EXPECT_EQ(markedNames(), (std::vector<std::string>{"IMG_0001.png"}));
    // No answer to the failure alert: the queue stops and keeps the entry.
    EXPECT_FALSE(fQueue.IsRunning());
    EXPECT_EQ(fQueue.CountEntries(), 1);
    EXPECT_EQ(fQueue.StartButtonTitle().text(), "Resume");
}

TEST_F(PrintQueueTest, AnEntryWhoseImageLeftTheSittingFailsWithoutPrinting) {
    ASSERT_TRUE(fQueue.AddItem(positionOf("IMG_0003.png")));
    ASSERT_TRUE(fHandler->RemoveImageFromList(short(positionOf("IMG_0003.png"))));
    // The entry can no longer find its image, so the printer is not called at all; the entry stays
    // and one message is shown.
    fQueue.SendAllJobsToSpooler();
    EXPECT_TRUE(fPrinted.empty());
    EXPECT_EQ(fQueue.CountEntries(), 1);
    EXPECT_EQ(fMessages.texts().size(), 1u);
}

TEST_F(PrintQueueTest, SendingAllStopsAtTheFirstFailureAndKeepsTheRest) {
    for (short p = 1; p <= 3; ++p)
        ASSERT_TRUE(fQueue.AddItem(p));
    int calls = 0;
    // Replaces the fixture's recording printer for this test, so fPrinted stays empty and the
    // calls are counted here.
    fQueue.SetPrinter([&](const tPrintQueueStruct&, short, bool spooled) {
        EXPECT_TRUE(spooled);
        // The first job succeeds and leaves the queue, the second fails and stays, and the third
        // is not tried: two calls, two entries left, with IMG_0002 in row 1.
        return short(++calls == 2 ? -1 : 0);
    });
    fQueue.SendAllJobsToSpooler();
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(fQueue.CountEntries(), 2);
    EXPECT_EQ(fQueue.Entry(1).image.name.text(), "IMG_0002.png");
}

TEST_F(PrintQueueTest, RefusedAdditions) {
    struct Case {
        const char* name;
        SInt16 printerType;
        SInt16 fillMode;
        SInt16 minimumMarked;
    };
    const Case cases[] = {
        {"removable disk", 4, 1, 1},
        {"system printing", 8, 1, 1},
        {"fewer marked images than the canvas asks", kQueuedPrinterType, 2, 3},
    };
    // Two marks against a minimum of three make the last case fail; the first two cases use fill
    // mode 1, so the printer type alone decides them.
    markOnly({1, 2});
    for (const Case& c : cases) {
        setMyPrinterType(c.printerType);
        useCanvas("4x6", c.fillMode, c.minimumMarked);
        THeadlessAlerts::shared().clearShown();
        EXPECT_FALSE(fQueue.AddItem(1)) << c.name;
        EXPECT_EQ(THeadlessAlerts::shared().shownCount() + fMessages.texts().size() > 0, true) << c.name;
    }
    EXPECT_EQ(fQueue.CountEntries(), 0);
}

TEST_F(PrintQueueTest, TheTwentyFirstEntryWaitsForAFreeRow) {
    for (int i = 0; i < kMaxPrintQueueEntries; ++i) {
        // A new canvas name for each entry keeps the same image from counting as a repeat, which
        // would be refused before the queue is full.
        useCanvas(("size " + std::to_string(i)).c_str(), 1, 1);
        ASSERT_TRUE(fQueue.AddItem(1)) << i;
    }
    // Image 2 is not queued yet on any canvas, so only the lack of a free row can refuse it; the
    // same call succeeds once row 5 is removed.
    EXPECT_FALSE(fQueue.AddItem(2));
    ASSERT_TRUE(fQueue.RemoveItemFromQueue(5));
    EXPECT_TRUE(fQueue.AddItem(2));
    EXPECT_EQ(fQueue.CountEntries(), kMaxPrintQueueEntries);
}

TEST_F(PrintQueueTest, TheSameImageOnTheSameCanvasNeedsTheOperatorsConsent) {
    ASSERT_TRUE(fQueue.AddItem(2));
    EXPECT_FALSE(fQueue.AddItem(2)); // unanswered: not queued twice
    // The image is the same, but another canvas name makes it a different entry that needs no
    // consent.
    useCanvas("5x7", 1, 1);
    EXPECT_TRUE(fQueue.AddItem(2));
}

TEST_F(PrintQueueTest, RowsMoveWithinTheQueueOnly) {
    for (short p = 1; p <= 3; ++p)
        ASSERT_TRUE(fQueue.AddItem(p));
    // The first row cannot go up nor the last one down, and a refused move leaves the order as it
    // was.
    EXPECT_FALSE(fQueue.MoveUp(1));
    EXPECT_FALSE(fQueue.MoveDown(3));
    EXPECT_TRUE(fQueue.MoveDown(1));
    // From 1, 2, 3 the move down of row 1 gives 2, 1, 3, and the move up of row 3 then gives 2, 3,
    // 1.
    EXPECT_TRUE(fQueue.MoveUp(3));
    EXPECT_EQ(fQueue.GetText(1, 3).text(), "IMG_0002.png");
    EXPECT_EQ(fQueue.GetText(2, 3).text(), "IMG_0003.png");
    EXPECT_EQ(fQueue.GetText(3, 3).text(), "IMG_0001.png");
    EXPECT_TRUE(fQueue.SetCopies(2, 4));
    // Zero copies are refused and the 4 set before stays, as column 4 shows below.
    EXPECT_FALSE(fQueue.SetCopies(2, 0));
    EXPECT_EQ(fQueue.GetText(2, 4).text(), "4");
    EXPECT_EQ(fQueue.GetText(2, 6).text(), "4x6");
}

// The window shows the queue as it is: every change is announced, a refused one is not.
TEST_F(PrintQueueTest, EveryChangeIsAnnounced) {
    struct tRecorder : MDependent_AC {
        void DoUpdate(long change, MDependable_AC*, void*) override { changes.push_back(change); }
        std::vector<long> changes;
    } recorder;
    fQueue.AddDependent(&recorder);
    struct tCase {
        const char* name;
        std::function<bool(TPrintQueue&)> act;
        size_t announcements;
    };
    // The cases share one queue and run in order, each starting from what the last one left: two
    // entries are added, swapped, given copies, one is printed, the other removed, and the last
    // case finds the queue empty. Reordering them breaks the later ones.
    const tCase cases[] = {
        {"added", [](TPrintQueue& q) { return q.AddItem(1) && q.AddItem(2); }, 2},
        {"moved", [](TPrintQueue& q) { return q.MoveDown(1); }, 1},
        {"a move past the end", [](TPrintQueue& q) { return !q.MoveDown(2); }, 0},
        {"copies", [](TPrintQueue& q) { return q.SetCopies(1, 3); }, 1},
        {"started and stopped",
         [](TPrintQueue& q) {
             q.StartQueue(), q.StopQueue();
             return true;
         },
         2},
        {"one printed",
         [](TPrintQueue& q) {
             // Starting and printing make three announcements together; the recorded printer
             // answers 0, so the printed entry leaves and one remains.
             q.StartQueue(), q.DoIdleQueue();
             return q.CountEntries() == 1;
         },
         3},
        {"removed", [](TPrintQueue& q) { return q.RemoveItemFromQueue(1); }, 1},
        {"a row that is not there", [](TPrintQueue& q) { return !q.RemoveItemFromQueue(1); }, 0},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the count covers that case's calls alone.
        recorder.changes.clear();
        EXPECT_TRUE(c.act(fQueue));
        // Round brackets build a vector of that many equal values; with 0 it is empty, which is
        // how a refused change is checked to be silent.
        EXPECT_EQ(recorder.changes, std::vector<long>(c.announcements, kPrintQueueChanged));
    }
}

} // namespace
