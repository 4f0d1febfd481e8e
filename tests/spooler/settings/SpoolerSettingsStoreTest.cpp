/*
 * Runs the spooler's settings records through a store held by the fixture: start, edit, save, read
 * back, and compare with factory values. The records are reached through global getters, so a test
 * changes them in place and the save and read passes carry them to and from the store. Values the
 * passes must refuse or correct are planted either in the store, as raw bytes, or in the records
 * before a save. startSpoolerSettings comes before the saves and reads, since it sets up the key
 * table and records they work on. The last test swaps that key table for the default one to show
 * which keys belong to which.
 */
#include "SpoolerSettingsFixture.h"

#include "settings/SettingsPasses.h"
#include "spooler/settings/SpoolerPrintServerPrefs.h"
#include "utilities/operator/ShownMessages.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

using Bytes = std::vector<unsigned char>;

TEST_F(SpoolerSettingsTest, AnEmptyStoreGivesFactoryValuesAndTheFirstStartStoresEveryKey) {
    // Both records are set away from their factory values first, so the comparisons below can pass
    // only if the start itself resets them.
    getMyPrintToFileSetPrefs(3)->fileType = 9;
    getMyPrintServerPrefs()->backgroundPrinting = 0;
    startSpoolerSettings();
    EXPECT_EQ(storedKeys(), (std::vector<std::string>{"PrintToCDSetPref", "PrintToFilePref", "PrintToFileSet 1",
                                                      "PrintToFileSet 2", "PrintToFileSet 3", "PrintToFileSet 4",
                                                      "ProcessedJobsPref", "printServerPref"}));
    // Reference records are filled by the factory functions alone and compared as big-endian
    // bytes, which covers the fields together instead of one by one.
    tSpecialPrintToFilePref set3;
    setMyPrintToFileSetPrefsToFactoryDefaults(&set3, 3);
    EXPECT_EQ(bigEndianBytes(*getMyPrintToFileSetPrefs(3)), bigEndianBytes(set3));
    tPrintServerPrefs server;
    setMySpoolerPrintServerPrefToFactoryDefaults(&server);
    EXPECT_EQ(bigEndianBytes(*getMyPrintServerPrefs()), bigEndianBytes(server));
    // A numbered key such as "PrintToFileSet 3" has no row under its full name, so it is matched
    // to its row first and the row's own key gives the nominal length.
    for (const auto& [key, value] : fStore.saved())
        EXPECT_EQ(defaultsData(value)->size(), findSettingsKeyRow(matchSettingsKey(key)->row->key)->nominalLength)
            << key;
}

// One edit an operator makes to a record, and how to see it again.
struct tEditCase {
    const char* name;
    std::function<void()> edit;
    std::function<bool()> kept;
};

// Each edit must pick a value that differs from the factory one; otherwise the check after
// mySetAllDefaults stops the test.
const tEditCase kEditCases[] = {
    {"SecondSet", [] { getMyPrintToFileSetPrefs(2)->baseName.assign("Class"); },
     [] { return getMyPrintToFileSetPrefs(2)->baseName == Str63("Class"); }},
    {"SpoolerSwitch", [] { getMyPrintServerPrefs()->keepFinishedJobs = 1; },
     [] { return getMyPrintServerPrefs()->keepFinishedJobs == 1; }},
    {"PrintToFile", [] { getMyPrintToFilePrefs()->namingMethod = kPrintToFileNameDateTime; },
     [] { return getMyPrintToFilePrefs()->namingMethod == kPrintToFileNameDateTime; }},
    {"ProcessedJobs", [] { getMyProcessedJobsPrefs()->folder.createDefault = 0; },
     [] { return getMyProcessedJobsPrefs()->folder.createDefault == 0; }},
    {"PrintToCD", [] { getMyPrintToCDSetPrefs()->extension.assign(".tif"); },
     [] { return getMyPrintToCDSetPrefs()->extension == Str31(".tif"); }},
};

TEST_F(SpoolerSettingsTest, SavedEditsOutliveARestart) {
    for (const tEditCase& c : kEditCases) {
        SCOPED_TRACE(c.name);
        startSpoolerSettings();
        c.edit();
        myNewSavePreferences();
        // Resetting the records without saving leaves the store as it was. Once the edit is seen
        // to be gone, only the next start's read can bring it back.
        mySetAllDefaults();
        ASSERT_FALSE(c.kept());
        startSpoolerSettings();
        EXPECT_TRUE(c.kept());
    }
}

TEST_F(SpoolerSettingsTest, ARefusedValueKeepsItsFactoryValuesAndIsReportedWhileTheRestIsRead) {
    ShownMessages shown;
    startSpoolerSettings();
    // Set 1 is saved as 9 and then overwritten with ten bytes, a wrong length. Reading 3
    // afterwards shows that the factory value came back, not the 9 left in memory, while set 2
    // still gets its 8.
    getMyPrintToFileSetPrefs(1)->fileType = 9;
    getMyPrintToFileSetPrefs(2)->fileType = 8;
    myNewSavePreferences();
    WriteToMyUserDefaults(Bytes(10, 1), "PrintToFileSet 1", true);
    myNewReadPreferences();
    EXPECT_EQ(getMyPrintToFileSetPrefs(1)->fileType, 3);
    EXPECT_EQ(getMyPrintToFileSetPrefs(2)->fileType, 8);
    ASSERT_EQ(shown.texts().size(), 1u);
    EXPECT_NE(shown.texts()[0].find("\"PrintToFileSet 1\""), std::string::npos);
}

TEST_F(SpoolerSettingsTest, ASeparatorLongerThanItsFieldIsRefused) {
    ShownMessages shown;
    startSpoolerSettings();
    getMyPrintToFileSetPrefs(4)->nameText1.assign("12345678");
    Bytes value = defaultsData(registeredSettingsRecord("PrintToFileSet ")->makeValue(4)).value();
    // The stored form of a full eight-character string is its length byte, 8, followed by the
    // characters. Searching for that pattern finds the field without fixing its offset in the
    // test.
    const Bytes separator{8, '1', '2', '3', '4', '5', '6', '7', '8'};
    const auto at = std::search(value.begin(), value.end(), separator.begin(), separator.end());
    // The length byte is written through this iterator next, so a failed search has to end the
    // test here.
    ASSERT_NE(at, value.end());
    *at = 9;
    WriteToMyUserDefaults(value, "PrintToFileSet 4", true);
    myNewReadPreferences();
    EXPECT_EQ(getMyPrintToFileSetPrefs(4)->nameText1, PascalString<8>(""));
    EXPECT_EQ(shown.texts().size(), 1u);
}

TEST_F(SpoolerSettingsTest, ReadingValidatesTheStoredRecords) {
    startSpoolerSettings();
    // Saving stores these values as they are; the correction happens on reading. File type 1 comes
    // back as 3, the switch value 7 as 1, and alias 4511 as the folder's own alias ID.
    getMyPrintToFileSetPrefs(2)->fileType = 1;
    getMyPrintServerPrefs()->keepFinishedJobs = 7;
    getMyPrintToFilePrefs()->folder.aliasID = 4511;
    getMyPrintToFilePrefs()->fileType = 1;
    myNewSavePreferences();
    myNewReadPreferences();
    EXPECT_EQ(getMyPrintToFileSetPrefs(2)->fileType, 3);
    EXPECT_EQ(getMyPrintServerPrefs()->keepFinishedJobs, 1);
    EXPECT_EQ(getMyPrintToFilePrefs()->folder.aliasID, kPrintToFileFolderAliasID);
    EXPECT_EQ(getMyPrintToFilePrefs()->fileType, 3);
}

TEST_F(SpoolerSettingsTest, ThePhotoStationsKeysAreNotTheSpoolersAndComeBackWithItsTable) {
    WriteToMyUserDefaults(Bytes(164, 1), "inputPref", true);
    startSpoolerSettings();
    EXPECT_EQ(settingsKeyStatus("inputPref"), tSettingsKeyStatus::unknown);
    EXPECT_EQ(settingsKeyStatus("PrintToFileSet 2"), tSettingsKeyStatus::registered);
    EXPECT_EQ(settingsKeyStatus("PrintToFileSet 5"), tSettingsKeyStatus::unknown);
    EXPECT_EQ(settingsKeyStatus("AliasHandle 4511"), tSettingsKeyStatus::known);
    EXPECT_EQ(defaultsData(ReadFromMyUserDefaults("inputPref")), Bytes(164, 1));

    // Installing an empty span brings back the default table and returns the one that was in
    // place, which is how the test gets hold of the spooler's. After the swap inputPref is known
    // again, the numbered sets are not, and printServerPref has a row in this table too.
    const std::span<const tSettingsKeyInfo> spooler = installSettingsKeyTable({});
    EXPECT_EQ(spooler.data(), spoolerSettingsKeyTable().data());
    EXPECT_TRUE(registeredSettingsRecords().empty()); // they named rows of the other table
    EXPECT_EQ(settingsKeyStatus("inputPref"), tSettingsKeyStatus::known);
    EXPECT_EQ(settingsKeyStatus("PrintToFileSet 2"), tSettingsKeyStatus::unknown);
    EXPECT_NE(findSettingsKeyRow("printServerPref"), nullptr);
}

} // namespace
