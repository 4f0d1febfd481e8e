/*
 * Covers the Sony printers' colour adjustment record: its byte stream, its factory values and its
 * lookup by printer type. The stream tests write a pattern record through a little-endian filter
 * into a memory buffer, check chosen bytes, and read the data back whole or cut short. The factory
 * tests put the same pattern into the live record before resetting it, so they see both what the
 * setter writes and what it leaves alone. The last tests cover types that share a record or have
 * none, and the lower limit on the print quantity.
 */
#include "preferences/printers/ColorAdjustSettings.h"

#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"
#include "platform/toolbox/Failure.h"
#include "preferences/printers/PrinterFamilyRecordsSnapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Gives the fields values that are easy to recognise: slot 0 holds -32, -100 and 70000, slot 9
// holds -23, -109 and 70009. The negative numbers would reveal a lost sign, and those above 65535
// a cut to 16 bits.
myUpdColorAdjustInfo2 patternRecord() {
    myUpdColorAdjustInfo2 record;
    record.unused = 0x1234;
    record.useFlag = 1;
    for (int slot = 0; slot < 10; ++slot)
        record.colorAdjust.values[slot] = {-32 + slot, -100 - slot, 70000 + slot};
    record.colorAdjust.laminationType = 3;
    std::memset(record.reserved, 0x5A, sizeof record.reserved);
    return record;
}

Bytes streamed(const myUpdColorAdjustInfo2& record) {
    CBufferStream_AC buffer;
    CLittleEndianFilter_AC stream(buffer);
    TUpdColorAdjustObject().WriteTo(&stream, &record);
    const auto bytes = buffer.Bytes();
    return {bytes.begin(), bytes.end()};
}

TEST(ColorAdjustStream, WritesWordsSlotsAndLaminationLittleEndian) {
    const Bytes bytes = streamed(patternRecord());
    ASSERT_EQ(bytes.size(), kUpdColorAdjustStreamLength);
    EXPECT_EQ(bytes[0], 0x34);
    EXPECT_EQ(bytes[1], 0x12);
    EXPECT_EQ(bytes[2], 1);
    // Slot 0: value -32, lowest -100, highest 70000 (0x11170).
    EXPECT_EQ((Bytes{bytes.begin() + 4, bytes.begin() + 16}),
              (Bytes{0xE0, 0xFF, 0xFF, 0xFF, 0x9C, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}));
    // The two leading words take 4 bytes and ten slots of three 4-byte numbers take 120, so the
    // lamination word starts at offset 124.
    EXPECT_EQ(bytes[124], 3);
    EXPECT_EQ(bytes[125], 0);
}

// The reserved bytes are 0xC3 in the target and 0x5A in the source, so a reader that copied or
// cleared them would be noticed. The byte order given to recordBytes just has to be the same on
// both sides.
TEST(ColorAdjustStream, ReadingLeavesTheReservedBytesOfTheTarget) {
    const myUpdColorAdjustInfo2 source = patternRecord();
    const Bytes bytes = streamed(source);
    myUpdColorAdjustInfo2 target;
    std::memset(target.reserved, 0xC3, sizeof target.reserved);
    CBufferStream_AC buffer(bytes.data(), bytes.size());
    CLittleEndianFilter_AC stream(buffer);
    TUpdColorAdjustObject().ReadFrom(&stream, &target);
    EXPECT_EQ(recordBytes(target.colorAdjust, ByteOrder::big), recordBytes(source.colorAdjust, ByteOrder::big));
    EXPECT_EQ(target.unused, 0x1234);
    for (unsigned char b : target.reserved)
        ASSERT_EQ(b, 0xC3);
}

TEST(ColorAdjustStream, DataEndingEarlyFailsAndKeepsWhatWasRead) {
    const Bytes bytes = streamed(patternRecord());
    myUpdColorAdjustInfo2 target;
    // After 4 bytes of words and 12 of slot 0, 2 of the 4 bytes of slot 1's value remain. The
    // reader throws there, keeps what it has already stored and does not store the half number, so
    // slot 1 stays 0.
    CBufferStream_AC buffer(bytes.data(), 18); // the two words, one value record and half a number
    CLittleEndianFilter_AC stream(buffer);
    EXPECT_THROW(TUpdColorAdjustObject().ReadFrom(&stream, &target), TFailure);
    EXPECT_EQ(target.useFlag, 1);
    EXPECT_EQ(target.colorAdjust.values[0].value, -32);
    EXPECT_EQ(target.colorAdjust.values[1].value, 0);
}

// One printer type and the ranges its factory reset must give. keepsUseFlag tells whether the use
// flag, set to 1 beforehand, survives the reset or is written as 0.
struct SonyFactoryCase {
    const char* name;
    short printerType;
    myValueRec colours, sharpness, gamma, lamination, quantity;
    bool keepsUseFlag;
};

// GoogleTest finds this overload through the namespace of the type and prints the name instead of
// the struct's raw bytes.
void PrintTo(const SonyFactoryCase& c, std::ostream* os) { *os << c.name; }

class SonyFactory : public testing::TestWithParam<SonyFactoryCase> {
protected:
    // Lives exactly as long as one test, the stretch in which the shared records are changed.
    CPrinterFamilyRecordsSnapshot fSnapshot;
};

bool same(const myValueRec& a, const myValueRec& b) {
    return a.value == b.value && a.minimum == b.minimum && a.maximum == b.maximum;
}

TEST_P(SonyFactory, WritesTheModelsRangesAndKeepsTheRest) {
    const SonyFactoryCase& c = GetParam();
    myUpdColorAdjustInfo2* record = getSonyColorAdjustSettings(c.printerType);
    ASSERT_NE(record, nullptr);
    *record = patternRecord();
    ASSERT_TRUE(setSonyPrinterPrefToFactoryDefaults(c.printerType));
    const myUpdColorAdjustInfo& block = record->colorAdjust;
    for (int slot = kUpdRedSlot; slot <= kUpdLightSlot; ++slot)
        EXPECT_TRUE(same(block.values[slot], c.colours)) << "slot " << slot;
    EXPECT_TRUE(same(block.values[kUpdSharpnessSlot], c.sharpness));
    EXPECT_TRUE(same(block.values[kUpdGammaSlot], c.gamma));
    EXPECT_TRUE(same(block.values[kUpdLaminationSlot], c.lamination));
    EXPECT_TRUE(same(block.values[kUpdExtraValueSlot], cgRangeNotUsed));
    EXPECT_TRUE(same(block.values[kUpdQuantitySlot], c.quantity));
    EXPECT_EQ(block.laminationType, 1);
    EXPECT_EQ(record->useFlag, c.keepsUseFlag ? 1 : 0);
    EXPECT_EQ(record->unused, 0x1234);
    EXPECT_EQ(record->reserved[49], 0x5A);
}

INSTANTIATE_TEST_SUITE_P(
    Sony, SonyFactory,
    testing::Values(SonyFactoryCase{"S5500", 2, cgRangeMinus7toPlus7, cgRange0toPlus7, cgRangeNotUsed, cgRangeNotUsed,
                                    cgRange1toPlus9, true},
                    SonyFactoryCase{"S8800", 1, cgRangeMinus32toPlus32, cgRange0toPlus3, cgRangeMinus32toPlus32,
                                    cgRange0toPlus4, cgRange1toPlus100, true},
                    SonyFactoryCase{"D50", 18, cgRangeMinus32toPlus32, cgRange0toPlus14, cgRangeNotUsed,
                                    cgRange0toPlus4, cgRange1toPlus9, false},
                    SonyFactoryCase{"UPDR150AsUPDR100", 9, cgRangeMinus32toPlus32, cgRange0toPlus14, cgRangeNotUsed,
                                    cgRange0toPlus4, cgRange1toPlus9, false},
                    // Models without built-in values of their own take their nearest model's.
                    SonyFactoryCase{"UPGR700AsUPDR100", 41, cgRangeMinus32toPlus32, cgRange0toPlus14, cgRangeNotUsed,
                                    cgRange0toPlus4, cgRange1toPlus9, false},
                    SonyFactoryCase{"S1500As5500", 3, cgRangeMinus7toPlus7, cgRange0toPlus7, cgRangeNotUsed,
                                    cgRangeNotUsed, cgRange1toPlus9, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Types 10 and 1 share a record. Type 9 shows that the two lookups differ:
// getMyUpdColorAdjustInfoPtr has nothing for it, while getSonyColorAdjustSettings returns a
// record. For type 34 the first lookup gives null and the factory reset reports false.
TEST(SonyRecords, LookupByPrinterType) {
    EXPECT_EQ(getMyUpdColorAdjustInfoPtr(10), getMyUpdColorAdjustInfoPtr(1));
    EXPECT_EQ(getMyUpdColorAdjustInfoPtr(9), nullptr);
    EXPECT_EQ(getMyUpdColorAdjustInfoPtr(34), nullptr);
    EXPECT_EQ(getSonyColorAdjustSettings(9), &gCurUpdR150ColorAdjSettings);
    EXPECT_NE(getSonyColorAdjustSettings(37), getSonyColorAdjustSettings(39));
    EXPECT_FALSE(setSonyPrinterPrefToFactoryDefaults(34));
    EXPECT_FALSE(initializeUpd8800SettingToFactory(nullptr));
}

// The 0 of a new block and a stored -2 both count as one print, while 12 passes unchanged.
TEST(ColorAdjustQuantity, IsNeverBelowOne) {
    myUpdColorAdjustInfo block;
    EXPECT_EQ(printQuantityOf(block), 1);
    block.values[kUpdQuantitySlot].value = -2;
    EXPECT_EQ(printQuantityOf(block), 1);
    block.values[kUpdQuantitySlot].value = 12;
    EXPECT_EQ(printQuantityOf(block), 12);
}

} // namespace
