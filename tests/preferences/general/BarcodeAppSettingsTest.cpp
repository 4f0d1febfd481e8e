/*
 * Checks the barcode application's settings: repair of the package numbers, the stored form, the
 * factory values and the switch that sends messages to the operator or to the log. The fixture
 * swaps in a memory defaults backend and keeps a copy of the shared record, since one test changes
 * that record directly. Package repair reads the highest package number from the defaults, so a
 * test must store that header before it validates. The stream tests write a record into a buffer
 * and read it back through a little-endian filter.
 */
#include "preferences/general/BarcodeAppSettings.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/OptionRecords.h"
#include "settings/Packages.h"
#include "settings/SettingsRegistry.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

class BarcodeAppSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        fOldDefaults = setUserDefaultsBackend(&fDefaults);
        fSaved = *getMyBarcodeAppPrefs();
    }
    // The shared record is restored and the registry emptied, so the option records registered by
    // the message test do not reach later tests; the old backend goes back before fDefaults is
    // destroyed.
    void TearDown() override {
        *getMyBarcodeAppPrefs() = fSaved;
        clearSettingsRegistry();
        setUserDefaultsBackend(fOldDefaults);
    }
    // Writes the header that validation consults. ASSERT_TRUE returns from the function it stands
    // in, so a failure ends this helper and not the calling test.
    static void storePackageCount(short count) {
        tPackageIdStruct header;
        header.code = fourCC("pack");
        header.highest = count;
        ASSERT_TRUE(writePackageIDDefaults(&header));
    }

    CMemoryUserDefaultsBackend fDefaults;

private:
    MUserDefaultsBackend* fOldDefaults = nullptr;
    tBarcodeAppPrefs fSaved;
};

struct PackageCase {
    const char* name;
    short packages;
    SInt16 landscape, portrait;
    SInt16 wantedLandscape, wantedPortrait;
};

// GoogleTest finds this overload by its name and prints the case's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const PackageCase& c, std::ostream* os) { *os << c.name; }

class BarcodePackageRepair : public BarcodeAppSettingsTest, public testing::WithParamInterface<PackageCase> {};

TEST_P(BarcodePackageRepair, HoldsBothPackagesToTheStoredOnes) {
    const PackageCase& c = GetParam();
    storePackageCount(c.packages);
    tBarcodeAppPrefs record;
    record.landscapePackage = c.landscape;
    record.portraitPackage = c.portrait;
    validateBarcodeAppPrefs(&record);
    EXPECT_EQ(record.landscapePackage, c.wantedLandscape);
    EXPECT_EQ(record.portraitPackage, c.wantedPortrait);
}

// Values are held to 1 up to the stored count. With three packages, landscape 0 becomes 1 and
// portrait 7 becomes 3. An unset portrait starts from 2, so it stays 2 with three packages but
// drops to 1 when one package is stored. With no packages both become 1, whatever they held.
INSTANTIATE_TEST_SUITE_P(Cases, BarcodePackageRepair,
                         testing::Values(PackageCase{"UnsetAndTooHighWithThree", 3, 0, 7, 1, 3},
                                         PackageCase{"NoPackagesGivesOneForBoth", 0, 5, -2, 1, 1},
                                         PackageCase{"UnsetPortraitBecomesTwo", 3, 2, 0, 2, 2},
                                         PackageCase{"UnsetPortraitHeldToOnePackage", 1, 1, 0, 1, 1},
                                         PackageCase{"WithinTheCountStays", 4, 4, 3, 4, 3}),
                         [](const testing::TestParamInfo<PackageCase>& info) { return info.param.name; });

TEST_F(BarcodeAppSettingsTest, ReadingClearsTheRunOnlyFlagWhateverWasStored) {
    tBarcodeAppPrefs stored;
    setMyBarcodeAppPrefToFactoryDefaults(&stored);
    stored.sessionRunFlag = 1;
    stored.secondCaptureDelay = 2.25f;
    stored.text.assign("Grade 5");
    CBufferStream_AC buffer(kBarcodeAppPrefsLength);
    {
        // The inner scope destroys the writing filter before the buffer is rewound and a second
        // filter reads from it.
        CLittleEndianFilter_AC stream(buffer);
        writeBarcodeAppPrefs(stream, stored);
    }
    buffer.SetPosition(0);
    CLittleEndianFilter_AC stream(buffer);
    tBarcodeAppPrefs read;
    // Set beforehand, so that the 0 expected below has to come from the read itself and not from a
    // fresh record.
    read.sessionRunFlag = 1;
    readBarcodeAppPrefs(stream, read);
    EXPECT_EQ(read.sessionRunFlag, 0);
    // 2.25 has an exact binary form, so the float can be compared for equality after the round
    // trip.
    EXPECT_EQ(read.secondCaptureDelay, 2.25f);
    EXPECT_EQ(read.text.text(), "Grade 5");
}

// The starting-number prompt is the run's: the settings file never holds it, and reading the
// record again (a cancelled preferences window gives the records back that way) keeps it.
TEST_F(BarcodeAppSettingsTest, TheStartingNumberPromptIsNeverStoredAndOutlivesARead) {
    tBarcodeAppPrefs record;
    setMyBarcodeAppPrefToFactoryDefaults(&record);
    // Gives the complete stored form of a record, which lets two records be compared by what would
    // reach the settings file.
    const auto bytesOf = [](const tBarcodeAppPrefs& r) {
        CBufferStream_AC buffer(kBarcodeAppPrefsLength);
        {
            CLittleEndianFilter_AC stream(buffer);
            writeBarcodeAppPrefs(stream, r);
        }
        const auto bytes = buffer.Bytes();
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string off = bytesOf(record);
    record.promptForStartingNumber = true;
    // The record differs from the first one only in the prompt, so equal bytes show that the
    // prompt has no place in the stored form.
    EXPECT_EQ(bytesOf(record), off);

    // These bytes were written while the prompt was off; the flag that is on in the record must
    // survive reading them.
    CBufferStream_AC buffer(off.data(), off.size());
    CLittleEndianFilter_AC stream(buffer);
    readBarcodeAppPrefs(stream, record);
    EXPECT_TRUE(record.promptForStartingNumber);
    setMyBarcodeAppPrefToFactoryDefaults(&record);
    EXPECT_FALSE(record.promptForStartingNumber);
}

TEST_F(BarcodeAppSettingsTest, FactoryValuesKeepTheReservedBlockAndRefuseNoRecord) {
    tBarcodeAppPrefs record;
    // The reserved block is the exception: the factory values overwrite the two flags set below
    // but leave this byte at 7.
    record.reserved[10] = 7;
    record.sessionRunFlag = 1;
    record.doDisplayMessageToUser = 1;
    ASSERT_TRUE(setMyBarcodeAppPrefToFactoryDefaults(&record));
    EXPECT_EQ(record.reserved[10], 7);
    EXPECT_EQ(record.sessionRunFlag, 0);
    EXPECT_EQ(record.doDisplayMessageToUser, 0);
    EXPECT_EQ(record.threeBarcodeIDs, 1);
    EXPECT_EQ(record.portraitPackage, 1);
    EXPECT_FALSE(setMyBarcodeAppPrefToFactoryDefaults(nullptr));
}

TEST_F(BarcodeAppSettingsTest, TheMessagesSwitchDecidesBetweenAlertAndLogLine) {
    ShownMessages shown; // installs its own message setting; the station's replaces it
    registerOptionRecords();
    // Declared after shown, so it is destroyed first.
    vorn::CInstallations installations;
    installations.Install(gMessageSettingSource, barcodeAppMessageSetting);
    getMyBarcodeAppPrefs()->doDisplayMessageToUser = 0;
    DisplayNormalMessage("only in the log");
    getMyBarcodeAppPrefs()->doDisplayMessageToUser = 1;
    DisplayNormalMessage("shown to the operator");
    // One entry proves both halves: the first message was kept from the operator and the second
    // came through.
    EXPECT_EQ(shown.texts(), std::vector<std::string>{"shown to the operator"});
}

} // namespace
