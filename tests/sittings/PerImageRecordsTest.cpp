/*
 * Fixes the byte layout of the per-image records and the repairs made to values out of range.
 * Sample records are turned into bytes, checked piece by piece at their offsets and read back, and
 * two records count as equal when their bytes are. The chroma key record begins with the image
 * properties, so its tests build on the sample and the layout of that smaller record. The
 * validation tests are tables: a good record is damaged, validated and compared with what is
 * expected. The last test changes the global colour defaults and puts them back.
 */
#include "sittings/PerImageRecords.h"

#include "platform/toolbox/Failure.h"
#include "platform/toolbox/TableRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

using table_rows::PrintTo;

// Does not check the range, so callers assert the full size first. The call at 42 for 102 bytes
// ends exactly at 144.
std::vector<unsigned char> at(const std::vector<unsigned char>& bytes, size_t offset, size_t count) {
    return {bytes.begin() + long(offset), bytes.begin() + long(offset + count)};
}

// Values such as 0x0102 have two different bytes, so a wrong byte order shows. Each one must also
// be valid, colour -32 included, because the validation tests take this record as their undamaged
// start.
tImageProperties sampleProperties() {
    tImageProperties p;
    p.shift = {0x0102, -2};
    p.zoom = 0x0506;
    p.rotation = 90.0f;
    p.cropMode = 4;
    p.cropRatio1 = 8.0f;
    p.cropRatio2 = 10.0f;
    p.cropPosition = 3;
    p.colorAdjust = {1, -2, 3, -4, 5, -32};
    p.previewSize = {480, 640};
    return p;
}

TEST(ImagePropertiesStoredForm, FieldsLieBigEndianAtTheirOffsets) {
    const std::vector<unsigned char> bytes = recordBytes(sampleProperties(), ByteOrder::big);
    ASSERT_EQ(bytes.size(), 144u);
    // The vertical shift 0x0102 comes first, then the horizontal -2, which is FF FE.
    EXPECT_EQ(at(bytes, 0, 4), (std::vector<unsigned char>{0x01, 0x02, 0xFF, 0xFE}));
    // Zoom takes two bytes; the two zero bytes after it bring the rotation to offset 8, a multiple
    // of four. The crop mode at 12 is padded the same way.
    EXPECT_EQ(at(bytes, 4, 4), (std::vector<unsigned char>{0x05, 0x06, 0, 0}));
    EXPECT_EQ(at(bytes, 8, 4), (std::vector<unsigned char>{0x42, 0xB4, 0x00, 0x00})); // 90.0
    EXPECT_EQ(at(bytes, 12, 4), (std::vector<unsigned char>{0x00, 0x04, 0, 0}));
    EXPECT_EQ(at(bytes, 16, 4), (std::vector<unsigned char>{0x41, 0x00, 0x00, 0x00})); // 8.0
    EXPECT_EQ(at(bytes, 24, 2), (std::vector<unsigned char>{0x00, 0x03}));
    EXPECT_EQ(at(bytes, 26, 2), (std::vector<unsigned char>{0x00, 0x01}));
    // The sixth colour value: they start at 26 and take two bytes each, so it lies at 26 + 5 * 2 =
    // 36.
    EXPECT_EQ(at(bytes, 36, 2), (std::vector<unsigned char>{0xFF, 0xE0})); // gamma -32
    // The preview size follows at once: 480 is 01 E0 and 640 is 02 80.
    EXPECT_EQ(at(bytes, 38, 4), (std::vector<unsigned char>{0x01, 0xE0, 0x02, 0x80}));
    // The rest up to byte 144 is written as zeros and not left undefined.
    EXPECT_EQ(at(bytes, 42, 102), std::vector<unsigned char>(102, 0));

    tImageProperties back;
    readRecord(back, bytes, ByteOrder::big);
    // Writing the copy out again compares the whole record, including fields not checked one by
    // one above.
    EXPECT_EQ(recordBytes(back, ByteOrder::big), bytes);
}

tCKImageProperties sampleCKProperties() {
    tCKImageProperties ck;
    ck.imageProperties = sampleProperties();
    ck.keyParameters.flag = 999999;
    ck.keyParameters.center_r = 0.5f;
    ck.masks.templateName = Str63("Blue Sky");
    ck.masks.firstMask = {10, 20, 30, 40, kOvalMaskShape};
    ck.masks.defocusValue = 7;
    ck.masks.inwardFlag = 1;
    ck.masks.shrinkValue = 0.25f;
    ck.masks.secondMask = {1, 2, 3, 4, fourCC("rect")};
    ck.masks.secondMaskValues[0] = 0x0A0B;
    ck.masks.secondMaskValues[1] = 0x0C0D;
    ck.masks.exclusionMask = {5, 6, 7, 8, 0x11223344};
    ck.masks.reserved[0] = 0xAB;
    return ck;
}

TEST(CKImagePropertiesStoredForm, KeyingBlockKeepsTheChromaKeyStoredFormAndMasksFollowAtTheirOffsets) {
    const tCKImageProperties ck = sampleCKProperties();
    const std::vector<unsigned char> bytes = ckImagePropertiesBytes(ck);
    // Asserted first, because the offsets below reach up to 10952.
    ASSERT_EQ(bytes.size(), 11168u);
    EXPECT_EQ(at(bytes, 0, 144), recordBytes(ck.imageProperties, ByteOrder::big));
    EXPECT_EQ(at(bytes, 144, kFixcoefStoredSize), fixcoefStoredBytes(ck.keyParameters));
    // 999999 is 0x000F423F. The low half comes first as 42 3F and the high half follows as 0F 00,
    // which is neither plain big-endian (00 0F 42 3F) nor little-endian (3F 42 0F 00). Files
    // already stored depend on exactly this order.
    EXPECT_EQ(at(bytes, 144 + 12, 4), (std::vector<unsigned char>{0x42, 0x3F, 0x0F, 0x00})); // flag 999999
    // A Pascal string: the length 8, then the text. The field takes 64 bytes whatever the length,
    // so the first mask starts at 10840 + 64 = 10904.
    EXPECT_EQ(at(bytes, 10840, 9), (std::vector<unsigned char>{8, 'B', 'l', 'u', 'e', ' ', 'S', 'k', 'y'}));
    EXPECT_EQ(at(bytes, 10904, 2), (std::vector<unsigned char>{0x00, 0x0A}));
    // Four two-byte coordinates come before the shape code: 10904 + 8 = 10912.
    EXPECT_EQ(at(bytes, 10912, 4), (std::vector<unsigned char>{'o', 'v', 'a', 'l'}));
    EXPECT_EQ(at(bytes, 10916, 4), (std::vector<unsigned char>{0x00, 0x07, 0x00, 0x01}));
    EXPECT_EQ(at(bytes, 10920, 4), (std::vector<unsigned char>{0x3E, 0x80, 0x00, 0x00})); // 0.25
    // The second mask starts at 10924, after the shrink value, and its code again lies eight bytes
    // further on.
    EXPECT_EQ(at(bytes, 10932, 4), (std::vector<unsigned char>{'r', 'e', 'c', 't'}));
    EXPECT_EQ(at(bytes, 10936, 4), (std::vector<unsigned char>{0x0A, 0x0B, 0x0C, 0x0D}));
    EXPECT_EQ(at(bytes, 10940, 2), (std::vector<unsigned char>{0x00, 0x05}));
    EXPECT_EQ(at(bytes, 10948, 4), (std::vector<unsigned char>{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(bytes[10952], 0xAB);

    tCKImageProperties back;
    readCKImagePropertiesBytes(bytes, back);
    EXPECT_EQ(ckImagePropertiesBytes(back), bytes);
    EXPECT_EQ(back.keyParameters.flag, 999999);
    EXPECT_EQ(back.masks.templateName.text(), "Blue Sky");
}

TEST(CKImagePropertiesStoredForm, ShortBytesThrowAndLeaveTheRecordWhole) {
    const tCKImageProperties original = sampleCKProperties();
    tCKImageProperties record = original;
    // One byte less than the 11168 needed. The 0xFF filling differs from the sample, so a read
    // that set some fields before failing would be seen.
    const std::vector<unsigned char> shortBytes(11167, 0xFF);
    EXPECT_THROW(readCKImagePropertiesBytes(shortBytes, record), TFailure);
    EXPECT_EQ(ckImagePropertiesBytes(record), ckImagePropertiesBytes(original));
}

TEST(CKImagePropertiesStoredForm, MemoryFormIsLittleEndianThroughout) {
    const tCKImageProperties ck = sampleCKProperties();
    const std::vector<unsigned char> bytes = ckImagePropertiesMemoryBytes(ck);
    ASSERT_EQ(bytes.size(), 11168u);
    // The same shift as in the stored form, with the bytes of each value reversed: 02 01 and FE
    // FF.
    EXPECT_EQ(at(bytes, 0, 4), (std::vector<unsigned char>{0x02, 0x01, 0xFE, 0xFF}));
    // Here the flag is plain little-endian, unlike the mixed order of the stored form.
    EXPECT_EQ(at(bytes, 144 + 12, 4), (std::vector<unsigned char>{0x3F, 0x42, 0x0F, 0x00})); // flag 999999
    // A four-character code is a number as well, so "oval" turns into "lavo".
    EXPECT_EQ(at(bytes, 10912, 4), (std::vector<unsigned char>{'l', 'a', 'v', 'o'}));
    tCKImageProperties back;
    readCKImagePropertiesMemoryBytes(bytes, back);
    // Compared through the stored form, so both forms must describe the same record.
    EXPECT_EQ(ckImagePropertiesBytes(back), ckImagePropertiesBytes(ck));
}

// --- Validation ---

struct PropertiesRepair {
    const char* name;
    std::function<void(tImageProperties&)> damage;
    std::function<void(tImageProperties&)> expected; // applied to the undamaged sample
};

class PropertiesValidation : public testing::TestWithParam<PropertiesRepair> {};

// The expected record starts from a fresh sample and all bytes are compared, so a repair that
// touched a neighbouring field fails too.
TEST_P(PropertiesValidation, RepairsOnlyWhatIsOutOfRange) {
    tImageProperties record = sampleProperties();
    GetParam().damage(record);
    validateProperties(&record);
    tImageProperties expected = sampleProperties();
    GetParam().expected(expected);
    EXPECT_EQ(recordBytes(record, ByteOrder::big), recordBytes(expected, ByteOrder::big));
}

const auto kNoChange = [](tImageProperties&) {};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The rows bracket the limits. Crop modes 1 to 6 and crop positions 1 to 3 are valid, anything
// else becomes 1. Ratios must be positive and finite, and one bad ratio resets both to 1. One
// colour value out of range, such as 40 or -33, zeroes all six, while the sample's -32 stays. A
// rotation that is not a number becomes 0, and a negative preview side clears both sides.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertiesValidation,
    testing::Values(
        PropertiesRepair{"valid_record_unchanged", kNoChange, kNoChange},
        PropertiesRepair{"crop_mode_0", [](auto& p) { p.cropMode = 0; }, [](auto& p) { p.cropMode = 1; }},
        PropertiesRepair{"crop_mode_7", [](auto& p) { p.cropMode = 7; }, [](auto& p) { p.cropMode = 1; }},
        PropertiesRepair{"crop_mode_6_kept", [](auto& p) { p.cropMode = 6; }, [](auto& p) { p.cropMode = 6; }},
        PropertiesRepair{"zero_first_ratio_resets_both", [](auto& p) { p.cropRatio1 = 0; },
                         [](auto& p) { p.cropRatio1 = p.cropRatio2 = 1; }},
        PropertiesRepair{"negative_second_ratio_resets_both", [](auto& p) { p.cropRatio2 = -3; },
                         [](auto& p) { p.cropRatio1 = p.cropRatio2 = 1; }},
        PropertiesRepair{"nan_ratio_resets_both", [](auto& p) { p.cropRatio1 = kNaN; },
                         [](auto& p) { p.cropRatio1 = p.cropRatio2 = 1; }},
        PropertiesRepair{"infinite_ratio_resets_both", [](auto& p) { p.cropRatio2 = kInfinity; },
                         [](auto& p) { p.cropRatio1 = p.cropRatio2 = 1; }},
        PropertiesRepair{"crop_position_0", [](auto& p) { p.cropPosition = 0; }, [](auto& p) { p.cropPosition = 1; }},
        PropertiesRepair{"crop_position_4", [](auto& p) { p.cropPosition = 4; }, [](auto& p) { p.cropPosition = 1; }},
        PropertiesRepair{"colour_40_zeroes_all_six", [](auto& p) { p.colorAdjust.light = 40; },
                         [](auto& p) { p.colorAdjust = {}; }},
        PropertiesRepair{"colour_minus_33_zeroes_all_six", [](auto& p) { p.colorAdjust.red = -33; },
                         [](auto& p) { p.colorAdjust = {}; }},
        PropertiesRepair{"nan_rotation", [](auto& p) { p.rotation = kNaN; }, [](auto& p) { p.rotation = 0; }},
        PropertiesRepair{"negative_preview_size", [](auto& p) { p.previewSize = {-1, 640}; },
                         [](auto& p) { p.previewSize = {}; }}),
    table_rows::rowName);

TEST(PropertiesValidation, ChromaKeyValidationRepairsItsImageProperties) {
    tCKImageProperties ck = sampleCKProperties();
    ck.imageProperties.cropMode = 0;
    validateCKProperties(&ck);
    EXPECT_EQ(ck.imageProperties.cropMode, 1);
    // Null must be accepted by both functions; there is nothing to compare, the test only has to
    // get past the calls.
    validateProperties(nullptr);
    validateCKProperties(nullptr);
}

struct CocoaRepair {
    const char* name;
    int index;
    float stored;
    float expected;
};

class CocoaValidation : public testing::TestWithParam<CocoaRepair> {};

TEST_P(CocoaValidation, RepairsGammaHueAndNonNumbers) {
    myCocoaImageColorAdjustInfo record;
    record.values[GetParam().index] = GetParam().stored;
    validateMyCocoaImageColorAdjustInfo(&record);
    // An exact comparison works because a value is either kept untouched or replaced by a
    // constant. A NaN left in place would fail, since it equals nothing.
    EXPECT_EQ(record.values[GetParam().index], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CocoaValidation,
                         testing::Values(CocoaRepair{"hue_exactly_1", kCocoaHue, 1.0f, 0.0f},
                                         CocoaRepair{"hue_minus_1", kCocoaHue, -1.0f, 0.0f},
                                         CocoaRepair{"hue_0_99_kept", kCocoaHue, 0.99f, 0.99f},
                                         CocoaRepair{"gamma_0_05", kCocoaGamma, 0.05f, 1.0f},
                                         CocoaRepair{"gamma_0_1_kept", kCocoaGamma, 0.1f, 0.1f},
                                         CocoaRepair{"saturation_large_kept", kCocoaSaturation, 7.5f, 7.5f},
                                         CocoaRepair{"nan_saturation", kCocoaSaturation, kNaN, 1.0f},
                                         CocoaRepair{"infinite_exposure", kCocoaExposure, kInfinity, 0.0f},
                                         CocoaRepair{"nan_gamma", kCocoaGamma, kNaN, 1.0f}),
                         table_rows::rowName);

TEST(CocoaColorDefaults, DefaultsAreNeutralAndFromPrefsCopiesTheGlobalValues) {
    myCocoaImageColorAdjustInfo record;
    // Filled with other values first, so that the zeros and neutral values found afterwards must
    // have been written by the call.
    std::memset(record.reserved, 0x55, sizeof record.reserved);
    record.values[kCocoaBrightness] = 0.7f;
    SetDefaultForMyCocoaImageColorAdjust(&record);
    const float neutral[kCocoaValueCount] = {1, 0, 1, 1, 1, 1, 0, 1, 0, 0};
    // Compares the bits, so even a negative zero would count as a difference.
    EXPECT_EQ(std::memcmp(record.values, neutral, sizeof neutral), 0);
    EXPECT_EQ(record.reserved[0], 0);
    EXPECT_EQ(recordBytes(record, ByteOrder::big).size(), 1048u);

    myCocoaImageColorAdjustInfo* defaults = getMyCocoaImageColorDefaults();
    // The pointer leads to the one global record, so a copy is kept and written back at the end;
    // otherwise the contrast of 1.5 would stay for later tests.
    const myCocoaImageColorAdjustInfo saved = *defaults;
    defaults->values[kCocoaContrast] = 1.5f;
    // Set only in the defaults: the record's own reserved byte must still be 0 afterwards, which
    // shows that just the values are copied.
    defaults->reserved[3] = 9;
    SetDefaultForMyCocoaImageColorAdjustFromPrefs(&record);
    EXPECT_EQ(record.values[kCocoaContrast], 1.5f);
    EXPECT_EQ(record.reserved[3], 0);
    *defaults = saved;
}

} // namespace
