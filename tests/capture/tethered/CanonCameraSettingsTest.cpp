// The Canon camera's stored settings record, the value tables that name its codes, and the
// libgphoto2 words read as those codes.

#include "capture/tethered/CanonCameraSettings.h"
#include "capture/tethered/CanonValueTables.h"
#include "capture/tethered/ChoiceCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace vorn::tethered;

namespace {

// The code is signed, as some tables have negative entries such as -1 and -2. An empty text is
// expected for a setting that has no table.
struct tTextCase {
    const char* name;
    tCameraSetting setting;
    std::int32_t code;
    const char* text;
};

// Needs no camera or session, as the tables are looked up by setting and code alone.
class CanonValueTexts : public testing::TestWithParam<tTextCase> {};

TEST_P(CanonValueTexts, ACodeReadsAsItsTableTextOrTheFallback) {
    EXPECT_EQ(canonValueText(GetParam().setting, GetParam().code), GetParam().text);
}

// Compensation counts eighths of a stop, with 3 for a third, in one byte: 0x0B is 8 + 3, so +1
// 1/3, and 0xE8 is -24, so minus 3. The minus is an en dash in UTF-8, and its literal is split
// because a digit straight after \x93 would be read as part of the escape. Two quality codes may
// share a text. An unlisted code gives its table's fallback.
INSTANTIATE_TEST_SUITE_P(
    Tables, CanonValueTexts,
    testing::Values(tTextCase{"ApertureInvalid", tCameraSetting::aperture, -1, "invalid"},
                    tTextCase{"ApertureThird", tCameraSetting::aperture, 0x2B, "4 (1/3)"},
                    tTextCase{"ApertureLast", tCameraSetting::aperture, 0x70, "91"},
                    tTextCase{"ApertureUnlisted", tCameraSetting::aperture, 0x71, "WHAT Aperture???"},
                    tTextCase{"ShutterBulb", tCameraSetting::shutterSpeed, 0x0C, "Bulb"},
                    tTextCase{"ShutterFastest", tCameraSetting::shutterSpeed, 0xA0, "1/8000"},
                    tTextCase{"ShutterUnlisted", tCameraSetting::shutterSpeed, 0x11, "WHAT ShutterSpeed???"},
                    tTextCase{"ISONotValid", tCameraSetting::iso, -1, "Not valid"},
                    tTextCase{"ISO6400", tCameraSetting::iso, 0x78, "6400"},
                    tTextCase{"ISOUnlisted", tCameraSetting::iso, 0x49, "WHAT ISO???"},
                    tTextCase{"CompensationZero", tCameraSetting::exposureCompensation, 0x00, "0"},
                    tTextCase{"CompensationPlus", tCameraSetting::exposureCompensation, 0x0B, "+1 1/3"},
                    tTextCase{"CompensationMinusThree", tCameraSetting::exposureCompensation, 0xE8,
                              "\xE2\x80\x93"
                              "3"},
                    tTextCase{"CompensationMinusThird", tCameraSetting::exposureCompensation, 0xFD,
                              "\xE2\x80\x93"
                              "1/3"},
                    tTextCase{"CompensationUnlisted", tCameraSetting::exposureCompensation, 0x01,
                              "WHAT Exposure Compensation???"},
                    tTextCase{"WhiteBalancePasted", tCameraSetting::whiteBalance, -2, "Pasted"},
                    tTextCase{"WhiteBalanceShade", tCameraSetting::whiteBalance, 8, "Shade"},
                    tTextCase{"WhiteBalanceGap", tCameraSetting::whiteBalance, 7, "WHAT White Balance???"},
                    tTextCase{"QualityEitherCode", tCameraSetting::fileType, 0x00120000, "Large Normal Jpeg"},
                    tTextCase{"QualityOtherCode", tCameraSetting::fileType, 0x00120F0F, "Large Normal Jpeg"},
                    tTextCase{"QualityRaw", tCameraSetting::fileType, 0x00640F0F, "RAW"},
                    tTextCase{"QualityUnnamed", tCameraSetting::fileType, 0x02640013, "What is 1 = 0x02640013"},
                    tTextCase{"QualityUnlisted", tCameraSetting::fileType, 0x12345678, "WHAT Quality???"},
                    tTextCase{"NoTableForImageSize", tCameraSetting::imageSize, 1, ""}),
    [](const testing::TestParamInfo<tTextCase>& info) { return std::string(info.param.name); });

// The row counts catch an entry lost or added by accident; whoever changes a table must change its
// count here.
TEST(CanonValueTables, EachTableHasItsRowsAndNoCodeTwice) {
    const std::pair<tCameraSetting, std::size_t> sizes[] = {
        {tCameraSetting::aperture, 54},     {tCameraSetting::shutterSpeed, 75},
        {tCameraSetting::iso, 22},          {tCameraSetting::exposureCompensation, 26},
        {tCameraSetting::whiteBalance, 20}, {tCameraSetting::fileType, 38}};
    for (const auto& [setting, rows] : sizes) {
        const std::optional<tCanonValueTable> table = canonValueTable(setting);
        // Stops the test before the empty optional would be followed; every setting listed above
        // must have a table.
        ASSERT_TRUE(table);
        EXPECT_EQ(table->values.size(), rows) << table->fallback;
        // Made anew for each table, since the same code may stand for different things in
        // different settings.
        std::set<std::int32_t> codes;
        // insert() reports false for a code already there. A doubled code would make the text it
        // reads as depend on which row is found first.
        for (const tCanonValue& value : table->values)
            EXPECT_TRUE(codes.insert(value.code).second) << table->fallback << " lists " << value.code << " twice";
    }
}

TEST(CanonCameraSettingsRecord, IsStoredIn280BigEndianBytesAndReadBack) {
    // Each field gets a value of its own, so two fields stored in the wrong order would not go
    // unnoticed.
    tCanonCameraSettings settings;
    settings.fileType = 0x00640013;
    settings.whiteBalance = -2;
    // Kept as the plain byte value 253, not as -3, although it means minus a third.
    settings.EVValue = 0xFD;
    settings.shutterSpeed = 0x70;
    settings.aperture = 0x30;
    settings.ISO = 0x58;
    settings.legacyMark = kCanonLegacyMark;
    const std::vector<unsigned char> bytes = canonSettingsBytes(settings);
    ASSERT_EQ(bytes.size(), kCanonSettingsBytes);
    const std::vector<unsigned char> head(bytes.begin(), bytes.begin() + 8);
    // The first two codes, four bytes each with the highest first: 0x00640013, then -2 as FF FF FF
    // FE.
    EXPECT_EQ(head, (std::vector<unsigned char>{0x00, 0x64, 0x00, 0x13, 0xFF, 0xFF, 0xFF, 0xFE}));
    // Six codes of 4 bytes fill bytes 0 to 23, so the mark is at 24 and 25, high byte first.
    EXPECT_EQ(bytes[24], 0);
    EXPECT_EQ(bytes[25], 188) << "the legacy mark follows the six codes";
    // The rest of the 280 bytes is padding and must be zero, so equal settings give equal records.
    EXPECT_TRUE(std::all_of(bytes.begin() + 26, bytes.end(), [](unsigned char b) { return b == 0; }));

    const std::optional<tCanonCameraSettings> back = canonSettingsFromBytes(bytes);
    ASSERT_TRUE(back);
    // Compared by storing the result again, which covers every stored field at once.
    EXPECT_EQ(canonSettingsBytes(*back), bytes);
    EXPECT_EQ(back->whiteBalance, -2);
    EXPECT_EQ(back->legacyMark, kCanonLegacyMark);

    // One byte too many is enough for a refusal, even though the first 280 are a valid record.
    std::vector<unsigned char> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(canonSettingsFromBytes(longer)) << "a record of another length is not read";
}

// The mark is all that tells the two lines apart. Both directions are refused: a marked record on
// a body that is not legacy, and an unmarked one on a legacy body.
TEST(CanonCameraSettingsRecord, TheStoredQualityFitsOnlyABodyOfTheLineItCameFrom) {
    tCanonCameraSettings fromLegacy;
    fromLegacy.legacyMark = kCanonLegacyMark;
    EXPECT_TRUE(canonQualityFits(fromLegacy, true));
    EXPECT_FALSE(canonQualityFits(fromLegacy, false));
    // Left as constructed: a record without the mark counts as coming from the newer line.
    const tCanonCameraSettings fromNewer;
    EXPECT_TRUE(canonQualityFits(fromNewer, false));
    EXPECT_FALSE(canonQualityFits(fromNewer, true));
}

struct tChoiceCase {
    const char* name;
    tCameraSetting setting;
    const char* choice;
    // Empty when the word has no code that means the same; the caller is then given nothing, not a
    // nearby value.
    std::optional<std::int32_t> code;
};

// The opposite direction to CanonValueTexts: here a word from the driver is turned into a code.
class DriverChoices : public testing::TestWithParam<tChoiceCase> {};

TEST_P(DriverChoices, ADriversWordReadsAsTheCodeThatMeansTheSame) {
    EXPECT_EQ(canonCodeOfChoice(GetParam().setting, GetParam().choice), GetParam().code);
}

// The driver's words differ from the table texts: an f/ prefix, other capitals, Shadow for Shade,
// and decimals for fractions. -1.666 is read as minus 1 2/3, in eighths -(8 + 5) = -13, which is
// 0xF3; 0.2 is neither a third nor a half and has no code. Large Fine alone has 0x0013 in the
// upper half of its code, but beside RAW it moves to the lower half: 0x00640013.
INSTANTIATE_TEST_SUITE_P(
    GPhoto, DriverChoices,
    testing::Values(tChoiceCase{"ApertureWithPrefix", tCameraSetting::aperture, "f/5.6", 0x30},
                    tChoiceCase{"ApertureBare", tCameraSetting::aperture, "11", 0x40},
                    tChoiceCase{"ShutterFraction", tCameraSetting::shutterSpeed, "1/125", 0x70},
                    tChoiceCase{"ShutterBulbLowerCase", tCameraSetting::shutterSpeed, "bulb", 0x0C},
                    tChoiceCase{"ISO", tCameraSetting::iso, "400", 0x58},
                    tChoiceCase{"ISOAuto", tCameraSetting::iso, "Auto", std::nullopt},
                    tChoiceCase{"CompensationZero", tCameraSetting::exposureCompensation, "0", 0x00},
                    tChoiceCase{"CompensationThird", tCameraSetting::exposureCompensation, "0.333", 0x03},
                    tChoiceCase{"CompensationMinusTwoThirds", tCameraSetting::exposureCompensation, "-1.666", 0xF3},
                    tChoiceCase{"CompensationMinusHalf", tCameraSetting::exposureCompensation, "-0.5", 0xFC},
                    tChoiceCase{"CompensationOffTheThirds", tCameraSetting::exposureCompensation, "0.2", std::nullopt},
                    tChoiceCase{"WhiteBalanceName", tCameraSetting::whiteBalance, "Daylight", 1},
                    tChoiceCase{"WhiteBalanceShadow", tCameraSetting::whiteBalance, "Shadow", 8},
                    tChoiceCase{"WhiteBalanceFlash", tCameraSetting::whiteBalance, "Flash", 5},
                    tChoiceCase{"QualityLargeFine", tCameraSetting::fileType, "Large Fine JPEG", 0x00130000},
                    tChoiceCase{"QualityMedium", tCameraSetting::fileType, "Medium Normal JPEG", 0x01120000},
                    tChoiceCase{"QualityRawPlus", tCameraSetting::fileType, "RAW + Large Fine JPEG", 0x00640013},
                    tChoiceCase{"QualitySmallRaw", tCameraSetting::fileType, "sRAW", 0x02640F0F},
                    tChoiceCase{"NoCodesForImageSize", tCameraSetting::imageSize, "Large", std::nullopt}),
    [](const testing::TestParamInfo<tChoiceCase>& info) { return std::string(info.param.name); });

} // namespace
