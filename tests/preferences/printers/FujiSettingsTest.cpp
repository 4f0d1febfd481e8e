/*
 * Checks the factory values, the lookup and the byte stream of the Fuji printers' colour
 * adjustment records. The model setters are checked slot by slot, including slots that a model
 * leaves empty. The stream test works on the live record of printer type 13: it fills the record,
 * writes it to a memory buffer, clears it and reads it back, so these steps must stay in that
 * order.
 */
#include "preferences/printers/FujiSettings.h"

#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"
#include "preferences/printers/PrinterFamilyRecordsSnapshot.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

bool same(const myValueRec& a, const myValueRec& b) {
    return a.value == b.value && a.minimum == b.minimum && a.maximum == b.maximum;
}

TEST(FujiSettings, Pictrography3000FactoryRecord) {
    myFujiColorAdjustInfo record;
    // Set beforehand to show that the setter clears the record and does not merely fill in its own
    // values.
    record.noiseFlag = 1;
    record.reserved[5] = 9;
    ASSERT_TRUE(initializePictrography3000SettingToFactory(&record));
    EXPECT_EQ(record.version, 4098);
    EXPECT_EQ(record.useFlag, 1);
    EXPECT_EQ(record.printerType, 12);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_TRUE(same(record.values[slot], cgRange50toPlus150));
    for (int slot = 3; slot < 6; ++slot)
        EXPECT_EQ(record.values[slot].value, 256);
    EXPECT_TRUE(same(record.values[6], cgRangeMinus70toPlus70));
    EXPECT_TRUE(same(record.values[7], cgRangeMinus100toPlus50));
    EXPECT_TRUE(same(record.values[8], cgRange0toPlus4x));
    EXPECT_TRUE(same(record.values[10], cgRange1toPlus50));
    EXPECT_TRUE(same(record.values[11], myValueRec{}));
    EXPECT_EQ(record.noiseFlag, 0);
    EXPECT_EQ(record.reserved[5], 0);
    EXPECT_EQ(printQuantityOf(record), 1);
}

// Which slots are empty depends on the model: slot 11 is zero on the Pictrography 3000 but has a
// range on the NC600, whose slot 3 is zero where the 3000 has 256.
TEST(FujiSettings, ModelsDifferWhereTheirColumnsDo) {
    myFujiColorAdjustInfo nc600, pg3500, common;
    ASSERT_TRUE(initializeFujiNC600SettingToFactory(&nc600));
    ASSERT_TRUE(initializePictrography3500SettingToFactory(&pg3500));
    ASSERT_TRUE(initializePictrographySettingToFactory(&common));
    EXPECT_TRUE(same(nc600.values[11], cgRangeMinus7toPlus7));
    EXPECT_TRUE(same(nc600.values[3], myValueRec{}));
    EXPECT_EQ(nc600.printerType, 19);
    EXPECT_TRUE(same(pg3500.values[0], cgRangeMinus9toPlus9));
    EXPECT_EQ(pg3500.printerType, 20);
    // The shared Pictrography setter writes the values without the model's use flag and type.
    EXPECT_EQ(common.useFlag, 0);
    EXPECT_EQ(common.printerType, 0);
    EXPECT_EQ(common.values[0].value, 100);
    EXPECT_FALSE(initializeFujiNC600SettingToFactory(nullptr));
}

// Looking up type 0 gives the record of type 12, but a factory reset for type 0 does not fall back
// and reports false.
TEST(FujiSettings, LookupFallsBackToThePictrography3000) {
    EXPECT_EQ(getMyFujiPrinterPrefs(0), getMyFujiPrinterPrefs(12));
    EXPECT_EQ(getMyFujiPrinterPrefs(19), &gCurFujiNC600ColorAdjSettings);
    EXPECT_FALSE(setFujiPrinterPrefToFactoryDefaults(0));
}

TEST(FujiStream, RestoresAll282BytesReservedIncluded) {
    CPrinterFamilyRecordsSnapshot snapshot;
    // WriteTo and ReadFrom are given just the printer type, so the test must fill, clear and
    // compare the shared record itself through a reference; changes to a copy would not reach the
    // stream.
    myFujiColorAdjustInfo& record = *getMyFujiPrinterPrefs(13);
    initializePictrography4000SettingToFactory(&record);
    record.values[0].value = -9;
    record.imapFlag = 1;
    // Counting from 1 keeps the reserved bytes from being zero, so they cannot match the cleared
    // record by chance.
    for (size_t i = 0; i < sizeof record.reserved; ++i)
        record.reserved[i] = static_cast<unsigned char>(i + 1);
    const std::vector<unsigned char> before = recordBytes(record, ByteOrder::big);

    CBufferStream_AC buffer;
    CLittleEndianFilter_AC out(buffer);
    TFujiPrinterPrefObject().WriteTo(&out, 13);
    ASSERT_EQ(buffer.Bytes().size(), kFujiStreamLength);
    record = myFujiColorAdjustInfo{};
    buffer.SetPosition(0);
    CLittleEndianFilter_AC in(buffer);
    TFujiPrinterPrefObject().ReadFrom(&in, 13);
    EXPECT_EQ(recordBytes(record, ByteOrder::big), before);
}

} // namespace
