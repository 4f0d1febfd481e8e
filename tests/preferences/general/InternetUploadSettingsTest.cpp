/*
 * Checks the upload settings: the formatted location number, the factory values, the repair of an
 * unset location and the setter for a new one. The location is kept both as a number and as text,
 * and the tests look at how the two stay in step. Tests that use the live record can change it
 * freely, since the fixture copies it before each test and puts the copy back afterwards.
 */
#include "preferences/general/InternetUploadSettings.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

class InternetUploadSettingsTest : public testing::Test {
protected:
    void SetUp() override { fSaved = *getMyInternetUploadPrefs(); }
    void TearDown() override { *getMyInternetUploadPrefs() = fSaved; }

private:
    tInternetUploadPrefs fSaved;
};

struct LocationCase {
    const char* name;
    SInt16 number;
    const char* withLetter;
    const char* plain;
};

// The test framework finds this by its parameter type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.name; }

class LocationIDString : public InternetUploadSettingsTest, public testing::WithParamInterface<LocationCase> {};

TEST_P(LocationIDString, FormatsTheNumberWithAtLeastFourDigits) {
    const LocationCase& c = GetParam();
    getMyInternetUploadPrefs()->locationNumber = c.number;
    EXPECT_EQ(getLocationIDString(true).text(), c.withLetter);
    EXPECT_EQ(getLocationIDString(false).text(), c.plain);
}

// Numbers are padded with zeros to four digits but not cut, so 7 gives 0007 and 12345 keeps its
// five. The bits of -1 are 0xFFFF, which read unsigned is 65535.
INSTANTIATE_TEST_SUITE_P(Cases, LocationIDString,
                         testing::Values(LocationCase{"Factory", 9999, "L9999", "9999"},
                                         LocationCase{"Seven", 7, "L0007", "0007"},
                                         LocationCase{"FiveDigits", 12345, "L12345", "12345"},
                                         LocationCase{"MinusOneReadsUnsigned", -1, "L65535", "65535"}),
                         [](const testing::TestParamInfo<LocationCase>& info) { return info.param.name; });

TEST_F(InternetUploadSettingsTest, FactoryValuesClearTheWholeRecord) {
    tInternetUploadPrefs record;
    // Marks a reserved byte and the padding, which no named setting covers, so a reset that sets
    // only the settings would leave them behind.
    record.reserved[751] = 1;
    record.padding463 = 1;
    ASSERT_TRUE(setMyInternetUploadPrefToFactoryDefaults(&record));
    EXPECT_EQ(record.reserved[751], 0);
    EXPECT_EQ(record.padding463, 0);
    EXPECT_EQ(record.uploadFolder.volume, kUnsetFolderVolume);
    EXPECT_EQ(record.uploadFolder.aliasID, kUploadFolderAliasID);
    EXPECT_EQ(record.uploadFolder.createDefault, 1);
    EXPECT_EQ(record.locationNumber, 9999);
    EXPECT_EQ(record.uploadHeight, 480);
    EXPECT_EQ(record.uploadWidth, 640);
    EXPECT_FALSE(setMyInternetUploadPrefToFactoryDefaults(nullptr));
}

TEST_F(InternetUploadSettingsTest, RepairSetsOnlyAZeroLocationToUnset) {
    tInternetUploadPrefs record;
    record.locationNumber = 0;
    record.locationText.assign("0");
    validateInternetUploadPrefs(&record);
    EXPECT_EQ(record.locationNumber, 9999);
    EXPECT_EQ(record.locationText.text(), "9999");

    // A negative number is not taken for unset: both the number and its text stay as stored.
    record.locationNumber = -1;
    record.locationText.assign("-1");
    validateInternetUploadPrefs(&record);
    EXPECT_EQ(record.locationNumber, -1);
    EXPECT_EQ(record.locationText.text(), "-1");
}

TEST_F(InternetUploadSettingsTest, SettingTheLocationKeepsNumberAndTextTogether) {
    setMyInternetUploadPrefToFactoryDefaults(getMyInternetUploadPrefs());
    ASSERT_TRUE(setMyLocationNumber(42));
    EXPECT_EQ(getMyInternetUploadPrefs()->locationNumber, 42);
    EXPECT_EQ(getMyInternetUploadPrefs()->locationText.text(), "0042");
    EXPECT_EQ(getLocationIDString(true).text(), "L0042");
    // A refused number must leave the 42 set above in place.
    for (SInt16 refused : {0, -3}) {
        EXPECT_FALSE(setMyLocationNumber(refused)) << refused;
        EXPECT_EQ(getMyInternetUploadPrefs()->locationNumber, 42) << refused;
    }
}

} // namespace
