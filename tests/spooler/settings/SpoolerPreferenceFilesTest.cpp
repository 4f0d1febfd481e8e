/*
 * Exports the spooler's settings to property list files, imports such files and checks the stored
 * keys, the records in memory and the messages shown. writeFile builds input files with a chosen
 * dictionary name and creator, and setValue makes the stored form of an edited set. The fixture's
 * in-memory store stands behind it all, and the file dialogs are headless ones that answer from a
 * queue. Tests that import into a running spooler call startSpoolerSettings first, so the store
 * already holds values the import could damage.
 */
#include "SpoolerSettingsFixture.h"

#include "platform/files/SideFiles.h"
#include "platform/framework/FileDialogs.h"
#include "spooler/settings/SpoolerPreferenceFiles.h"
#include "support/TempDir.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/ShownMessages.h"

#include <algorithm>
#include <ctime>
#include <set>
#include <string>

namespace {

using Bytes = std::vector<unsigned char>;

class SpoolerPreferenceFiles : public SpoolerSettingsTest {
protected:
    // The headless dialogs are shared by the whole process; without the reset, queued choices and
    // recorded requests would carry over into the next test.
    void TearDown() override {
        THeadlessFileDialogs::shared().reset();
        SpoolerSettingsTest::TearDown();
    }

    // A settings file holding these settings under the dictionary name, with the creator.
    std::filesystem::path writeFile(const tPropertyListDictionary& settings, std::string_view dictionary,
                                    OSType creator) {
        const std::filesystem::path path = fFolder / "in.plist";
        tPropertyListDictionary root;
        // The settings sit one level down, under the dictionary's name, and not at the root of the
        // file.
        root[std::string(dictionary)] = tPropertyListValue{settings};
        EXPECT_EQ(writePropertyListFile(path, root, ePropertyListFormat::xml), noErr);
        // The creator is kept with the file and is no part of the property list, so the file has
        // to exist before it can be set.
        EXPECT_EQ(WriteNSHFSCreatorCode(path, creator), noErr);
        return path;
    }

    static std::set<std::string> keysOf(const tPropertyListDictionary& settings) {
        std::set<std::string> keys;
        for (const auto& [key, value] : settings)
            keys.insert(key);
        return keys;
    }

    // The stored value of set `set` after `edit`, the record then put back.
    static tPropertyListValue setValue(short set, void (*edit)(tSpecialPrintToFilePref&)) {
        // makeValue builds from the global record, so the edit is made there and undone once the
        // value is taken. The record in memory is then unchanged, and an import has to bring the
        // edit in by itself.
        tSpecialPrintToFilePref& record = *getMyPrintToFileSetPrefs(set);
        const tSpecialPrintToFilePref kept = record;
        edit(record);
        const tDefaultsValue value = registeredSettingsRecord("PrintToFileSet ")->makeValue(set);
        record = kept;
        return propertyListValue(value);
    }

    TempDir fFolder;
};

TEST_F(SpoolerPreferenceFiles, ExportCarriesOnlyTheSpoolersKeysThatAreStored) {
    // A mix of keys: 4511 belongs to the folder of set 1 and 4506 to the spool folder, so both are
    // exported; "AliasHandle 12" and "inputPref" are not the spooler's and must stay out.
    WriteToMyUserDefaults(Bytes(350, 0), "printServerPref", false);
    WriteToMyUserDefaults(Bytes(726, 0), "PrintToFileSet 2", false);
    WriteToMyUserDefaults(Bytes(40, 1), "AliasHandle 4511", false);
    WriteToMyUserDefaults(Bytes(40, 1), "AliasHandle 4506", false);
    WriteToMyUserDefaults(Bytes(40, 1), "AliasHandle 12", false);
    WriteToMyUserDefaults(Bytes(164, 1), "inputPref", true);
    const tPropertyListDictionary root = CopyUserPreferencesToDictionary();
    EXPECT_EQ(keysOf(root), std::set<std::string>{"Vorn-Processor v14 Prefs Dictionary"});
    ASSERT_NE(settingsDictionaryOf(root), nullptr);
    // Sets that were never stored, such as "PrintToFileSet 1", do not appear either: the export
    // takes what is in the store and does not fill in factory values.
    EXPECT_EQ(keysOf(*settingsDictionaryOf(root)),
              (std::set<std::string>{"printServerPref", "PrintToFileSet 2", "AliasHandle 4511", "AliasHandle 4506"}));

    const std::filesystem::path path = fFolder / "out.plist";
    ASSERT_EQ(SaveToNewPreferencesFile(path), noErr);
    tFinderInfo info;
    ASSERT_EQ(readFinderInfo(path, &info), noErr);
    EXPECT_EQ(info.creator, fourCC("KUVb"));
}

TEST_F(SpoolerPreferenceFiles, AnExportedFileImportsIntoAFreshSpoolerByteForByte) {
    startSpoolerSettings();
    getMyPrintToFileSetPrefs(3)->baseName.assign("Team");
    getMyProcessedJobsPrefs()->reserved[7] = 7;
    myNewSavePreferences();
    WriteToMyUserDefaults(Bytes(40, 1), "AliasHandle 4513", true);
    // Taken after the last write, so the alias is part of what the fresh store has to match.
    const tDefaultsEntries exported = fStore.saved();
    const std::filesystem::path path = fFolder / "out.plist";
    ASSERT_EQ(SaveToNewPreferencesFile(path), noErr);

    // An empty store and factory records stand for a fresh spooler; whatever the checks below find
    // has come out of the file.
    CMemoryUserDefaultsBackend fresh;
    setUserDefaultsBackend(&fresh);
    mySetAllDefaults();
    ShownMessages shown;
    tSettingsImportReport report;
    ASSERT_TRUE(LoadSpoolerPreferencesFile(path, &report));
    EXPECT_TRUE(report.skipped.empty());
    EXPECT_TRUE(shown.texts().empty());
    EXPECT_EQ(fresh.saved(), exported);
    EXPECT_EQ(getMyPrintToFileSetPrefs(3)->baseName, Str63("Team"));
    EXPECT_EQ(getMyProcessedJobsPrefs()->reserved[7], 7);
    // The store is set by address and the fresh one is local to this test, so the fixture's store
    // goes back before it disappears.
    setUserDefaultsBackend(&fStore);
}

TEST_F(SpoolerPreferenceFiles, ImportTakesOnlySoundSpoolerKeysValidatesThemAndSaysWhatItSkipped) {
    startSpoolerSettings();
    // A value the file also tries to set; the check further down expects the 64 "h" bytes to be
    // still there.
    WriteToMyUserDefaults(Bytes(64, 'h'), "settingsPasswordHash", true);
    tPropertyListDictionary settings;
    // Foreign or out-of-range keys.
    settings["inputPref"] = propertyListValue(Bytes(164, 1));
    settings["settingsPasswordHash"] = propertyListValue(Bytes(64, 'x'));
    settings["AliasHandle 12"] = propertyListValue(Bytes(40, 1));
    // The sets run from 1 to 4, so this key is refused for its number although its 726 bytes are
    // the right size.
    settings["PrintToFileSet 5"] = propertyListValue(Bytes(726, 0));
    // Unsound values of the spooler's own keys.
    settings["printServerPref"] = propertyListValue(Bytes(10, 0));
    // Two kinds of unsound value: 10 bytes where the record takes 350, and text where data is
    // expected.
    settings["ProcessedJobsPref"] = tPropertyListValue{std::string("folder")};
    // Sound, but pointing its alias at the spool folder's and with a format that does not exist.
    settings["PrintToFileSet 1"] = setValue(1, [](tSpecialPrintToFilePref& set) {
        set.folder.aliasID = 4506;
        set.fileType = 0;
        set.baseName.assign("Imported");
    });
    settings["AliasHandle 4511"] = propertyListValue(Bytes(40, 2));
    const std::filesystem::path path = writeFile(settings, "Vorn-Processor v14 Prefs Dictionary", fourCC("KUVb"));

    ShownMessages shown;
    tSettingsImportReport report;
    ASSERT_TRUE(LoadSpoolerPreferencesFile(path, &report));
    EXPECT_EQ(std::set<std::string>(report.stored.begin(), report.stored.end()),
              (std::set<std::string>{"PrintToFileSet 1", "AliasHandle 4511"}));
    // The six are inputPref, settingsPasswordHash, AliasHandle 12, PrintToFileSet 5,
    // printServerPref and ProcessedJobsPref. A skipped key does not fail the import; the two sound
    // ones are still stored.
    EXPECT_EQ(report.skipped.size(), 6u);
    const std::vector<std::string> texts = shown.texts();
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.starts_with("Skipped 6 settings of \"in.plist\""); }),
              1);

    EXPECT_FALSE(ReadFromMyUserDefaults("inputPref"));
    EXPECT_FALSE(ReadFromMyUserDefaults("AliasHandle 12"));
    EXPECT_EQ(defaultsData(ReadFromMyUserDefaults("settingsPasswordHash")), Bytes(64, 'h'));
    // Still the 350 bytes stored when the settings started, not the 10 from the file.
    EXPECT_EQ(defaultsData(ReadFromMyUserDefaults("printServerPref"))->size(), 350u);

    const tSpecialPrintToFilePref& set1 = *getMyPrintToFileSetPrefs(1);
    EXPECT_EQ(set1.baseName, Str63("Imported"));
    // Validation gave set 1 its own alias id back in place of 4506 and turned format 0 into 3,
    // while the sound base name came through as imported.
    EXPECT_EQ(set1.folder.aliasID, 4511);
    EXPECT_EQ(set1.fileType, 3);
    // The store holds the validated set too.
    EXPECT_EQ(ReadFromMyUserDefaults("PrintToFileSet 1"), registeredSettingsRecord("PrintToFileSet ")->makeValue(1));
}

TEST_F(SpoolerPreferenceFiles, APhotoStationFileLoadsNothing) {
    startSpoolerSettings();
    const tDefaultsEntries before = fStore.saved();
    // The key is one of the spooler's and 350 bytes is its stored size; the creator is KUVz, where
    // the files that import carry KUVb.
    const std::filesystem::path path =
        writeFile({{"printServerPref", propertyListValue(Bytes(350, 1))}}, kPrefsDictionaryKey, fourCC("KUVz"));
    ShownMessages shown;
    EXPECT_FALSE(LoadSpoolerPreferencesFile(path));
    EXPECT_EQ(fStore.saved(), before);
    // The refusal is said, naming the file.
    ASSERT_EQ(THeadlessAlerts::shared().shown().size(), 1u);
    EXPECT_NE(shown.texts().back().find(path.filename().string()), std::string::npos) << shown.texts().back();
}

TEST_F(SpoolerPreferenceFiles, ImportOverwritesStoredKeys) {
    startSpoolerSettings();
    const std::filesystem::path path = writeFile(
        {{"PrintToFileSet 2", setValue(2, [](tSpecialPrintToFilePref& set) { set.extension.assign(".PNG"); })}},
        "Vorn-Processor v14 Prefs Dictionary", fourCC("KUVb"));
    ASSERT_TRUE(LoadSpoolerPreferencesFile(path));
    EXPECT_EQ(getMyPrintToFileSetPrefs(2)->extension, Str31(".PNG"));
    // Puts the records back to their defaults and reads them from the store, which shows that the
    // import saved the extension and did not only change it in memory.
    mySetAllDefaults();
    myNewReadPreferences();
    EXPECT_EQ(getMyPrintToFileSetPrefs(2)->extension, Str31(".PNG"));
}

TEST_F(SpoolerPreferenceFiles, TheSaveDialogProposesTheDatedNameInThePreferencesFolder) {
    ShownMessages shown; // the application folder is a temporary one
    // Chosen without an extension; the required "plist" is added on saving, so the file checked
    // for below is chosen.plist.
    const std::filesystem::path path = fFolder / "chosen";
    THeadlessFileDialogs::shared().queueChoice(path);
    ASSERT_TRUE(SaveSpoolerPreferencesToFile());
    ASSERT_EQ(THeadlessFileDialogs::shared().saveRequests().size(), 1u);
    const tSaveFileRequest request = THeadlessFileDialogs::shared().saveRequests()[0];
    EXPECT_EQ(request.title, "Save Preferences to File...");
    EXPECT_EQ(request.prompt, "Please Enter the Name of the Preference File to Save...");
    EXPECT_EQ(request.requiredExtension, "plist");
    EXPECT_EQ(request.proposedName, defaultPreferencesFileName());
    EXPECT_EQ(request.startFolder.filename().string(), "VORN PREFERENCES FOLDER \xC6\x92");
    EXPECT_TRUE(std::filesystem::exists(fFolder / "chosen.plist"));
    EXPECT_EQ(THeadlessAlerts::shared().lastShown()->paramTexts[0], "Preference File Saved at:");
}

TEST_F(SpoolerPreferenceFiles, CancellingEitherDialogChangesNothing) {
    startSpoolerSettings();
    const tDefaultsEntries before = fStore.saved();
    // No choice is queued, so each dialog answers as if cancelled. The request to open is recorded
    // all the same, which lets its prompt be checked.
    EXPECT_FALSE(SaveSpoolerPreferencesToFile());
    EXPECT_FALSE(LoadSpoolerPreferencesFromFile());
    ASSERT_EQ(THeadlessFileDialogs::shared().openRequests().size(), 1u);
    EXPECT_EQ(THeadlessFileDialogs::shared().openRequests()[0].prompt, "Please Choose the Pref File to LOAD From...");
    EXPECT_EQ(fStore.saved(), before);
}

TEST_F(SpoolerPreferenceFiles, TheDefaultNameIsTheSpoolersWithTheLocalDate) {
    std::tm day{};
    // tm_year counts from 1900 and tm_mon from 0, so month 2 is March. Noon keeps the date well
    // away from midnight, and -1 leaves it to mktime to find out whether summer time applies.
    day.tm_year = 2024 - 1900;
    day.tm_mon = 2;
    day.tm_mday = 5;
    day.tm_hour = 12;
    day.tm_isdst = -1;
    EXPECT_EQ(defaultPreferencesFileName(std::mktime(&day)), "Vorn-Processor v14 Pref on 2024-03-05");
}

} // namespace
