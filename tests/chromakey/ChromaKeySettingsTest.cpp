/*
 * Pins down the two byte forms of the chroma key settings, the stored block and the stream, by
 * writing a record, looking at bytes at fixed offsets and reading it back. The stored form keeps
 * an uneven byte order that existing data depends on, while the stream writes its integers
 * big-endian at full width. One sample record feeds the round trips, and the stored bytes serve to
 * compare whole records. Data one byte short must throw in both forms.
 */
#include "chromakey/ChromaKeySettings.h"

#include "platform/streams/CBufferStream_AC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tBytes = std::vector<unsigned char>;

// Does no range check: offset + count must lie within bytes, so callers first make sure of the
// size where it matters.
tBytes at(const tBytes& bytes, size_t offset, size_t count) {
    return tBytes(bytes.begin() + long(offset), bytes.begin() + long(offset + count));
}

// A record with a value in every field the keying or the stored data cares about, 32-bit
// integers outside the 16-bit range among them.
tChromaKeySettings sampleSettings() {
    // Selection masks 0 and 3 keep their factory values on purpose: the stream leaves them out,
    // and its test compares whole records. g2xe is not set either, so later checks of 999999 see
    // the factory value.
    tChromaKeySettings s;
    fixcoef& pb = s.parameters;
    pb.center_r = 1000.5f;
    pb.flag = kKeyNoSpill | kKeyAllFromMiddle | kKeyMiddleAndOuterFromMiddle;
    // 70000 and -123456 do not fit in 16 bits, so a path that narrows them changes the record.
    pb.FGdefocuslevel = 70000;
    pb.BGdefocuslevel = -123456;
    pb.maskfilename[0] = 'm';
    pb.trans.a = 0x1234;
    for (int i = 0; i < kKeyAxisCount; ++i)
        pb.l_in[i] = float(i), pb.l_mid[i] = float(i) * 2, pb.l_out[i] = float(i) * 3;
    for (int t = 0; t < kKeyTriangleCount; ++t) {
        pb.a_out[t] = float(t) + 0.25f;
        pb.b_in[t] = -float(t);
        pb.pl_mid[t] = tKeyPlane{float(t), 1, 2, 3};
    }
    pb.blugambg = 2.2f;
    pb.f1ye = 0x12345678;
    s.exclusionMask = tJunkMaskStructure{1, 2, 300, 400, kOvalMaskShape};
    s.defocusValue = 12;
    s.inwardFlag = 1;
    s.shrinkValue = 0.5f;
    s.selectionMasks[1] = tJunkMaskStructure{5, 6, 7, 8, kOvalMaskShape};
    s.selectionMasks[2] = tJunkMaskStructure{-1, -2, 9, 10, 0};
    return s;
}

// The bytes expected at an offset of the stored factory record; their number sets how much is
// compared.
struct tStoredBytesCase {
    const char* name;
    size_t offset;
    tBytes bytes;
};

class FactoryStoredBytes : public testing::TestWithParam<tStoredBytesCase> {};

// The stored form of the factory record: the 32-bit integers in the old converter's order,
// floats big-endian.
TEST_P(FactoryStoredBytes, AreTheOnesStoredDataRelyOn) {
    const tBytes stored = chromaKeySettingsStoredBytes(tChromaKeySettings{});
    ASSERT_EQ(stored.size(), kChromaKeySettingsStoredSize);
    EXPECT_EQ(at(stored, GetParam().offset, GetParam().bytes.size()), GetParam().bytes);
}

// The integers lie little-endian with only their first two bytes swapped. 16 would be 10 00 00 00
// and becomes 00 10 00 00; 999999, which is 0x000F423F, would be 3F 42 0F 00 and becomes 42 3F 0F
// 00. A plain big-endian writer would fail both. -1 looks the same in any order, and 1.0f is an
// ordinary big-endian 3F 80 00 00.
INSTANTIATE_TEST_SUITE_P(
    Fields, FactoryStoredBytes,
    testing::Values(tStoredBytesCase{"flag16", 12, {0x00, 0x10, 0x00, 0x00}},
                    tStoredBytesCase{"backgroundDefocus5", 20, {0x00, 0x05, 0x00, 0x00}},
                    tStoredBytesCase{"trans", 536, {0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x00, 0x00}},
                    tStoredBytesCase{"luminance1", 10556, {0x3F, 0x80, 0x00, 0x00}},
                    tStoredBytesCase{"garbageMatteMinus1", 10648, {0xFF, 0xFF, 0xFF, 0xFF}},
                    tStoredBytesCase{"garbageMatte999999", 10672, {0x42, 0x3F, 0x0F, 0x00}},
                    tStoredBytesCase{"textFieldsAndReservedZero", 24, tBytes(512, 0)},
                    tStoredBytesCase{"reservedZero", 10764, tBytes(512, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChromaKeySettingsStoredForm, ComesBackIdenticalIncludingWideIntegers) {
    tChromaKeySettings written = sampleSettings();
    // Two different bytes make the order visible; equal ones would pass either way.
    written.selectionMasks[0] = tJunkMaskStructure{0x0102, 0, 0, 0, 0};
    const tBytes stored = chromaKeySettingsStoredBytes(written);
    // Selection mask 0 was never converted: it lies little-endian.
    EXPECT_EQ(at(stored, 10716, 2), (tBytes{0x02, 0x01}));

    tChromaKeySettings read;
    readChromaKeySettingsStoredBytes(stored, read);
    // Writing the read record again covers every stored field at once; the checks below name the
    // wide integers, so a failure points to the field.
    EXPECT_EQ(chromaKeySettingsStoredBytes(read), stored);
    EXPECT_EQ(read.parameters.flag, written.parameters.flag);
    EXPECT_EQ(read.parameters.BGdefocuslevel, -123456);
    EXPECT_EQ(read.parameters.g2xe, 999999);
    EXPECT_EQ(read.parameters.f1ye, 0x12345678);
    EXPECT_EQ(read.selectionMasks[0].top, 0x0102);
}

TEST(ChromaKeySettingsStoredForm, ShortDataIsRefusedAndChangesNothing) {
    const tBytes stored = chromaKeySettingsStoredBytes(sampleSettings());
    tChromaKeySettings read;
    EXPECT_THROW(readChromaKeySettingsStoredBytes(std::span(stored).first(stored.size() - 1), read), TFailure);
    // The sample differs from the factory record in many fields, so even a partly filled record
    // would no longer match a fresh one.
    EXPECT_EQ(chromaKeySettingsStoredBytes(read), chromaKeySettingsStoredBytes(tChromaKeySettings{}));
    fixcoef block;
    EXPECT_THROW(readFixcoefStoredBytes(std::span(stored).first(kFixcoefStoredSize - 1), block), TFailure);
    // The sample's flag has further bits set, so the default value here shows that nothing was
    // copied before the throw.
    EXPECT_EQ(block.flag, kKeyNoSpill);
}

TEST(ChromaKeySettingsStream, CarriesEveryValueAtFullWidth) {
    const tChromaKeySettings written = sampleSettings();
    CBufferStream_AC stream;
    TChromaKeySettings::WriteTo(&stream, &written);
    ASSERT_EQ(stream.GetSize(), kChromaKeyStreamSize);
    const auto bytes = stream.Bytes();
    // flag at full width, big-endian; the factory 999999 of the second garbage matte too.
    EXPECT_EQ(tBytes(bytes.begin() + 12, bytes.begin() + 16), (tBytes{0x00, 0x00, 0x01, 0x90}));
    // The exclusion mask goes top, left, right, bottom.
    EXPECT_EQ(tBytes(bytes.begin() + 10696, bytes.begin() + 10708),
              (tBytes{0, 1, 0, 2, 0x01, 0x90, 0x01, 0x2C, 'o', 'v', 'a', 'l'}));

    // Reading starts at the current position, so the stream must go back to its beginning after
    // the write.
    stream.SetPosition(0);
    tChromaKeySettings read;
    TChromaKeySettings::ReadFrom(&stream, &read);
    // Selection masks 0 and 3 and the reserved bytes do not travel; everything else does.
    EXPECT_EQ(chromaKeySettingsStoredBytes(read), chromaKeySettingsStoredBytes(written));
    // Cut to 16 bits, 999999 would come back as 16959.
    EXPECT_EQ(read.parameters.g2xe, 999999);
}

TEST(ChromaKeySettingsStream, EndingEarlyFails) {
    const tChromaKeySettings written = sampleSettings();
    CBufferStream_AC full;
    TChromaKeySettings::WriteTo(&full, &written);
    // One missing byte is the smallest shortfall, so the failure has to come from the very last
    // read. The test does not say what the record holds after the throw.
    CBufferStream_AC cut(full.Bytes().first(kChromaKeyStreamSize - 1));
    tChromaKeySettings read;
    EXPECT_THROW(TChromaKeySettings::ReadFrom(&cut, &read), TFailure);
}

} // namespace
