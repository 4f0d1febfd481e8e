/*
 * Tests what happens around opening an older settings file: backing it up, refusing it by version,
 * and loading another file in its place. Real files are made in a temporary folder through the
 * side-file storage, and headless alerts and file dialogs give queued answers instead of asking a
 * user. A test makes its files first, then opens the settings file so that it is the current
 * resource file, queues the answers and calls checkForValidVersionNumber. A small marker resource
 * shows whose contents the settings file holds afterwards.
 */
#include "settings/OlderSettingsFileFlows.h"

#include "platform/files/SideFiles.h"
#include "platform/framework/FileDialogs.h"
#include "platform/resources/ResourceManager.h"
#include "platform/resources/SideFileForkStorage.h"
#include "settings/OlderSettingsFile.h"
#include "settings/OlderSettingsResources.h"
#include "support/TempDir.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

class OlderSettingsFileFlows : public ::testing::Test {
protected:
    OlderSettingsFileFlows() {
        fInstallations.Install(gResourceForkStorage, &sideFileForkStorage());
        THeadlessFileDialogs::shared().reset();
    }
    // Open resource files are closed while their storage is still installed and the temporary
    // folder still exists; the members go only after this body has run.
    ~OlderSettingsFileFlows() override {
        vorn::closeAllResourceFiles();
        THeadlessFileDialogs::shared().reset();
        fInstallations.Restore();
    }

    // A settings file holding a version record and one marker resource.
    std::filesystem::path makeFile(const std::string& name, SInt16 version, OSType creator = kPrefFileCreator) {
        const std::filesystem::path file = fFolder / name;
        FSpCreateResFile(file, creator, kPrefFileType, 0);
        // Saving below takes no file argument and goes to the current resource file, so the new
        // file has to be open first. Permission 3 opens it for reading and writing.
        const SInt16 refNum = FSpOpenResFile(file, 3);
        EXPECT_GT(refNum, 0);
        tPrefStruct record;
        record.version = version;
        SaveStoredRecord(record, kPrefVersionResID, "Version", kPrefResType);
        // The first byte repeats the version, so a file made with version 18 carries {18, 'M'} and
        // can be told from one made with 17.
        const Bytes marker{UInt8(version), 'M'};
        SaveStruct(marker.data(), 6000, "marker", long(marker.size()), kPrefResType);
        CloseResFile(refNum);
        return file;
    }
    SInt16 openSettings(const std::filesystem::path& file) {
        const SInt16 refNum = FSpOpenResFile(file, 3);
        EXPECT_GT(refNum, 0);
        return refNum;
    }
    // Reads from the current resource file, so call it only after openSettings.
    static Bytes marker() {
        Bytes bytes(2, 0);
        EXPECT_EQ(ReadStruct2(bytes.data(), long(bytes.size()), kPrefResType, 6000), kReadStructDone);
        return bytes;
    }

    ShownMessages fMessages;
    TempDir fFolder;

private:
    vorn::CInstallations fInstallations;
};

TEST_F(OlderSettingsFileFlows, OldFileIsCopiedBeforeItIsReadAndTheOriginalIsUntouched) {
    const auto file = makeFile(std::string(prefFileName), 15);
    // Taken before the file is opened, so the comparisons at the end cover whatever the version
    // check does to the file.
    const Bytes original = readResourceFork(file);
    openSettings(file);
    tPrefStruct record;
    EXPECT_TRUE(checkForValidVersionNumber(&record, true));
    EXPECT_EQ(record.version, 15);

    // The backup lies in the same folder, with the version number added straight to the file's
    // name.
    const auto backup = fFolder / "VORN-X v13 Prefs15";
    EXPECT_EQ(backupPrefFilePath(file, 15), backup);
    tFinderInfo info;
    ASSERT_EQ(readFinderInfo(backup, &info), noErr);
    EXPECT_EQ(info.type, kPrefFileType);
    EXPECT_EQ(info.creator, kPrefFileCreator);
    EXPECT_EQ(readResourceFork(backup), original);
    EXPECT_EQ(readResourceFork(file), original);
    EXPECT_TRUE(fMessages.texts().empty()) << "a backup reports nothing";
}

TEST_F(OlderSettingsFileFlows, NoBackupWithoutTheFlagOrFromVersion16) {
    for (const auto& [version, flag] : {std::pair{SInt16(15), false}, std::pair{SInt16(16), true}}) {
        const auto file = makeFile("settings " + std::to_string(version), version);
        openSettings(file);
        tPrefStruct record;
        EXPECT_TRUE(checkForValidVersionNumber(&record, flag));
        EXPECT_FALSE(std::filesystem::exists(backupPrefFilePath(file, version))) << version;
        // Closes this round's file, so the next round reads its version from its own file.
        vorn::closeAllResourceFiles();
    }
}

TEST_F(OlderSettingsFileFlows, AnExistingBackupIsNeverOverwritten) {
    const auto file = makeFile(std::string(prefFileName), 14);
    // Takes the name that the backup of a version 14 file would get. Its own version, 3, makes its
    // contents differ, so an overwrite would show.
    const auto earlier = makeFile("VORN-X v13 Prefs14", 3);
    const Bytes earlierFork = readResourceFork(earlier);
    openSettings(file);
    EXPECT_EQ(myDuplicateResFile(file, 14), dupFNErr);
    EXPECT_EQ(readResourceFork(earlier), earlierFork);
}

TEST_F(OlderSettingsFileFlows, TooOldFileShowsAlert4001AndFails) {
    const auto file = makeFile(std::string(prefFileName), 13);
    openSettings(file);
    tPrefStruct record;
    EXPECT_FALSE(checkForValidVersionNumber(&record, true));
    ASSERT_TRUE(THeadlessAlerts::shared().lastShown());
    EXPECT_EQ(THeadlessAlerts::shared().lastShown()->alertID, kPrefFileTooOldAlert);
    // The backup is made even though the file is then refused.
    EXPECT_TRUE(std::filesystem::exists(backupPrefFilePath(file, 13)));
    // The refused file is still open here; ReadFile must return false to its caller instead of
    // ending the program.
    EXPECT_FALSE(TVorn1000Preferences().ReadFile()) << "reported, not ended";
}

struct tTooNewCase {
    const char* label;
    short alertAnswer;
    const char* chosen; // null: the dialog is cancelled
    SInt16 chosenVersion;
    OSType chosenCreator;
    bool expected;
    Bytes expectedMarker;
    size_t alertsShown; // alert 4003 and any message after it
};

class TooNewFileTest : public OlderSettingsFileFlows, public ::testing::WithParamInterface<tTooNewCase> {};

TEST_P(TooNewFileTest, Alert4003DecidesWhetherAnotherFileIsLoaded) {
    const tTooNewCase& c = GetParam();
    const auto file = makeFile(std::string(prefFileName), 18);
    if (c.chosen) {
        const auto other = makeFile(c.chosen, c.chosenVersion, c.chosenCreator);
        THeadlessFileDialogs::shared().queueChoice(other);
    } else {
        // A null name stands for a user who opens the dialog and then cancels it.
        THeadlessFileDialogs::shared().queueCancel();
    }
    // Opened after the other file was made and closed, so the settings file is the current one
    // during the check.
    openSettings(file);
    THeadlessAlerts::shared().queueAnswer(kPrefFileTooNewAlert, c.alertAnswer);
    tPrefStruct record;
    EXPECT_EQ(checkForValidVersionNumber(&record, true), c.expected);
    EXPECT_EQ(marker(), c.expectedMarker);
    EXPECT_EQ(fMessages.texts().size(), c.alertsShown);
    EXPECT_EQ(THeadlessFileDialogs::shared().openRequests().size(),
              c.alertAnswer == kLoadAnotherPrefFileItem ? 1u : 0u);
    // The marker is read a second time after closing and reopening, which shows that the outcome
    // reached the disk and not just the open file.
    vorn::closeAllResourceFiles();
    openSettings(file);
    EXPECT_EQ(marker(), c.expectedMarker) << "the settings file on disk";
}

// Only LoadSound succeeds, and the settings file then holds the chosen file's marker, 17. A file
// with a foreign creator is refused with a second message and the marker stays 18. Quit never
// opens the dialog, so its queued choice goes unused.
INSTANTIATE_TEST_SUITE_P(
    Answers, TooNewFileTest,
    ::testing::Values(tTooNewCase{"Quit", 1, "other", 17, kPrefFileCreator, false, {18, 'M'}, 1},
                      tTooNewCase{"LoadCancelled", 4, nullptr, 0, 0, false, {18, 'M'}, 1},
                      tTooNewCase{"LoadSound", 4, "other", 17, kPrefFileCreator, true, {17, 'M'}, 1},
                      tTooNewCase{"LoadForeign", 4, "other", 17, fourCC("ttxt"), false, {18, 'M'}, 2}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(OlderSettingsFileFlows, ForeignFileMessageNamesTheFile) {
    const auto file = makeFile(std::string(prefFileName), 17);
    const auto other = makeFile("Other Prefs", 17, fourCC("ttxt"));
    openSettings(file);
    THeadlessFileDialogs::shared().queueChoice(other);
    EXPECT_FALSE(myLoadNewPrefFileWithNewCopyAllResource(kPrefFileCreator));
    EXPECT_EQ(fMessages.texts(),
              std::vector<std::string>{"\"Other Prefs\"\rIs Not A Valid Vorn-2000 Preference File!"});
    const auto asked = THeadlessFileDialogs::shared().openRequests();
    ASSERT_EQ(asked.size(), 1u);
    // The dialog starts in the folder of the open settings file and offers only files of the
    // settings type; the creator is checked after the choice, as this case shows.
    EXPECT_EQ(asked[0].startFolder, file.parent_path());
    EXPECT_EQ(asked[0].fileTypes, std::vector<OSType>{kPrefFileType});
}

} // namespace
