/*
 * Tests how a work folder is found again from a stored record, and how one is made or reported
 * missing. AttemptToFindFolder is tried with the volume number, folder ID and record made stale
 * one at a time, to show which of them it falls back on. AttemptToCreateDefaultFolder is then run
 * with its create flag on and off, while the fixtures collect status lines and messages apart from
 * each other. Both functions hand results back through their arguments, so the tests also check
 * what is left untouched on failure.
 */
#include "utilities/startup/WorkFolders.h"

#include "platform/files/FileSpecs.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/FolderTreeFixture.h"
#include "utilities/operator/LogFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FolderLocationRecord, IsTheSpecificationThenTheVolumeName) {
    tmyFSSpec record;
    record.fsSpec.vRefNum = -2;
    record.fsSpec.parID = 0x01020304;
    record.fsSpec.name.assign("Spool");
    record.volumeName.assign("Photos");
    // 102 bytes: 2 for the volume number, 4 for the parent ID, 64 for the name with its length
    // byte, and 32 for the volume name with its own. The names therefore start at 6 and 70.
    std::vector<unsigned char> bytes(102);
    writeRecord(record, bytes, ByteOrder::big);
    // -2 is FFFE in 16 bits, high byte first.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    EXPECT_EQ(bytes[2], 0x01);
    EXPECT_EQ(bytes[5], 0x04);
    EXPECT_EQ(bytes[6], 5);
    EXPECT_EQ(bytes[70], 6);
    EXPECT_EQ(std::string(bytes.begin() + 71, bytes.begin() + 77), "Photos");
    tmyFSSpec back;
    readRecord(back, bytes, ByteOrder::big);
    EXPECT_EQ(back.fsSpec.parID, record.fsSpec.parID);
    EXPECT_EQ(back.volumeName, record.volumeName);
}

class FindWorkFolderTest : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        fSpoolID = makeFolder("Spool");
        // The record describes Spool by parent and name, in the root of the disk. fSpoolID is the
        // folder's own ID, so the two ways of finding it can be broken separately.
        ASSERT_EQ(FSMakeFSSpec(diskRefNum(), fsRtDirID, Str255("Spool"), &fRecord.fsSpec), noErr);
        fRecord.volumeName.assign("Photos");
    }
    SInt32 fSpoolID = 0;
    tmyFSSpec fRecord;
};

TEST_F(FindWorkFolderTest, AnUnsetVolumeIsNotLookedFor) {
    SInt32 dirID = fSpoolID;
    // An arbitrary value that shows the argument was not written.
    SInt16 found = 77;
    EXPECT_FALSE(AttemptToFindFolder(kUnsetVolumeRefNum, &dirID, &fRecord, found));
    EXPECT_EQ(dirID, fSpoolID);
    EXPECT_EQ(found, 77);
}

TEST_F(FindWorkFolderTest, WhereItWas) {
    SInt32 dirID = fSpoolID;
    SInt16 found = 0;
    EXPECT_TRUE(AttemptToFindFolder(diskRefNum(), &dirID, &fRecord, found));
    EXPECT_EQ(found, diskRefNum());
    EXPECT_EQ(dirID, fSpoolID);
}

TEST_F(FindWorkFolderTest, TheRecordCorrectsAStaleFolderId) {
    // Not Spool's ID, so success must come from the record, and the ID is rewritten to match.
    SInt32 dirID = 12345;
    SInt16 found = 0;
    EXPECT_TRUE(AttemptToFindFolder(diskRefNum(), &dirID, &fRecord, found));
    EXPECT_EQ(dirID, fSpoolID);
}

TEST_F(FindWorkFolderTest, TheVolumeNameIsComparedIgnoringCase) {
    fRecord.volumeName.assign("PHOTOS");
    SInt32 dirID = 12345;
    SInt16 found = 0;
    EXPECT_TRUE(AttemptToFindFolder(diskRefNum(), &dirID, &fRecord, found));
    EXPECT_EQ(dirID, fSpoolID);
}

TEST_F(FindWorkFolderTest, ByItsIdWhenTheRecordNamesNothing) {
    // The record now leads nowhere, while the ID still belongs to the folder.
    fRecord.fsSpec.name.assign("Renamed away");
    SInt32 dirID = fSpoolID;
    SInt16 found = 0;
    EXPECT_TRUE(AttemptToFindFolder(diskRefNum(), &dirID, &fRecord, found));
    EXPECT_EQ(dirID, fSpoolID);
}

TEST_F(FindWorkFolderTest, OnTheVolumeOfTheStoredNameWhenTheNumberChanged) {
    SInt32 dirID = fSpoolID;
    SInt16 found = 0;
    // The number given belongs to another volume. The search moves to the one called "Photos", and
    // found returns that volume's number.
    EXPECT_TRUE(AttemptToFindFolder(rootRefNum(), &dirID, &fRecord, found));
    EXPECT_EQ(found, diskRefNum());
}

TEST_F(FindWorkFolderTest, ByIdOnTheGivenVolumeWhenTheNameIsGone) {
    // No volume has this name, so the ID is tried on the volume passed in.
    fRecord.volumeName.assign("Old Disk");
    SInt32 dirID = fSpoolID;
    SInt16 found = 0;
    EXPECT_TRUE(AttemptToFindFolder(diskRefNum(), &dirID, &fRecord, found));
    EXPECT_EQ(found, diskRefNum());
}

TEST_F(FindWorkFolderTest, NowhereToBeFound) {
    std::filesystem::remove(disk() / "Spool");
    SInt32 dirID = fSpoolID;
    SInt16 found = 0;
    EXPECT_FALSE(AttemptToFindFolder(diskRefNum(), &dirID, &fRecord, found));
    // Even on failure found receives the volume that was searched, unlike with an unset volume;
    // the folder ID keeps its value.
    EXPECT_EQ(found, diskRefNum());
    EXPECT_EQ(dirID, fSpoolID);
    EXPECT_FALSE(AttemptToFindFolder(diskRefNum(), &dirID, nullptr, found));
    EXPECT_FALSE(AttemptToFindFolder(diskRefNum(), nullptr, &fRecord, found));
}

class CreateWorkFolderTest : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        // install returns the sink it replaces. The lambda holds this, so TearDown must put the
        // old sink back before the fixture is destroyed.
        fPreviousSink =
            gStartupStatusSink.install([this](ConstStr255Param text) { fStatus.emplace_back(pascalText(text)); });
    }
    void TearDown() override {
        gStartupStatusSink.install(fPreviousSink);
        FolderTreeTest::TearDown();
    }
    std::vector<std::string> fStatus;
    StartupStatusSink fPreviousSink;
};

TEST_F(CreateWorkFolderTest, CreatesTheFolderBesideTheApplication) {
    tmyFSSpec record;
    record.fsSpec = unsetFolderSpec();
    SInt16 vRefNum = kUnsetVolumeRefNum;
    SInt32 dirID = 0;
    ASSERT_TRUE(AttemptToCreateDefaultFolder(true, vRefNum, dirID, &record, Str255("SPOOLER FOLDER"),
                                             Str255("SPOOLER FOLDER")));
    EXPECT_EQ(fStatus, std::vector<std::string>{"Creating Folder - SPOOLER FOLDER"});
    EXPECT_TRUE(std::filesystem::is_directory(disk() / "App/SPOOLER FOLDER"));
    EXPECT_EQ(vRefNum, diskRefNum());
    // makeFolder on an existing folder returns its ID, which serves here as a lookup.
    EXPECT_EQ(dirID, makeFolder("App/SPOOLER FOLDER"));
    // The record holds the parent's ID and the folder's name, while dirID is the ID of the folder
    // itself.
    EXPECT_EQ(record.fsSpec.parID, appDirID);
    EXPECT_EQ(pathOf(record.fsSpec), disk() / "App/SPOOLER FOLDER");
    EXPECT_EQ(record.volumeName.text(), "Photos");
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(CreateWorkFolderTest, TakesTheFolderThatIsThere) {
    const SInt32 existing = makeFolder("App/MAIN IMAGES FOLDER");
    tmyFSSpec record;
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    ASSERT_TRUE(AttemptToCreateDefaultFolder(true, vRefNum, dirID, &record, Str255("MAIN IMAGES FOLDER"),
                                             Str255("MAIN IMAGES FOLDER")));
    EXPECT_EQ(dirID, existing);
}

TEST_F(CreateWorkFolderTest, NothingIsStoredWhenTheFolderCannotBeMade) {
    // A plain file of the same name keeps the folder from being made. The arguments must then
    // still read as unset, so that no half-made location is kept.
    writeFile("App/SPOOLER FOLDER", "a file in the way");
    tmyFSSpec record;
    record.fsSpec = unsetFolderSpec();
    SInt16 vRefNum = kUnsetVolumeRefNum;
    SInt32 dirID = 0;
    EXPECT_FALSE(AttemptToCreateDefaultFolder(true, vRefNum, dirID, &record, Str255("SPOOLER FOLDER"),
                                              Str255("SPOOLER FOLDER")));
    EXPECT_EQ(vRefNum, kUnsetVolumeRefNum);
    EXPECT_EQ(dirID, 0);
    EXPECT_TRUE(isUnsetFolderSpec(record.fsSpec));
}

TEST_F(CreateWorkFolderTest, WithoutTheApplicationFolderNothingIsMade) {
    // Forgets the application folder, which is the parent the new folder would get. The failure is
    // reported as a message.
    resetFolderGlobals();
    tmyFSSpec record;
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    EXPECT_FALSE(AttemptToCreateDefaultFolder(true, vRefNum, dirID, &record, Str255("SPOOLER FOLDER"),
                                              Str255("SPOOLER FOLDER")));
    EXPECT_FALSE(fMessages.texts().empty());
}

// The label is the text shown after "Unable to Find"; volumeName and folderName come from the
// stored record. One row's label differs from the folder asked for, to show that the message uses
// the label.
struct tMissingCase {
    const char* name;
    const char* volumeName;
    const char* folderName;
    const char* label;
    const char* expected;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from the fixture.
class MissingWorkFolderTest : public CreateWorkFolderTest, public testing::WithParamInterface<tMissingCase> {};

TEST_P(MissingWorkFolderTest, IsReportedWithoutCreating) {
    const tMissingCase& c = GetParam();
    tmyFSSpec record;
    record.volumeName.assign(c.volumeName);
    record.fsSpec.name.assign(c.folderName);
    SInt16 vRefNum = -5;
    SInt32 dirID = 99;
    EXPECT_FALSE(
        AttemptToCreateDefaultFolder(false, vRefNum, dirID, &record, Str255("MAIN IMAGES FOLDER"), Str255(c.label)));
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{Str255(c.expected).toUtf8()});
    EXPECT_TRUE(fStatus.empty());
    // With the create flag off, the volume and folder passed in keep their values.
    EXPECT_EQ(vRefNum, -5);
    EXPECT_EQ(dirID, 99);
    EXPECT_FALSE(exists("App/MAIN IMAGES FOLDER"));
}

// These strings must stand above the instantiation, whose rows keep pointers into them: objects in
// one source file are initialized from top to bottom.
const std::string kLongLabel(200, 'L');
// The full text has 15 + 200 + 29 + 63 = 307 characters, and a Pascal string holds 255. The cut
// falls in the folder name, leaving 11 of its 63 letters.
const std::string kLongMessage =
    ("Unable to Find " + kLongLabel + ":\r  Volume: Photos\r  Folder: " + std::string(63, 'F')).substr(0, 255);

// An empty volume name is shown as "Desktop". The row with percent signs shows that names and
// label are inserted as plain text and not read as formats.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingWorkFolderTest,
    testing::Values(
        tMissingCase{"named_volume", "Photos", "Sittings", "MAIN IMAGES FOLDER",
                     "Unable to Find MAIN IMAGES FOLDER:\r  Volume: Photos\r  Folder: Sittings"},
        tMissingCase{"no_volume_name", "", "Sittings", "MAIN IMAGES FOLDER",
                     "Unable to Find MAIN IMAGES FOLDER:\r  Volume: Desktop\r  Folder: Sittings"},
        tMissingCase{"percent_signs_stay", "100%", "50%s", "%d", "Unable to Find %d:\r  Volume: 100%\r  Folder: 50%s"},
        tMissingCase{"cut_at_255", "Photos", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
                     kLongLabel.c_str(), kLongMessage.c_str()}),
    [](const auto& info) { return std::string(info.param.name); });

// A null record gives false with the flag on or off, with no message and no folder made.
TEST_F(CreateWorkFolderTest, NoRecordNoAnswer) {
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    EXPECT_FALSE(AttemptToCreateDefaultFolder(true, vRefNum, dirID, nullptr, Str255("X"), Str255("X")));
    EXPECT_FALSE(AttemptToCreateDefaultFolder(false, vRefNum, dirID, nullptr, Str255("X"), Str255("X")));
    EXPECT_TRUE(fMessages.texts().empty());
    EXPECT_FALSE(exists("App/X"));
}

// Uses the base fixture because CreateWorkFolderTest would install a sink.
TEST_F(FolderTreeTest, WithoutASinkTheStatusGoesToTheLog) {
    vorn::setLogEchoToConsole(false);
    showStartupStatus(Str255("Creating Folder - SPOOLER FOLDER"));
    // Closing the files writes out what is buffered before the log is read back.
    vorn::closeLogFiles();
    vorn::setLogEchoToConsole(true);
    EXPECT_NE(readFileText(vorn::logFilePath(vorn::LogKind::main)).find("==> Creating Folder - SPOOLER FOLDER"),
              std::string::npos);
}

} // namespace
