/*
 * Checks what setUpSpoolerFolders does to an application folder and to the folder records in the
 * spooler's preferences. The fixture sets the preferences to their defaults and makes an empty App
 * folder; a test may then change records or the disk before it runs the setup and compares both.
 * folderOf reads where a record points now and aliasTarget where its saved alias leads, so the two
 * ways of finding a folder are checked apart.
 */
#include "spooler/app/SpoolerAppFolders.h"

#include "../settings/SpoolerSettingsFixture.h"
#include "platform/files/FileSpecs.h"
#include "settings/FolderRecordAliases.h"
#include "support/TempDir.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

fs::path utf8Path(std::string_view name) { return fs::path(std::u8string(name.begin(), name.end())); }

// The folder a record names; empty when it names none that exists.
fs::path folderOf(const tFolderFSSpec& record) {
    if (record.volume == kUnsetFolderVolume)
        return {};
    fs::path path;
    // A plain file at the recorded place counts as no folder, so the result is empty there too.
    if (pathForItem(record.volume, record.parent, record.name.text(), &path) != noErr || !fs::is_directory(path))
        return {};
    return path;
}

// The folder the record's saved alias finds.
fs::path aliasTarget(const tFolderFSSpec& record) {
    // Clearing volume and parent in a copy leaves the alias to find the folder. Validation has to
    // fill them in again before folderOf can give a path, and the caller's record keeps its
    // values.
    tFolderFSSpec copy = record;
    copy.volume = kUnsetFolderVolume;
    copy.parent = kUnsetFolderVolume;
    return validateIfAliasHandle(&copy) ? folderOf(copy) : fs::path();
}

} // namespace

class SpoolerAppFoldersTest : public SpoolerSettingsTest {
protected:
    void SetUp() override {
        SpoolerSettingsTest::SetUp();
        // The defaults are set before the test body runs, so a record edited there still has that
        // edit when setUpSpoolerFolders reads it.
        mySetAllDefaults();
        fApp = fDir / "App";
        fs::create_directories(fApp);
    }
    fs::path app(std::string_view name) const { return fApp / utf8Path(name); }

    ShownMessages fMessages;
    TempDir fDir;
    fs::path fApp;
};

TEST_F(SpoolerAppFoldersTest, TheFirstStartMakesEveryDefaultFolderAndSavesTheSettings) {
    setUpSpoolerFolders(fApp);

    EXPECT_EQ(folderOf(getMyPrintToFilePrefs()->folder), app(kPrintToFileFolderName));
    const fs::path center = app(kPrintCenterFolderName);
    for (std::string_view name : kPrintCenterSubfolderNames)
        EXPECT_TRUE(fs::is_directory(center / utf8Path(name))) << name;
    // The processed-jobs record points at one subfolder, not at the print-centre folder itself.
    EXPECT_EQ(folderOf(getMyProcessedJobsPrefs()->folder), center / "Jobs To Be Printed");
    // Sets are numbered from 1, and they all start out sharing one folder.
    for (short set = 1; set <= kSpoolerPrintToFileSetCount; ++set)
        EXPECT_EQ(folderOf(getMyPrintToFileSetPrefs(set)->folder), app(kPrintToFileSetFolderName)) << set;
    EXPECT_EQ(folderOf(getMyPrintToCDSetPrefs()->folder), app(kPrintToCDSetFolderName));
    EXPECT_TRUE(fs::is_directory(fApp / "VORN PREFERENCES FOLDER \u0192"));

    // Each alias finds its folder at the next start, and the records themselves were stored.
    EXPECT_EQ(aliasTarget(getMyPrintToFilePrefs()->folder), app(kPrintToFileFolderName));
    EXPECT_EQ(aliasTarget(getMyProcessedJobsPrefs()->folder), center / "Jobs To Be Printed");
    EXPECT_EQ(aliasTarget(getMyPrintToFileSetPrefs(3)->folder), app(kPrintToFileSetFolderName));
    const std::vector<std::string> keys = storedKeys();
    for (std::string_view key : {kSpoolerPrintToFileKey, kSpoolerProcessedJobsKey, kSpoolerPrintToCDSetKey})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

TEST_F(SpoolerAppFoldersTest, AFolderThatStillResolvesIsKeptAndNoDefaultIsMade) {
    const fs::path chosen = fDir / "Operator's Prints";
    fs::create_directories(chosen);
    tFolderFSSpec& record = getMyPrintToFilePrefs()->folder;
    FSSpec spec{};
    ASSERT_EQ(myMakeFSSpecFromPath(chosen, &spec), noErr);
    // createDefault is left as it was, so the absence of the default folder at the end comes from
    // this record resolving.
    record.volume = spec.vRefNum;
    record.parent = spec.parID;
    record.name = spec.name;
    // The alias is saved from the record, so the location fields must be filled in first.
    ASSERT_EQ(SaveFSSpecAsAliasHandle(&record), noErr);

    setUpSpoolerFolders(fApp);
    EXPECT_EQ(folderOf(getMyPrintToFilePrefs()->folder), chosen);
    EXPECT_FALSE(fs::exists(app(kPrintToFileFolderName)));
}

TEST_F(SpoolerAppFoldersTest, WithoutItsCreateDefaultWordAMissingFolderStaysUnset) {
    getMyProcessedJobsPrefs()->folder.createDefault = 0;
    getMyPrintToCDSetPrefs()->folder.createDefault = 0;
    setUpSpoolerFolders(fApp);
    EXPECT_FALSE(fs::exists(app(kPrintCenterFolderName)));
    EXPECT_FALSE(fs::exists(app(kPrintToCDSetFolderName)));
    EXPECT_EQ(getMyProcessedJobsPrefs()->folder.volume, kUnsetFolderVolume);
    // This record kept its createDefault word, so its folder is made: one record's word does not
    // hold back another's folder.
    EXPECT_TRUE(fs::is_directory(app(kPrintToFileFolderName)));
}

TEST_F(SpoolerAppFoldersTest, WhatIsThereAlreadyIsTakenAsItIsAndAFileInAFoldersPlaceIsLeftAlone) {
    // A print-centre tree with a job in it and half its subfolders.
    const fs::path toPrint = app(kPrintCenterFolderName) / "Jobs To Be Printed";
    fs::create_directories(toPrint);
    std::ofstream(toPrint / "waiting.raw") << "job";
    // A file where the print-to-file folder would be.
    std::ofstream(app(kPrintToFileFolderName)) << "operator's notes";
    // Copied before the setup, so the checks below can show that the record was not pointed at the
    // file.
    const tFolderFSSpec before = getMyPrintToFilePrefs()->folder;

    setUpSpoolerFolders(fApp);
    EXPECT_EQ(readFileText(toPrint / "waiting.raw"), "job");
    EXPECT_EQ(folderOf(getMyProcessedJobsPrefs()->folder), toPrint);
    EXPECT_TRUE(fs::is_directory(app(kPrintCenterFolderName) / "Jobs In Spool"));

    EXPECT_EQ(readFileText(app(kPrintToFileFolderName)), "operator's notes");
    EXPECT_EQ(getMyPrintToFilePrefs()->folder.volume, before.volume);
    EXPECT_EQ(getMyPrintToFilePrefs()->folder.parent, before.parent);
    // This is an ASSERT because front() on an empty list is undefined.
    ASSERT_FALSE(fMessages.texts().empty());
    EXPECT_NE(fMessages.texts().front().find("could not be made"), std::string::npos);
}
