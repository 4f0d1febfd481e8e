// The Nikon camera's stored settings record and the exposure slider's positions.

#include "capture/tethered/NikonCameraSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The name becomes part of the test's name, so gtest needs it unique within the suite and made of
// letters, digits or underscores only.
struct tPositionCase {
    const char* name;
    float ev;
    int position;
};

class ExposurePositions : public testing::TestWithParam<tPositionCase> {};

// Positions 0 to 30 run from -5 to +5 EV with 0 EV at 15. Both 0.33 and 0.34 must give 16, so
// either rounding of a third finds the same place. 0.5 also gives 16, being only 0.16 away from
// that position's 0.34. NaN is neither above nor below any value, so its answer is fixed here as
// the middle, 15.
TEST_P(ExposurePositions, AnEVFindsItsPositionAndNeverMoreThanTheEnds) {
    EXPECT_EQ(exposurePosition(GetParam().ev), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(
    Slider, ExposurePositions,
    testing::Values(tPositionCase{"Zero", 0.0f, 15}, tPositionCase{"PlusAThirdWritten", 0.33f, 16},
                    tPositionCase{"PlusAThirdRead", 0.34f, 16}, tPositionCase{"MinusAThird", -0.33f, 14},
                    // Not a listed value: the nearest, never +5 EV.
                    tPositionCase{"PlusAHalf", 0.5f, 16}, tPositionCase{"MinusAHalf", -0.5f, 13},
                    tPositionCase{"MinusFive", -5.0f, 0}, tPositionCase{"PlusFive", 5.0f, 30},
                    tPositionCase{"BeyondPlusFive", 7.0f, 30}, tPositionCase{"BeyondMinusFive", -9.0f, 0},
                    tPositionCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 15}),
    [](const testing::TestParamInfo<tPositionCase>& info) { return std::string(info.param.name); });

TEST(ExposurePositions, APositionShowsItsEVAndOnesBeyondTheEndsShowTheEnds) {
    EXPECT_FLOAT_EQ(exposureEV(15), 0.0f);
    // Position 16 gives 0.34, so an EV of 0.33 turned into a position and back comes out as 0.34.
    EXPECT_FLOAT_EQ(exposureEV(16), 0.34f);
    EXPECT_FLOAT_EQ(exposureEV(0), -5.0f);
    EXPECT_FLOAT_EQ(exposureEV(30), 5.0f);
    EXPECT_FLOAT_EQ(exposureEV(31), 5.0f);
    EXPECT_FLOAT_EQ(exposureEV(-1), -5.0f);
}

TEST(NikonCameraSettingsRecord, IsStoredIn264BigEndianBytesAndReadBack) {
    tNikonCameraSettings settings;
    settings.fileType = 4;
    settings.EVValue = -1.33f;
    // Negative entries show that the sign survives the bytes.
    settings.fineTune = {1, -2, 3, 0, -3, 2};
    settings.ISO = 800;
    const std::vector<unsigned char> bytes = nikonSettingsBytes(settings);
    ASSERT_EQ(bytes.size(), kNikonSettingsBytes);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 4);
    // -1.33f is 0xBFAA3D71: sign bit 1 and exponent 127 make the first byte 0xBF.
    EXPECT_EQ(bytes[4], 0xBF) << "the float's sign and exponent come first";
    const std::optional<tNikonCameraSettings> back = nikonSettingsFromBytes(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fileType, 4);
    EXPECT_FLOAT_EQ(back->EVValue, -1.33f);
    EXPECT_EQ(back->fineTune, settings.fineTune);
    EXPECT_EQ(back->ISO, 800);
    // The test never sets shutterSpeed, so 39 is the record's default carried through the bytes.
    EXPECT_EQ(back->shutterSpeed, 39);

    std::vector<unsigned char> shorter = bytes;
    shorter.pop_back();
    EXPECT_FALSE(nikonSettingsFromBytes(shorter)) << "a record of another length is not read";
}

} // namespace
