/*
 * Tests the print-to-file sets, one record for each printer type from 25 to 28, and the lookups
 * that lead from a canvas to its entry in a set. A canvas name is first searched in the table of
 * its printer type, and the number found then selects the entry. The fixture saves the canvas
 * tables besides the settings records, since the lookup tests rename canvases in the global
 * tables.
 */
#include "preferences/printers/PrintToFileSets.h"

#include "PrintOutputRecordsSnapshot.h"
#include "settings/CanvasModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

class PrintToFileSets : public testing::Test {
protected:
    // The records snapshot does not cover the canvas tables, so they are copied here and written
    // back in the destructor.
    PrintToFileSets() {
        for (short type = kFirstPrintToFileSetPrinterType; type <= kLastPrintToFileSetPrinterType; ++type)
            std::copy_n(canvasTableOf(type), kCanvasSlotCount,
                        fTables[size_t(type - kFirstPrintToFileSetPrinterType)].begin());
    }
    ~PrintToFileSets() override {
        for (short type = kFirstPrintToFileSetPrinterType; type <= kLastPrintToFileSetPrinterType; ++type)
            std::copy_n(fTables[size_t(type - kFirstPrintToFileSetPrinterType)].begin(), kCanvasSlotCount,
                        canvasTableOf(type));
    }

    CPrintOutputRecordsSnapshot fSnapshot;
    std::array<std::array<tNewCanvasSizesVersion14, kCanvasSlotCount>, kPrintToFileSetCount> fTables;
};

TEST_F(PrintToFileSets, FactoryEntriesSendToTheSetsOwnFolder) {
    for (short type = kFirstPrintToFileSetPrinterType; type <= kLastPrintToFileSetPrinterType; ++type) {
        tPrint2FileSetPref& set = *getMyPrint2FileSetPref(type);
        // One field and one reserved byte are set beforehand, so the zeros below prove a real
        // reset.
        set.entries[3].keepAlpha = 1;
        set.reserved[0] = 1;
        ASSERT_TRUE(setMyPrint2FileSetPrefToFactoryDefaults(&set, type));
        for (const tPrint2FileItem& entry : set.entries) {
            // Type 25 sends to folder set 1 and type 28 to set 4.
            EXPECT_EQ(entry.outputFolderSet, type - 24);
            EXPECT_EQ(entry.keepAlpha, 0);
        }
        EXPECT_EQ(set.reserved[0], 0);
    }
    EXPECT_EQ(getMyPrint2FileSetPref(24), nullptr);
    EXPECT_EQ(getMyPrint2FileSetPref(29), nullptr);
}

TEST_F(PrintToFileSets, StreamObjectSelectsOnlySetsOneToFour) {
    tPrintToFileWriteClass writer;
    EXPECT_TRUE(writer.SetPrinter(3));
    EXPECT_EQ(writer.record(), getMyPrint2FileSetPref(27));
    // The first pass follows a successful selection, so it shows that a refused number also clears
    // the record and does not leave set 3 selected.
    for (short set : {0, 5, -1}) {
        EXPECT_FALSE(writer.SetPrinter(set)) << set;
        EXPECT_EQ(writer.record(), nullptr);
    }
}

TEST_F(PrintToFileSets, CanvasNamesAreFoundInTheirTypesTable) {
    canvasTableOf(26)[6].name.assign("8x10 Yearbook");
    canvasTableOf(25)[1].name.assign("8x10 Yearbook");
    // Slots are counted from one, so index 6 gives 7, and 0 means not found. The comparison heeds
    // case, and type 17, which has no set, also gives 0.
    EXPECT_EQ(findCanvasNameInPrint2FileSetList(Str255("8x10 Yearbook"), 26), 7);
    EXPECT_EQ(findCanvasNameInPrint2FileSetList(Str255("8x10 Yearbook"), 25), 2);
    EXPECT_EQ(findCanvasNameInPrint2FileSetList(Str255("8x10 yearbook"), 26), 0);
    EXPECT_EQ(findCanvasNameInPrint2FileSetList(Str255("8x10 Yearbook"), 17), 0);

    // The canvas number is used directly as the index. Entry 0 serves numbers outside the slots,
    // such as 0 and 41, while a printer type without a set gives null.
    EXPECT_EQ(print2FileItemForCanvas(26, 7), &getMyPrint2FileSetPref(26)->entries[7]);
    EXPECT_EQ(print2FileItemForCanvas(26, 0), &getMyPrint2FileSetPref(26)->entries[0]);
    EXPECT_EQ(print2FileItemForCanvas(26, 41), &getMyPrint2FileSetPref(26)->entries[0]);
    EXPECT_EQ(print2FileItemForCanvas(8, 1), nullptr);
}

// Files of the older little-endian program hold the two naming words unswapped; a big-endian
// reading sees 256 for their 1.
TEST_F(PrintToFileSets, OlderNamingWordsReadRightInBothOrders) {
    tPrint2FileSetPref set;
    // 0x0100 is 256, the swapped form of 1, and is turned back into 1. Words that already hold 1
    // or 0 stay, so the repair does no harm to a record read in the right order.
    set.entries[0].subfolderNamingA = 0x0100;
    set.entries[5].subfolderNamingB = 0x0100;
    set.entries[6].subfolderNamingA = 1;
    repairPrint2FileNamingWords(set);
    EXPECT_EQ(set.entries[0].subfolderNamingA, 1);
    EXPECT_EQ(set.entries[5].subfolderNamingB, 1);
    EXPECT_EQ(set.entries[6].subfolderNamingA, 1);
    EXPECT_EQ(set.entries[7].subfolderNamingA, 0);
}

} // namespace
