/*
 * Checks the Mitsubishi printers' settings record: factory values by model index, repair of
 * choices that are too low, lookup by index or printer type, and the byte stream. The stream
 * shortens the long fields and puts the gamma word behind the mode words, so one test checks words
 * at fixed offsets and then loads the bytes again. The last test cuts the stream short and reads
 * it into a model's live record, to see which fields keep their earlier values.
 */
#include "preferences/printers/MitsubishiSettings.h"

#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"
#include "preferences/printers/PrinterFamilyRecordsSnapshot.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Expected choices for one model index. Index 4, for example, differs from index 1 just in
// printMode2, 0 against 1.
struct FactoryCase {
    short index;
    SInt16 density, sharpness, printMode, laminate, gamma, printMode2;
};

void PrintTo(const FactoryCase& c, std::ostream* os) { *os << "index " << c.index; }

class MitsubishiFactory : public testing::TestWithParam<FactoryCase> {};

TEST_P(MitsubishiFactory, GivesTheIndexItsValuesAndClearsTheRest) {
    const FactoryCase& c = GetParam();
    auto record = std::make_unique<tMitsubishiSettings>();
    // These three fields are spoiled first, so the zeros checked below must come from the setter.
    record->spareLongs[3] = 9;
    record->reserved[100] = 9;
    record->colorAdjust.values[2].value = 9;
    ASSERT_TRUE(setMyMitsubishiPrinterPrefToFactoryDefaults(record.get(), c.index));
    EXPECT_EQ(record->quantity, 1);
    EXPECT_EQ(record->densityChoice, c.density);
    EXPECT_EQ(record->sharpnessChoice, c.sharpness);
    EXPECT_EQ(record->printModeChoice, c.printMode);
    EXPECT_EQ(record->laminateChoice, c.laminate);
    EXPECT_EQ(record->gammaChoice, c.gamma);
    EXPECT_EQ(record->printMode2Choice, c.printMode2);
    EXPECT_EQ(record->colorModeChoice, 0);
    EXPECT_EQ(record->spareLongs[3], 0);
    EXPECT_EQ(record->reserved[100], 0);
    EXPECT_EQ(record->colorAdjust.values[2].value, 0);
}

INSTANTIATE_TEST_SUITE_P(Mitsubishi, MitsubishiFactory,
                         testing::Values(FactoryCase{1, 2, 5, 1, 2, 0, 1}, FactoryCase{2, 1, 1, 0, 2, 2, 0},
                                         FactoryCase{3, 1, 1, 0, 2, 2, 0}, FactoryCase{4, 2, 5, 1, 2, 0, 0},
                                         FactoryCase{5, 1, 2, 1, 0, 0, 0}, FactoryCase{6, 2, 5, 1, 2, 0, 1},
                                         FactoryCase{7, 0, 1, 1, 0, 0, 0}));

// An index without a model still returns true but leaves a cleared record, so quantity is 0 and
// not the 1 that a model gets. A null record returns false.
TEST(MitsubishiSettings, IndexOutsideTheModelsLeavesTheRecordZero) {
    auto record = std::make_unique<tMitsubishiSettings>();
    record->quantity = 5;
    EXPECT_TRUE(setMyMitsubishiPrinterPrefToFactoryDefaults(record.get(), 9));
    EXPECT_EQ(record->quantity, 0);
    EXPECT_FALSE(setMyMitsubishiPrinterPrefToFactoryDefaults(nullptr, 1));
}

// Starting from zero, quantity, printMode2 and colour mode are raised to 1, but laminate goes to
// 2. A higher value, such as laminate 3, stays as it is.
TEST(MitsubishiSettings, RepairRaisesTheChoicesBelowOne) {
    auto record = std::make_unique<tMitsubishiSettings>();
    record->densityChoice = -1;
    EXPECT_TRUE(validateMyMitsubishiPrinterPrefs(record.get()));
    EXPECT_EQ(record->quantity, 1);
    EXPECT_EQ(record->laminateChoice, 2);
    EXPECT_EQ(record->printMode2Choice, 1);
    EXPECT_EQ(record->colorModeChoice, 1);
    EXPECT_EQ(record->densityChoice, -1); // no rule
    record->laminateChoice = 3;
    validateMyMitsubishiPrinterPrefs(record.get());
    EXPECT_EQ(record->laminateChoice, 3);
}

// Two numberings meet here: the record lookup takes a model index and the key lookup a printer
// type, while mitsubishiModelOfPrinterType leads from type to index, such as 36 to 2. Index 0 also
// gets a record, the one for the 9000.
TEST(MitsubishiSettings, LookupByIndexAndPrinterType) {
    EXPECT_EQ(getMyMitsubishiPrinterPrefs(0), &gMitsubishi9000Settings);
    EXPECT_EQ(getMyMitsubishiPrinterPrefs(5), &gMitsubishiSettings);
    EXPECT_EQ(mitsubishiModelOfPrinterType(44), 7);
    EXPECT_EQ(mitsubishiModelOfPrinterType(36), 2);
    EXPECT_EQ(mitsubishiPrinterPrefKey(11), "Mitsu90009500Prefs");
    EXPECT_EQ(mitsubishiPrinterPrefKey(23), "Mitsu8000Prefs");
}

Bytes streamed(const tMitsubishiSettings& record) {
    CBufferStream_AC buffer;
    CLittleEndianFilter_AC stream(buffer);
    TMitsubishiPrinterPrefObj().WriteRecord(&stream, record);
    const auto bytes = buffer.Bytes();
    return {bytes.begin(), bytes.end()};
}

// Joins two bytes, the low one first. The cast brings back the sign: 0xFE, 0xFF gives 65534 and
// then -2.
SInt16 wordAt(const Bytes& bytes, size_t offset) { return SInt16(bytes[offset] | bytes[offset + 1] << 8); }

TEST(MitsubishiStream, OrderPutsTheGammaWordAfterTheModeWordsAndCutsTheLongs) {
    auto record = std::make_unique<tMitsubishiSettings>();
    record->quantity = 3;
    // The longs go out as 16-bit words: 70000 - 65536 = 4464, while -2 fits and survives. Reading
    // back cannot recover the lost upper half.
    record->spareLongs[0] = 70000;
    record->spareLongs[1] = -2;
    record->spareWord2 = 11;
    record->laminateChoice = 12;
    record->gammaChoice = 56;
    record->printMode2Choice = 180;
    record->mirror = 1;
    record->colorModeChoice = 184;
    record->reserved[0] = 0xAB;
    const Bytes bytes = streamed(*record);
    ASSERT_EQ(bytes.size(), kMitsubishiStreamLength);
    EXPECT_EQ(wordAt(bytes, 0), 3);
    EXPECT_EQ(wordAt(bytes, 14), 4464); // 70000's low 16 bits
    EXPECT_EQ(wordAt(bytes, 16), -2);
    EXPECT_EQ(wordAt(bytes, 32), 11);
    EXPECT_EQ(wordAt(bytes, 34), 12);
    // The colour block takes 122 bytes from 36.
    EXPECT_EQ(wordAt(bytes, 158), 180);
    EXPECT_EQ(wordAt(bytes, 160), 1);
    EXPECT_EQ(wordAt(bytes, 162), 184);
    // The gamma word follows the words at 158, 160 and 162, which puts the first reserved byte at
    // 166.
    EXPECT_EQ(wordAt(bytes, 164), 56);
    EXPECT_EQ(bytes[166], 0xAB);

    auto back = std::make_unique<tMitsubishiSettings>();
    CBufferStream_AC buffer(bytes.data(), bytes.size());
    CLittleEndianFilter_AC stream(buffer);
    TMitsubishiPrinterPrefObj().ReadRecord(&stream, *back);
    EXPECT_EQ(back->spareLongs[0], 4464);
    EXPECT_EQ(back->spareLongs[1], -2);
    EXPECT_EQ(back->gammaChoice, 56);
}

TEST(MitsubishiStream, DataEndingAfterTheColourBlockKeepsTheLaterFieldsQuietly) {
    CPrinterFamilyRecordsSnapshot snapshot;
    auto source = std::make_unique<tMitsubishiSettings>();
    source->colorAdjust.values[9].value = 4;
    source->mirror = 1;
    const Bytes bytes = streamed(*source);

    // Printer type 36 belongs to model 2, so ReadDataFrom below fills this record.
    tMitsubishiSettings& target = *getMyMitsubishiPrinterPrefs(2);
    setMyMitsubishiPrinterPrefToFactoryDefaults(&target, 2);
    target.mirror = 0;
    target.reserved[7] = 0x77;
    // The 158 bytes end right after the colour block, and the read stops there without throwing.
    // The last slot arrives as 4, while mirror stays 0 although the source had 1, and gamma keeps
    // model 2's factory value of 2.
    CBufferStream_AC buffer(bytes.data(), 158);
    CLittleEndianFilter_AC stream(buffer);
    TMitsubishiPrinterPrefObj().ReadDataFrom(&stream, 36);
    EXPECT_EQ(target.colorAdjust.values[9].value, 4);
    EXPECT_EQ(target.mirror, 0);
    EXPECT_EQ(target.gammaChoice, 2);
    EXPECT_EQ(target.reserved[7], 0x77);
}

} // namespace
