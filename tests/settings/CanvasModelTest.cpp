/*
 * Checks the canvas tables, their two ways of naming a canvas, and the stored form of a canvas
 * record. A slot is a fixed place from 1 to 40, while a canvas number counts the used slots alone,
 * so the two part as soon as a slot is empty. The tables and the current printer type are shared
 * state, so tests that write to a table save what was there and put it back. The record tests
 * cover default values, field offsets and byte swapping.
 */
#include "settings/CanvasModel.h"

#include "settings/PrinterTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Type 2's table with the given slots in use and every other slot empty.
class CanvasTable : public testing::Test {
protected:
    static constexpr SInt16 kType = 2;

    // The copy is taken before the slots are emptied, since TearDown restores the table from it.
    void SetUp() override {
        fSaved = table();
        for (int i = 0; i < kCanvasSlotCount; ++i)
            fTable()[i] = tNewCanvasSizesVersion14{};
        setMyPrinterType(kType);
    }
    void TearDown() override {
        std::copy(fSaved.begin(), fSaved.end(), fTable());
        // The current canvas is a pointer into this table, so it is dropped rather than left on a
        // slot whose content has just changed.
        SetCurrentCanvas(nullptr);
    }

    static tNewCanvasSizesVersion14* fTable() { return canvasTableOf(kType); }
    // Returns a copy by value, whereas fTable() gives the live table.
    static std::array<tNewCanvasSizesVersion14, kCanvasSlotCount> table() {
        std::array<tNewCanvasSizesVersion14, kCanvasSlotCount> copy;
        std::copy_n(fTable(), kCanvasSlotCount, copy.begin());
        return copy;
    }
    // Writes the slot's own number into its resolution, so that a canvas copied out of the table
    // tells which slot it came from.
    static void use(const std::vector<int>& slots) {
        for (int slot : slots) {
            fTable()[slot - 1].inUse = 1;
            fTable()[slot - 1].resolution = SInt16(slot);
        }
    }

private:
    std::array<tNewCanvasSizesVersion14, kCanvasSlotCount> fSaved;
};

struct NumberCase {
    const char* name;
    std::vector<int> used;
    SInt16 canvasNumber;
    SInt16 slot; // 0: no slot
};

// Found by the test framework through argument lookup; it names the case in messages instead of
// dumping the bytes of the struct.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class CanvasNumberToSlot : public CanvasTable, public testing::WithParamInterface<NumberCase> {};

// Runs three lookups over the same case, so that slot, copy and current canvas cannot disagree
// about which canvas a number means.
TEST_P(CanvasNumberToSlot, FindsTheNthUsedSlotOrNone) {
    use(GetParam().used);
    EXPECT_EQ(slotOfCanvasNumber(kType, GetParam().canvasNumber), GetParam().slot);

    tNewCanvasSizesVersion14 copy;
    // No slot carries -7, so finding it afterwards shows that a refused lookup wrote nothing to
    // the copy.
    copy.resolution = -7;
    EXPECT_EQ(GetCanvas(kType, GetParam().canvasNumber, &copy), GetParam().slot != 0);
    EXPECT_EQ(copy.resolution, GetParam().slot != 0 ? GetParam().slot : -7);

    // Cleared first, so a null pointer afterwards means that the failed lookup set no canvas.
    SetCurrentCanvas(nullptr);
    EXPECT_EQ(GetCurrentCanvas(kType, GetParam().canvasNumber), GetParam().slot != 0);
    EXPECT_EQ(getCurrentCanvas(), GetParam().slot != 0 ? &fTable()[GetParam().slot - 1] : nullptr);
}

// With slots 1 and 3 in use, number 1 is slot 1, number 2 is slot 3, and number 3 is past the two
// in use and gives 0. Zero and negative numbers give no slot either, whether or not slot 1 is
// used.
INSTANTIATE_TEST_SUITE_P(Numbers, CanvasNumberToSlot,
                         testing::Values(NumberCase{"first", {1, 3}, 1, 1},
                                         NumberCase{"skips_the_empty_slot", {1, 3}, 2, 3},
                                         NumberCase{"above_the_used_count", {1, 3}, 3, 0},
                                         NumberCase{"zero_with_slot_1_empty", {2, 3}, 0, 0},
                                         NumberCase{"zero_with_slot_1_used", {1, 3}, 0, 0},
                                         NumberCase{"negative", {1, 3}, -1, 0}, NumberCase{"last_slot", {40}, 1, 40},
                                         NumberCase{"empty_table", {}, 1, 0}, NumberCase{"far_above", {1}, 32767, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlotCase {
    const char* name;
    SInt16 slot;
    SInt16 canvasNumber;
};

void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }

class SlotToCanvasNumber : public CanvasTable, public testing::WithParamInterface<SlotCase> {};

TEST_P(SlotToCanvasNumber, CountsOnlyUsedSlots) {
    // The reverse count: slots 1, 3 and 40 are numbers 1, 2 and 3. An empty slot has no number and
    // gives 0, as do places outside the table.
    use({1, 3, 40});
    EXPECT_EQ(canvasNumberOfSlot(kType, GetParam().slot), GetParam().canvasNumber);
}

INSTANTIATE_TEST_SUITE_P(Slots, SlotToCanvasNumber,
                         testing::Values(SlotCase{"first", 1, 1}, SlotCase{"empty_slot", 2, 0},
                                         SlotCase{"after_the_empty_slot", 3, 2}, SlotCase{"last", 40, 3},
                                         SlotCase{"slot_0", 0, 0}, SlotCase{"slot_41", 41, 0},
                                         SlotCase{"negative", -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasTable, SlotNumberTwoIsTheEmptySlotWhileCanvasNumberTwoIsSlotThree) {
    use({1, 3});
    tNewCanvasSizesVersion14 bySlot, byNumber;
    // Reading by slot succeeds even for an empty slot, so the caller has to look at inUse itself;
    // reading by number skips to slot 3.
    ASSERT_TRUE(getMyCanvas(kType, 2, &bySlot));
    ASSERT_TRUE(GetCanvas(kType, 2, &byNumber));
    EXPECT_EQ(bySlot.inUse, 0);
    EXPECT_EQ(byNumber.resolution, 3);
    EXPECT_EQ(countUsedCanvases(kType), 2);
}

TEST_F(CanvasTable, SlotCopyRefusesSlotsOutsideTheTable) {
    use({1});
    // One copy serves all the refused calls, so its -7 at the end covers every one of them.
    tNewCanvasSizesVersion14 copy;
    copy.resolution = -7;
    for (SInt16 slot : {SInt16(0), SInt16(41), SInt16(-1)}) {
        EXPECT_FALSE(getMyCanvas(kType, slot, &copy)) << slot;
        EXPECT_FALSE(GetCanvasDravo(kType, slot, &copy)) << slot;
    }
    EXPECT_EQ(copy.resolution, -7);
    EXPECT_FALSE(getMyCanvas(kNoPrinterType, 1, &copy));
    EXPECT_FALSE(getMyCanvas(kType, 1, nullptr));
}

TEST_F(CanvasTable, SeparatorCountsAsACanvasNumber) {
    use({1, 2});
    // A canvas named "-" still takes up number 1, which leaves number 2 for slot 2.
    fTable()[0].name = Str31("-");
    EXPECT_EQ(slotOfCanvasNumber(kType, 2), 2);
}

TEST(CanvasTables, TypeZeroSharesTheTableOfTypeOneAndSetsTheCurrentType) {
    // Starts from another type, so that the change to 1 is seen to come from the lookup.
    setMyPrinterType(5);
    EXPECT_EQ(getThePrinterCanvas(0), getThePrinterCanvas(1));
    EXPECT_EQ(getMyPrinterType(), 1);
}

// Unlike the lookup above, this one keeps type 5 current. For type 0 the number is not used: 0, 7
// and -3 all give slot 1 of type 1.
TEST(CanvasTables, GetCanvasOfTypeZeroCopiesSlotOneOfTypeOneAndLeavesTheType) {
    tNewCanvasSizesVersion14* table = canvasTableOf(1);
    const tNewCanvasSizesVersion14 saved = table[0];
    table[0].resolution = 1234;
    setMyPrinterType(5);
    for (SInt16 n : {SInt16(0), SInt16(7), SInt16(-3)}) {
        tNewCanvasSizesVersion14 copy;
        ASSERT_TRUE(GetCanvas(0, n, &copy)) << n;
        EXPECT_EQ(copy.resolution, 1234);
    }
    EXPECT_EQ(getMyPrinterType(), 5);
    table[0] = saved;
}

TEST(CanvasTables, TypesWithoutTableGiveNone) {
    for (SInt16 type : {SInt16(14), SInt16(45), SInt16(-1), SInt16(100)}) {
        EXPECT_EQ(getThePrinterCanvas(type), nullptr) << type;
        EXPECT_EQ(countUsedCanvases(type), 0) << type;
        EXPECT_FALSE(GetCurrentCanvas(type, 1)) << type;
    }
}

TEST(ChooserCanvas, WithoutCanvasLeavesAnAllZeroCopy) {
    tNewCanvasSizesVersion14 canvas;
    canvas.resolution = 300;
    canvas.name = Str31("x");
    setChooserCanvas(&canvas);
    EXPECT_EQ(*getChooserCanvas(), canvas);
    setChooserCanvas(nullptr);
    // Comparing the record's 178 bytes covers the spare fields too, not just the named ones.
    EXPECT_EQ(recordBytes(*getChooserCanvas(), ByteOrder::big), std::vector<unsigned char>(178, 0));
}

TEST(CanvasRecord, InitializeGivesTheGenericValuesAndKeepsTheName) {
    tNewCanvasSizesVersion14 canvas;
    canvas.name = Str31("kept");
    canvas.inUse = 1;
    // Set to something other than the default, so its being empty later shows that it was reset.
    // The spare word on the next line is set to show the opposite, as it must come through
    // unchanged.
    canvas.templateFileName = Str63("t");
    canvas.spareWord74 = 9;
    InitializeCanvasStructVersion14(&canvas);
    EXPECT_EQ(canvas.name.text(), "kept");
    EXPECT_EQ(canvas.inUse, 0);
    EXPECT_EQ(canvas.layoutCode, 1);
    EXPECT_EQ(canvas.color, 1);
    EXPECT_EQ(canvas.spareWord70, 2);
    EXPECT_EQ(canvas.imageSource, 1);
    EXPECT_EQ(canvas.minimumMarkedImages, 1);
    EXPECT_EQ(canvas.spareWords82[2], 1);
    EXPECT_EQ(canvas.resolution, 300);
    EXPECT_TRUE(canvas.templateFileName.empty());
    EXPECT_EQ(canvas.spareWord74, 9);
    // A null canvas must simply be ignored.
    InitializeCanvasStructVersion14(nullptr);
}

// The multi-byte numbers have unlike halves, such as 0x0102, so that a swapped or misplaced byte
// shows up in the offset and swap tests.
tNewCanvasSizesVersion14 distinctCanvas() {
    tNewCanvasSizesVersion14 c;
    c.inUse = 1;
    c.name = Str31("Name");
    c.layoutCode = 0x0102;
    c.mirror = 1;
    c.color = 0;
    c.spareString = Str31("sp");
    c.spareWord70 = 0x0304;
    c.imageSource = 2;
    c.minimumMarkedImages = 3;
    c.pageIndex = 4;
    c.spareWords82[2] = 0x0506;
    c.spareReals88[1] = 1.5f;
    c.resolution = 0x0708;
    c.templateVolume = -2;
    c.templateFolderID = 0x0A0B0C0D;
    c.templateFileName = Str63("Template");
    c.wrapAround = 1;
    return c;
}

TEST(CanvasRecord, RawLayoutPutsEachFieldAtItsOffset) {
    const std::vector<unsigned char> b = recordBytes(distinctCanvas(), ByteOrder::big);
    ASSERT_EQ(b.size(), 178u);
    EXPECT_EQ(b[0], 1);
    // A string is stored as its length followed by its characters, so 4 comes before the N of
    // "Name".
    EXPECT_EQ(b[2], 4);
    EXPECT_EQ(b[3], 'N');
    // Layout code 0x0102 fills two bytes with the high one first; mirror and colour then take one
    // byte each.
    EXPECT_EQ((std::vector<unsigned char>{b[34], b[35], b[36], b[37]}), (std::vector<unsigned char>{1, 2, 1, 0}));
    EXPECT_EQ(b[38], 2);
    EXPECT_EQ(b[70], 3);
    EXPECT_EQ(b[73], 2);
    EXPECT_EQ(b[77], 3);
    EXPECT_EQ(b[79], 4);
    // The third spare word: 82 plus two words of two bytes is 86. In the same way the second spare
    // real is at 88 + 4 = 92.
    EXPECT_EQ(b[86], 5);
    EXPECT_EQ(b[92], 0x3F); // 1.5f big-endian
    EXPECT_EQ(b[98], 7);
    // The volume is -2, or 0xFFFE, so its high byte is 0xFF.
    EXPECT_EQ(b[106], 0xFF);
    // The folder id stays in the order of the host that wrote it.
    EXPECT_EQ((std::vector<unsigned char>{b[108], b[109], b[110], b[111]}),
              (std::vector<unsigned char>{0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(b[112], 8);
    EXPECT_EQ(b[113], 'T');
    // The template name takes 64 bytes from 112, its length byte included, which puts this flag at
    // 176.
    EXPECT_EQ(b[176], 1);
}

TEST(CanvasRecord, SwapConvertsTheNumbersButNotTheFolderID) {
    tNewCanvasSizesVersion14 c = distinctCanvas();
    swapCanvasPrefs(&c);
    EXPECT_EQ(c.layoutCode, 0x0201);
    EXPECT_EQ(c.resolution, 0x0807);
    EXPECT_EQ(c.templateFolderID, 0x0A0B0C0D);
    EXPECT_EQ(c.name.text(), "Name");
    // Swapping twice must give back the starting record, which also shows that no field is swapped
    // in one call and missed in the other.
    swapCanvasPrefs(&c);
    EXPECT_EQ(c, distinctCanvas());
    swapCanvasPrefs(nullptr);
}

} // namespace
