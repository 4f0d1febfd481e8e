/*
 * Checks the Kodak processing settings: validation of damaged values, the link between look
 * numbers and profile names, and the stored byte layout. Validation handles each setting by
 * itself, and writes the profile name from the look, so the name is a derived value that can lag
 * behind until validation runs. The validation cases start from a default record, change a few
 * fields and compare the result with a second record built the same way.
 */
#include "preferences/general/KodakProcessingSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

struct tValidationCase {
    const char* name;
    tKodak760Settings stored;
    tKodak760Settings expected;
};

// Builds a record from the defaults with one change applied. The parameter is a plain function
// pointer, so the lambdas passed in cannot capture anything.
tKodak760Settings with(void (*change)(tKodak760Settings&)) {
    tKodak760Settings settings;
    change(settings);
    // Set after the change, so the name belongs to the new look and not to the default one.
    settings.profileName = Str31(GetImageProfileName(short(settings.look)));
    return settings;
}

class KodakSettingsValidation : public testing::TestWithParam<tValidationCase> {};

TEST_P(KodakSettingsValidation, PutsValuesInRangeAndNamesTheLooksProfile) {
    tKodak760Settings settings = GetParam().stored;
    validateMyKodak760Settings(&settings);
    const tKodak760Settings& e = GetParam().expected;
    EXPECT_EQ(settings.look, e.look);
    EXPECT_EQ(std::string(settings.profileName.text()), std::string(e.profileName.text()));
    EXPECT_EQ(settings.noiseRadius, e.noiseRadius);
    EXPECT_EQ(settings.sharpening[0], e.sharpening[0]);
    EXPECT_EQ(settings.sharpening[1], e.sharpening[1]);
    EXPECT_EQ(settings.sharpening[2], e.sharpening[2]);
    EXPECT_EQ(settings.exposure, e.exposure);
    EXPECT_EQ(settings.sharpness, e.sharpness) << "any sharpness is kept";
}

INSTANTIATE_TEST_SUITE_P(
    Records, KodakSettingsValidation,
    testing::Values(tValidationCase{"UnknownLookNamesThePortraitProfileButKeepsItsNumber",
                                    with([](tKodak760Settings& s) { s.look = 25; }),
                                    [] {
                                        // Look 25 has no profile of its own: the number stays, but
                                        // the name must be the portrait profile's. Writing the
                                        // name out keeps this expectation from resting on
                                        // GetImageProfileName, which with() calls.
                                        tKodak760Settings s = with([](tKodak760Settings& r) { r.look = 25; });
                                        s.profileName = Str31("DCSPortraitLook.icm");
                                        return s;
                                    }()},
                    tValidationCase{"WeddingLook", with([](tKodak760Settings& s) { s.look = 19; }),
                                    with([](tKodak760Settings& s) { s.look = 19; })},
                    tValidationCase{"NoiseRadiusAbove100", with([](tKodak760Settings& s) { s.noiseRadius = 101; }),
                                    with([](tKodak760Settings&) {})},
                    tValidationCase{"NoiseRadiusBelow0", with([](tKodak760Settings& s) { s.noiseRadius = -1; }),
                                    with([](tKodak760Settings&) {})},
                    tValidationCase{"SharpeningAtItsLimitsStays", with([](tKodak760Settings& s) {
                                        // These are the highest values kept, 20, 100 and 255. The
                                        // sharpness of 47 goes along to show that validation
                                        // leaves it as it is.
                                        s.sharpening[0] = 20, s.sharpening[1] = 100, s.sharpening[2] = 255,
                                        s.sharpness = 47;
                                    }),
                                    with([](tKodak760Settings& s) {
                                        s.sharpening[0] = 20, s.sharpening[1] = 100, s.sharpening[2] = 255,
                                        s.sharpness = 47;
                                    })},
                    tValidationCase{"SharpeningPastItsLimits", with([](tKodak760Settings& s) {
                                        // Each value is one step outside its range, two above and
                                        // one below, and each goes back to its default rather than
                                        // to the nearest limit.
                                        s.sharpening[0] = 21, s.sharpening[1] = -1, s.sharpening[2] = 256;
                                    }),
                                    with([](tKodak760Settings&) {})},
                    tValidationCase{"ExposureThatIsNoNumber", with([](tKodak760Settings& s) {
                                        // Every ordered comparison with a NaN is false, so a test
                                        // for "below the minimum or above the maximum" would let
                                        // it pass. Validation must still replace it with the
                                        // default.
                                        s.exposure = std::numeric_limits<float>::quiet_NaN();
                                    }),
                                    with([](tKodak760Settings&) {})}),
    [](const testing::TestParamInfo<tValidationCase>& info) { return std::string(info.param.name); });

TEST(KodakLooks, ADescriptionGivesTheLookOfItsMostParticularWords) {
    // Several rows contain the words of a shorter one, and the longer match has to win: "Portrait
    // HiColor Hold" gives 7, not the 6 of "Portrait HiColor". Lower-case "portrait" and an empty
    // description match nothing and give -1.
    const std::pair<const char*, short> cases[] = {
        {"Kodak DCS Portrait HiColor Hold v2", 7},
        {"Portrait HiColor", 6},
        {"DCS Portrait", 8},
        {"Commercial Product Look", 18},
        {"Product", 13},
        {"Product Reduced", 14},
        {"Portrait Reduced", 9},
        {"B&W Wratten #25", 2},
        {"B&W Wratten #8", 3},
        {"portrait", -1},
        {"", -1},
    };
    for (const auto& [description, look] : cases)
        EXPECT_EQ(GetLookFromProfileString(description), look) << '"' << description << '"';
    EXPECT_EQ(GetImageProfileName(13), "DCSProductLook.icm");
    // A number without a look gets the portrait profile, the same fallback that validation shows
    // for look 25.
    EXPECT_EQ(GetImageProfileName(0), "DCSPortraitLook.icm");
}

TEST(KodakSettingsRecord, IsStoredBigEndianAtItsOffsetsAndFactoryValuesLeaveNameAndReservedBytes) {
    tKodak760Settings settings;
    settings.look = 13;
    settings.exposure = 1.5f;
    settings.whiteBalance[2] = 0x1234;
    settings.sharpening[2] = 255;
    // Validation comes before storing so that the profile name follows look 13; the name's length
    // byte is checked below.
    validateMyKodak760Settings(&settings);
    const std::vector<unsigned char> bytes = recordBytes(settings, ByteOrder::big);
    ASSERT_EQ(bytes.size(), kKodak760SettingsBytes);
    // Big-endian numbers end with their low byte, so the 13 is in the look's last byte. In the
    // same way 1.5f, which is 0x3FC00000, starts with 0x3F at offset 16.
    EXPECT_EQ(bytes[7], 13);
    EXPECT_EQ((std::vector<unsigned char>(bytes.begin() + 16, bytes.begin() + 20)),
              (std::vector<unsigned char>{0x3F, 0xC0, 0x00, 0x00}));
    EXPECT_EQ(bytes[24], 0x12);
    EXPECT_EQ(bytes[25], 0x34);
    EXPECT_EQ(bytes[47], 255);
    EXPECT_EQ(bytes[48], std::strlen("DCSProductLook.icm"));
    tKodak760Settings back;
    readRecord(back, bytes, ByteOrder::big);
    EXPECT_EQ(back.exposure, 1.5f);
    EXPECT_EQ(std::string(back.profileName.text()), "DCSProductLook.icm");

    back.reserved80[3] = 7;
    // The reset puts look 8 back but leaves the name of look 13, so validation has to follow
    // before the two agree again.
    setMyKodak760SettingsToFactoryDefaults(&back);
    EXPECT_EQ(back.look, 8);
    EXPECT_EQ(back.whiteBalance[0], 200);
    EXPECT_EQ(back.exposure, 0.0f);
    EXPECT_EQ(back.reserved80[3], 7);
    EXPECT_EQ(std::string(back.profileName.text()), "DCSProductLook.icm") << "until validated";
}

} // namespace
