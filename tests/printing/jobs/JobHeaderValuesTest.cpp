/*
 * Checks the values that go into a job's header and its job information before anything is
 * written. The header tests change the printer's global tables to known contents, call
 * makeJobHeader through headerFor() and look at which media entry, colour record and page size
 * come out. The tables are shared by the whole program, so the fixture saves them before the first
 * change and restores them afterwards. makeJobInfo needs no tables and is tested from a plain list
 * of rows.
 */
#include "printing/jobs/JobHeaderValues.h"

#include "preferences/printers/SonySettings.h"
#include "settings/MediaSettingsStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The UP-DR100's canvas table, media table and colour record, put back after each test.
class JobHeaderValues : public testing::Test {
protected:
    static constexpr SInt16 kType = 21;
    void SetUp() override {
        std::copy_n(canvasTableOf(kType), kCanvasSlotCount, fCanvases);
        fMedia = *getMediaPrefsOfPrinter(kType);
        fSony = *getSonyColorAdjustSettings(kType);
        // Each media entry gets a type that shows its index: entry 3 becomes 103. There is one
        // entry more than there are canvas slots, because entry 0 serves names not found in the
        // table, hence the <= in the loop.
        for (int entry = 0; entry <= kCanvasSlotCount; ++entry)
            getMediaPrefsOfPrinter(kType)->entries[entry].mediaType = SInt16(100 + entry);
        // Index 2 is slot 3, so "8x10" leads to media type 103.
        canvasTableOf(kType)[2].name = Str31::fromUtf8("8x10");
        getSonyColorAdjustSettings(kType)->useFlag = 5;
    }
    void TearDown() override {
        std::copy_n(fCanvases, kCanvasSlotCount, canvasTableOf(kType));
        *getMediaPrefsOfPrinter(kType) = fMedia;
        *getSonyColorAdjustSettings(kType) = fSony;
    }
    // A canvas number of 0 means that none is given, and the slot is then found by name alone. The
    // page size is in units of 72 to the inch: 720 / 72 = 10 high and 576 / 72 = 8 wide.
    tJobFileHeader headerFor(const char* canvasName, SInt16 canvasNumber = 0) {
        tNewCanvasSizesVersion14 canvas;
        canvas.name = Str31::fromUtf8(canvasName);
        canvas.resolution = 300;
        tJobHeaderInputs inputs;
        inputs.canvas = &canvas;
        inputs.printerType = kType;
        inputs.canvasNumber = canvasNumber;
        inputs.pageHeight = 720;
        inputs.pageWidth = 576;
        return makeJobHeader(inputs);
    }

    tNewCanvasSizesVersion14 fCanvases[kCanvasSlotCount];
    tDefaultMediaTypePref fMedia;
    myUpdColorAdjustInfo2 fSony;
};

TEST_F(JobHeaderValues, TheCanvasSlotChoosesTheMediaEntryAndAnUnknownNameEntryZero) {
    EXPECT_EQ(headerFor("8x10").media.media.mediaType, 103);
    EXPECT_EQ(headerFor("Not in the table").media.media.mediaType, 100);
}

// A name shared by several slots: the print carries the media entry of the slot it was printed
// from (its canvas number counts the used slots), not of the first slot of the name.
TEST_F(JobHeaderValues, ASharedNameTakesTheMediaEntryOfThePrintedSlot) {
    struct tCase {
        const char* name;
        std::vector<int> usedSlots; // slots named "Wallets"; the others keep their names
        int unusedSlotOfName;       // a slot of the same name not in use; 0 for none
        SInt16 canvasNumber;
        SInt16 mediaType;
    };
    // With slots 4 and 9 in use, number 2 is slot 9 and gives 109. Without a number, the unused
    // slot 2 counts as well, being the first of the name, and gives 102.
    const tCase cases[] = {
        {"an unused earlier slot of the name", {5}, 2, 1, 105},
        {"the second used slot of the name", {4, 9}, 0, 2, 109},
        {"the first used slot of the name", {4, 9}, 0, 1, 104},
        {"no canvas number: the first slot of the name", {4, 9}, 2, 0, 102},
        {"the numbered slot renamed since: the first slot of the name", {4}, 0, 3, 104},
    };
    for (const tCase& c : cases) {
        // All slots are reset for each case, so that no name or use flag is carried over from the
        // case before.
        for (int slot = 1; slot <= kCanvasSlotCount; ++slot) {
            canvasTableOf(kType)[slot - 1].inUse = 0;
            canvasTableOf(kType)[slot - 1].name = Str31::fromUtf8("Slot " + std::to_string(slot));
        }
        for (int slot : c.usedSlots) {
            canvasTableOf(kType)[slot - 1].inUse = 1;
            canvasTableOf(kType)[slot - 1].name = Str31::fromUtf8("Wallets");
        }
        if (c.unusedSlotOfName)
            canvasTableOf(kType)[c.unusedSlotOfName - 1].name = Str31::fromUtf8("Wallets");
        // With slot 4 as number 1, number 3 becomes slot 12, whose name is "Slot 12". It does not
        // match "Wallets", so the choice falls back to slot 4 and gives 104.
        if (c.canvasNumber == 3)
            canvasTableOf(kType)[10].inUse = canvasTableOf(kType)[11].inUse = 1; // numbers 2, 3: slots 11, 12
        EXPECT_EQ(headerFor("Wallets", c.canvasNumber).media.media.mediaType, c.mediaType) << c.name;
    }
}

TEST_F(JobHeaderValues, TakesCopiesOfThePrintersSettingsAndThePageInInches) {
    const tJobFileHeader header = headerFor("8x10");
    EXPECT_EQ(header.color.sony.useFlag, 5);
    EXPECT_EQ(header.canvasName.text(), "8x10");
    EXPECT_FLOAT_EQ(header.inchHeight, 10.0f);
    EXPECT_FLOAT_EQ(header.inchWidth, 8.0f);
    EXPECT_EQ(header.resolution, 300);
    EXPECT_EQ(header.printMode, 1) << "no review window open";
    EXPECT_TRUE(header.graphicsName.empty());
}

TEST(JobInformation, NamesTheCurrentImageOrCountsTheRun) {
    struct tRow {
        short fillMode;
        short reviewMode;
        const char* name;
        SInt16 page;
        SInt16 total;
    };
    // Page 2 of 5 is passed in for each row. Fill mode 1 leaves both numbers at 0 and names the
    // image only in review modes 0 and 4; fill modes 2 and 3 report the numbers and leave the name
    // empty.
    const tRow rows[] = {{1, 0, "Current", 0, 0}, {1, 4, "Current", 0, 0}, {1, 3, "", 0, 0}, {1, 5, "", 0, 0},
                         {1, 6, "", 0, 0},        {2, 0, "", 2, 5},        {3, 3, "", 2, 5}};
    for (const tRow& row : rows) {
        const tJobInfo info = makeJobInfo(row.fillMode, row.reviewMode, 2, 5);
        EXPECT_EQ(info.jobName.text(), row.name) << row.fillMode << " " << row.reviewMode;
        EXPECT_EQ(info.pageNumber, row.page);
        EXPECT_EQ(info.totalPages, row.total);
    }
}

} // namespace
