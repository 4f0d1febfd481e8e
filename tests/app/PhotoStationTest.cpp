// The photo station's start-up and shutdown on a temporary data folder.

#include "StationFixture.h"

#include "app/MiscellaneousFolder.h"
#include "layout/graphics/GraphicsFolder.h"
#include "platform/files/FileSpecs.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/GraphicsFolderSettings.h"
#include "preferences/printers/PrintCountSettings.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "printing/request/GeneralPrintHandler.h"
#include "settings/SettingsExchange.h"
#include "settings/SettingsPasses.h"

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The tree's folders as they must appear on disk (UTF-8), relative to the data folder.
const std::vector<std::string> kTreePaths{
    "NODES FOLDER ƒ",
    "TEMPLATES FOLDER ƒ",
    "CHROMAKEY TEMPLATES FOLDER ƒ",
    "TEST IMAGES FOLDER ƒ",
    "VORN PREFERENCES FOLDER ƒ",
    "VORN DATABASE FOLDER ƒ",
    "VORN MISCELLANEOUS FOLDER ƒ",
    "VORN MISCELLANEOUS FOLDER ƒ/VORN IMAGE EDITOR FOLDER ƒ",
    "VORN MISCELLANEOUS FOLDER ƒ/VORN FIRMWARE FOLDER ƒ",
    "VORN MISCELLANEOUS FOLDER ƒ/VORN CHROMAKEY FOLDER ƒ",
    "VORN MISCELLANEOUS FOLDER ƒ/VORN BACKUP APP FOLDER ƒ",
    "VORN MISCELLANEOUS FOLDER ƒ/VORN SCRIPTS FOLDER ƒ",
    "VORN MISCELLANEOUS FOLDER ƒ/VORN LOGOS FOLDER ƒ",
    "VORN MISCELLANEOUS FOLDER ƒ/VORN CAMERA APP FOLDER ƒ",
    "VORN GRAPHICS FOLDER ƒ",
    "VORN GRAPHICS FOLDER ƒ/CUT-OUT FILES",
    "VORN GRAPHICS FOLDER ƒ/GROUP PHOTO FILES",
};

// Binary mode writes the bytes as given, so a later comparison with the file's text is exact. An
// existing file is replaced. The stream makes no parent folders and reports no failure, so a test
// must create the folder before it calls this.
void writeText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

} // namespace

// The poster records commands and delays in two lists that pair by position: 1203 is the one
// posted with a delay of 120, the three before it with none.
TEST_F(StationFixture, StartOnAnEmptyDataFolderMakesTheTreeAndPostsTheFirstCommandsInOrder) {
    startStation();

    // The loop below proves only that the listed folders exist. Comparing the sizes first catches
    // a folder that was added to the program's table but not to kTreePaths.
    ASSERT_EQ(folderTreeTable().size(), kTreePaths.size());
    for (const std::string& path : kTreePaths)
        EXPECT_TRUE(fs::is_directory(fData / path)) << path;
    EXPECT_EQ(fPoster.fCommands, (std::vector<long>{1311, 1312, 1313, 1203}));
    EXPECT_EQ(fPoster.fDelays, (std::vector<long>{0, 0, 0, 120}));
    EXPECT_TRUE(fs::exists(settingsFile())) << "the settings are saved at the end of the start";
    // The lambda turns the global reference's volume and parID back into a path. The result must
    // be the miscellaneous folder itself, so parID is the number of that folder and not of the one
    // around it.
    EXPECT_EQ(fData / "VORN MISCELLANEOUS FOLDER ƒ", [] {
        fs::path misc;
        EXPECT_EQ(pathForFolder(gMiscellaneousFolder.vRefNum, gMiscellaneousFolder.parID, &misc), noErr);
        return misc;
    }()) << "the references point into the tree";
}

// Two folders exist before the start, each holding one file. The first already has its right name
// and must be left alone; the second has an older name and must come out under the new one with
// its file inside.
TEST_F(StationFixture, TheTreeIsOnlyCompletedAndAnOlderDatabaseFolderKeepsItsContents) {
    fs::create_directories(fData / "TEMPLATES FOLDER ƒ");
    writeText(fData / "TEMPLATES FOLDER ƒ" / "Two up", "template");
    fs::create_directories(fData / "VORN-X SCHOOL DATABASE FOLDER ƒ");
    writeText(fData / "VORN-X SCHOOL DATABASE FOLDER ƒ" / "students.txt", "Ann\tSmith");

    startStation();

    EXPECT_EQ(readFileText(fData / "TEMPLATES FOLDER ƒ" / "Two up"), "template");
    // Both checks are needed: the old name must be gone, and the student file must be readable
    // under the new name. A copy would fail the first, a fresh empty folder the second.
    EXPECT_FALSE(fs::exists(fData / "VORN-X SCHOOL DATABASE FOLDER ƒ"));
    EXPECT_EQ(readFileText(fData / "VORN DATABASE FOLDER ƒ" / "students.txt"), "Ann\tSmith");
}

// Only the second of the placeholders is there beforehand, so the start has to fill the gaps on
// both sides of it without overwriting it, and must not go on to a fourth.
TEST_F(StationFixture, TheStartMakesTheMissingGroupPhotoPlaceholders) {
    const fs::path groupPhotos = fData / "VORN GRAPHICS FOLDER ƒ" / "GROUP PHOTO FILES";
    fs::create_directories(groupPhotos);
    writeText(groupPhotos / "Group Photo 2", "the operator's own");

    startStation();

    for (const char* name : {"Group Photo 1", "Group Photo 3"})
        EXPECT_GT(fs::file_size(groupPhotos / name), 0u) << name;
    EXPECT_EQ(readFileText(groupPhotos / "Group Photo 2"), "the operator's own");
    EXPECT_FALSE(fs::exists(groupPhotos / "Group Photo 4"));
}

TEST_F(StationFixture, TheStoredDefaultGraphicsCategoryIsCurrentFromTheStart) {
    startStation();
    getMySelectOverlayfolderPrefs()->defaultGraphicsCategory = Str31("BORDERS");
    SavePreferences();
    // The first station has to go before another can start, because a second copy is refused while
    // one runs.
    fStations.clear();
    // The current category is held outside the station and outlives it. Setting another value here
    // proves that the second start reads BORDERS from the stored settings and does not just find
    // it left over.
    setCurrentCategory(Str31("SOMETHING ELSE"));

    startStation();
    EXPECT_EQ(std::string(getCurrentCategory().text()), "BORDERS");
    // Emptied again so that the category does not carry over into tests that run later in the same
    // process.
    setCurrentCategory(Str31());
}

// One pair of stored settings and the commands a start must then post, in order. The name becomes
// the end of the test's name, so it must be unique and hold only letters, digits or underscores.
struct tPostedCase {
    const char* name;
    SInt16 printCountAtStart;
    SInt16 barcodeMode;
    std::vector<long> commands;
};

class StartCommands : public StationFixture, public testing::WithParamInterface<tPostedCase> {};

TEST_P(StartCommands, FollowTheStoredSettings) {
    // Stored by a first run, read by the second.
    startStation();
    getMyPrintCountPrefs()->showAtStart = GetParam().printCountAtStart;
    getMyBarcodeAppPrefs()->barcodeAppMode = GetParam().barcodeMode;
    SavePreferences();
    fStations.clear();
    // The first run has posted its own commands to the same recorder. Without this they would
    // stand in front of the second run's and no case could match.
    fPoster.fCommands.clear();

    startStation();
    EXPECT_EQ(fPoster.fCommands, GetParam().commands);
}

// The two settings act independently: a print count of 1 puts 1351 in front of 1203, and a barcode
// mode of 1 leaves 1203 out. With both set, 1351 is therefore the last command.
INSTANTIATE_TEST_SUITE_P(PhotoStation, StartCommands,
                         testing::Values(tPostedCase{"plain", 0, 0, {1311, 1312, 1313, 1203}},
                                         tPostedCase{"printCount", 1, 0, {1311, 1312, 1313, 1351, 1203}},
                                         tPostedCase{"barcodeApplication", 0, 1, {1311, 1312, 1313}},
                                         tPostedCase{"both", 1, 1, {1311, 1312, 1313, 1351}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StationFixture, ASecondCopyIsRefusedAndTheFirstGoesOn) {
    TPhotoStation& first = startStation();
    const size_t firstCommands = fPoster.fCommands.size();

    // Messages set to go to the log: the refusal still shows, and is logged too.
    const MessageSettingSource previous = gMessageSettingSource.install([] { return short(0); });
    // The argument is the result this start is expected to give. The message setting is put back
    // straight afterwards, so that only the refused start runs with it.
    startStation(tStartupResult::anotherCopyRunning);
    gMessageSettingSource.install(previous);

    // The text is compared as a whole, and it ends in the single ellipsis character, not in three
    // full stops.
    const std::string refusal = "Another version of VORN-X is already running…";
    const std::vector<std::string> shown = fMessages->texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), refusal), shown.end()) << "shown on the screen";
    EXPECT_NE(readFileText(vorn::logFilePath(vorn::LogKind::main)).find(refusal), std::string::npos)
        << "and written to the log";
    // The count was taken before the second start, so any command from the refused copy would make
    // it larger.
    EXPECT_EQ(fPoster.fCommands.size(), firstCommands) << "the refused copy posts nothing";
    EXPECT_TRUE(first.IsRunning());
    EXPECT_EQ(first.Close(), tCloseResult::closed);
    startStation();
    EXPECT_TRUE(fStations.back()->IsRunning()) << "once the first has quit, a copy starts";
}

TEST_F(StationFixture, ADamagedSettingsFileIsKeptAsideAndReported) {
    fs::create_directories(settingsFile().parent_path());
    // The text breaks off after a key, with its value and the closing tags missing, so it cannot
    // be read as a property list.
    const std::string damaged = "<?xml version=\"1.0\"?><plist><dict><key>inputPref</key>";
    writeText(settingsFile(), damaged);

    startStation();

    // The end of the kept file's name is not fixed, so the folder is searched by the beginning of
    // the name.
    std::vector<fs::path> keptAside;
    for (const fs::directory_entry& entry : fs::directory_iterator(settingsFile().parent_path()))
        if (entry.path().filename().string().starts_with("vorn-x.plist.damaged-"))
            keptAside.push_back(entry.path());
    // This check must end the test when it fails, because front() on an empty list is undefined.
    ASSERT_EQ(keptAside.size(), 1u);
    EXPECT_EQ(readFileText(keptAside.front()), damaged) << "the damaged file is kept as it was";
    EXPECT_NE(toldTheOperator().find("kept aside"), std::string::npos) << "and the operator is told";
    EXPECT_NE(readFileText(settingsFile()), damaged) << "the start saves a sound store in its place";
}

TEST_F(StationFixture, AnImportedSettingsFileIsWhatTheStartReads) {
    startStation();
    getMyPrintCountPrefs()->showAtStart = 1;
    SavePreferences();
    const fs::path exported = fRoot / "exported.plist";
    ASSERT_EQ(SaveToNewPreferencesFile(exported), noErr);
    // The stored value is set back to 0 after the export. The 1 seen after the last start can then
    // come only from the imported file.
    getMyPrintCountPrefs()->showAtStart = 0;
    SavePreferences();
    fStations.clear();
    fPoster.fCommands.clear();

    tStartupOptions startup = options();
    startup.importSettings = exported;
    // This station is made here and not through startStation, because it needs start-up options of
    // its own.
    TPhotoStation station;
    ASSERT_EQ(station.Start(startup, fPoster), tStartupResult::started);
    EXPECT_EQ(getMyPrintCountPrefs()->showAtStart, 1);
    // The presence of 1351 shows that the imported settings are in force before the start chooses
    // its commands.
    EXPECT_EQ(fPoster.fCommands, (std::vector<long>{1311, 1312, 1313, 1351, 1203}));
}

TEST_F(StationFixture, AMissingImportFileStopsTheStart) {
    tStartupOptions startup = options();
    startup.importSettings = fRoot / "missing.plist";
    TPhotoStation station;
    EXPECT_EQ(station.Start(startup, fPoster), tStartupResult::importFailed);
    // The import is tried before anything is posted, so a failed start leaves no commands behind.
    EXPECT_TRUE(fPoster.fCommands.empty());
    EXPECT_FALSE(station.IsRunning());
}

TEST_F(StationFixture, QuitWaitsForAPrintBeingWritten) {
    TPhotoStation& station = startStation();
    {
        // The print handler's lifetime is what counts as a print in progress. When the inner block
        // ends it is destroyed, and the same Close that was refused then succeeds.
        TGeneralPrintHandler print;
        EXPECT_EQ(station.Close(), tCloseResult::printInProgress);
        EXPECT_TRUE(station.IsRunning());
    }
    EXPECT_EQ(station.Close(), tCloseResult::closed);
    EXPECT_FALSE(station.IsRunning());
}

TEST_F(StationFixture, QuitDeletesOnlyTheScratchFilesOfTheMiscellaneousFolder) {
    TPhotoStation& station = startStation();
    const fs::path misc = fData / "VORN MISCELLANEOUS FOLDER ƒ";
    writeText(misc / "camera transfer.tmp", "scratch");
    writeText(misc / ".hidden", "hidden");
    writeText(misc / "Tool Colors", "kept");
    writeText(misc / "VORN SCRIPTS FOLDER ƒ" / "start.scpt", "script");
    // The kept name is registered apart from the station, so it must be taken out again after the
    // close, or it would still be in force for later tests.
    keepMiscellaneousFile("Tool Colors");

    EXPECT_EQ(station.Close(), tCloseResult::closed);
    forgetKeptMiscellaneousFile("Tool Colors");

    // Of the four files only the loose, unregistered one goes. The hidden file, the registered
    // file and the script inside a subfolder each show one reason for being spared.
    EXPECT_FALSE(fs::exists(misc / "camera transfer.tmp"));
    EXPECT_TRUE(fs::exists(misc / ".hidden"));
    EXPECT_TRUE(fs::exists(misc / "Tool Colors"));
    EXPECT_TRUE(fs::exists(misc / "VORN SCRIPTS FOLDER ƒ" / "start.scpt"));
}

// The folder goes through three later starts: removed with the setting on, present with the
// setting off, and removed with the setting off.
TEST_F(StationFixture, APrintToFileFolderThatIsGoneIsMadeAgainOnlyWhenTheSettingSaysSo) {
    const fs::path folder = fData / "PRINT TO FILE FOLDER ƒ";
    startStation();
    getMyPrintToFilePrefs()->folder.createDefault = 1;
    SavePreferences();
    fStations.clear();
    // The folder is removed only after the first station has gone, so whatever stands there next
    // was made by the second start.
    fs::remove_all(folder);

    startStation();
    EXPECT_TRUE(fs::is_directory(folder)) << "made again in the application folder";
    writeText(folder / "page 1.jpg", "page");

    getMyPrintToFilePrefs()->folder.createDefault = 0;
    SavePreferences();
    fStations.clear();
    startStation();
    // The page written above is the proof that this is the same folder: one that had been made
    // anew would be empty.
    EXPECT_EQ(readFileText(folder / "page 1.jpg"), "page") << "found again through its alias, untouched";
    // This has to be checked before the folder is removed again, because the last start is
    // expected to give this very message.
    EXPECT_EQ(toldTheOperator().find("PRINT-TO-FILE OR CUSTOM-ORDER Folder Does NOT Exist!!!"), std::string::npos);

    fStations.clear();
    fs::remove_all(folder);
    startStation();
    EXPECT_FALSE(fs::exists(folder)) << "with the setting off nothing is made";
    EXPECT_NE(toldTheOperator().find("PRINT-TO-FILE OR CUSTOM-ORDER Folder Does NOT Exist!!!"), std::string::npos);
}
