/*
 * Checks the list of sitting folders, and the functions that delete old or chosen ones, against
 * real folders on the disk. SetUp fills the main folder with two folders that count as sitting
 * folders and several entries that do not. The tests queue alert answers, run an operation, then
 * compare the disk, the rows and the alerts shown. Answers have to be queued before the operation
 * that asks for them, and folders made before the list that is to show them.
 */
#include "sittings/SittingFolderList.h"
#include "SittingFixture.h"
#include "app/ProgressStopper.h"
#include "platform/files/SideFiles.h"
#include "sittings/SittingFolderNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace {

const std::string kMark = "\xC6\x92"; // "ƒ" in UTF-8
const std::string kDateFirst = "12-10-2026-9;30;00 AM" + kMark;
const std::string kTimeFirst = "9;30;00 AM-12-10-2026" + kMark;

class SittingFolderListTest : public SittingFixture {
protected:
    // Later counts rest on this set: two folders can be deleted as old and three are listed, so an
    // entry added here changes the numbers expected below.
    void SetUp() override {
        SittingFixture::SetUp();
        startPrefs().sittingFolderMode = kSittingFolderDateFirst;
        makeSittingFolder(kDateFirst);
        makeSittingFolder("Named");
        // Nothing in this name tells a sitting folder; the Finder comment alone makes it one, in
        // both folder modes used here.
        ASSERT_EQ(writeFinderComment(fMain / "Named", "Vorn1000 Folder"), noErr);
        makeSittingFolder("Holiday" + kMark);
        makeSittingFolder(".hidden " + kDateFirst);
        fLinkTarget = makeFolder("target");
        writeFile(fLinkTarget / "keep.jpg", "keep");
        // The link has a well formed date-first name, so only a check for links can keep it out;
        // keep.jpg shows whether a deletion went through it.
        std::filesystem::create_directory_symlink(fLinkTarget, fMain / ("01-01-2026-1;00;00 AM" + kMark));
        writeFile(fMain / "loose.jpg", "file");
    }

    void makeSittingFolder(const std::string& name) {
        const std::filesystem::path folder = makeFolder("MAIN/" + name);
        writeFile(folder / "IMG_1.jpg", "image");
    }

    // Hidden entries and links are included. Names beginning with "._" are left out, as side files
    // may come and go with their folder and would upset comparisons of whole sets.
    std::set<std::string> remaining() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(fMain))
            if (!entry.path().filename().string().starts_with("._"))
                names.insert(entry.path().filename().string());
        return names;
    }

    // The tests age a folder by adding days to this value, since the folders themselves were made
    // only a moment ago.
    static UInt32 now() {
        UInt32 seconds = 0;
        GetDateTime(&seconds);
        return seconds;
    }

    bool toldNotDeleted(const std::string& name) const {
        for (const std::string& text : fMessages.texts())
            if (text.starts_with("The folder \"" + name + "\" was not deleted"))
                return true;
        return false;
    }

    std::filesystem::path fLinkTarget;
};

TEST_F(SittingFolderListTest, OldFolderCleanUpDeletesOnlySittingFoldersOlderThanTheLimit) {
    EXPECT_EQ(deleteOldSittingFolders(7, false, now()), 0) << "folders made today are not old";
    const std::set<std::string> all = remaining();

    // 30 days of 86400 seconds ahead, the folders exceed the limit of 7 days, so both sitting
    // folders go: one by its name, the other by its comment.
    EXPECT_EQ(deleteOldSittingFolders(7, false, now() + 30 * 86400), 2);
    std::set<std::string> expected = all;
    expected.erase(kDateFirst);
    expected.erase("Named");
    EXPECT_EQ(remaining(), expected) << "other folders, hidden folders, links and files stay";
    EXPECT_TRUE(exists(fLinkTarget / "keep.jpg")) << "a link is never followed";
    EXPECT_TRUE(THeadlessAlerts::shared().shown().empty()) << "nothing is asked without `ask`";
}

TEST_F(SittingFolderListTest, OldFolderNamesFollowTheFolderMode) {
    makeSittingFolder(kTimeFirst);
    startPrefs().sittingFolderMode = kSittingFolderTimeFirst;
    // In time-first mode the date-first folder no longer counts, though it is just as old. The two
    // deleted are the time-first one and Named, which is known by its comment.
    EXPECT_EQ(deleteOldSittingFolders(2, false, now() + 30 * 86400), 2);
    EXPECT_TRUE(exists(fMain / kDateFirst));
    EXPECT_FALSE(exists(fMain / kTimeFirst));
    EXPECT_FALSE(exists(fMain / "Named"));
}

TEST_F(SittingFolderListTest, OldFolderQuestions) {
    // Two folders are old enough in each case. Answer 1 deletes the folder asked about, 2 keeps it
    // and goes on, 3 ends the run: after a single 3 the second folder is not asked about, so one
    // alert is expected.
    struct Case {
        const char* label;
        std::vector<short> answers; // alert 1070, in the order asked (last index first)
        long deleted;
    };
    const Case cases[] = {
        {"stop at once", {3}, 0},
        {"keep one, delete the other", {2, 1}, 1},
        {"delete both", {1, 1}, 2},
    };
    for (const Case& c : cases) {
        makeSittingFolder(kDateFirst);
        makeSittingFolder("Named");
        ASSERT_EQ(writeFinderComment(fMain / "Named", "Vorn1000 Folder"), noErr);
        THeadlessAlerts::shared().reset();
        for (short answer : c.answers)
            THeadlessAlerts::shared().queueAnswer(kDeleteOldFolderAlert, answer);
        EXPECT_EQ(deleteOldSittingFolders(7, true, now() + 30 * 86400), c.deleted) << c.label;
        EXPECT_EQ(alertsShown().size(), c.answers.size()) << c.label;
        EXPECT_TRUE(exists(fMain / ("Holiday" + kMark))) << c.label;
    }
}

TEST_F(SittingFolderListTest, ListsVisibleRealFoldersAndTellsSittingFolders) {
    TSittingFolderList list;
    list.DoPostCreate();
    std::set<std::string> listed;
    for (long row = 1; row <= list.GetSize(); ++row)
        listed.insert(list.GetItemText(row).toUtf8());
    EXPECT_EQ(listed, (std::set<std::string>{kDateFirst, "Named", "Holiday" + kMark}));

    EXPECT_TRUE(list.ValidName(Str255::fromUtf8(kDateFirst)));
    EXPECT_TRUE(list.ValidName(Str255("Named")));
    EXPECT_TRUE(THeadlessAlerts::shared().shown().empty());
    // For a folder that is not recognised the operator decides: 1 refuses it, 2 accepts it.
    THeadlessAlerts::shared().queueAnswer(kNotASittingFolderAlert, 1);
    EXPECT_FALSE(list.ValidName(Str255::fromUtf8("Holiday" + kMark)));
    THeadlessAlerts::shared().queueAnswer(kNotASittingFolderAlert, 2);
    EXPECT_TRUE(list.ValidName(Str255::fromUtf8("Holiday" + kMark)));
    EXPECT_FALSE(list.ValidName(Str255::fromUtf8("01-01-2026-1;00;00 AM" + kMark))) << "a link is no sitting folder";
}

TEST_F(SittingFolderListTest, DeletingSelectedFolders) {
    // .DS_Store and the upload log may go with their sitting folder, while .keep holds the whole
    // of Named back.
    writeFile(fMain / kDateFirst / ".DS_Store", "finder");
    makeFolder("MAIN/" + kDateFirst + "/Upload Log Folder");
    writeFile(fMain / kDateFirst / "Upload Log Folder" / "log.txt", "log");
    writeFile(fMain / "Named" / ".keep", "invisible");

    TSittingFolderList list;
    list.DoPostCreate();
    list.SelectAll();
    // Answer 2 starts the deletion. Holiday then raises a question of its own, declined with 1, so
    // of three selected folders one goes and two stay.
    THeadlessAlerts::shared().queueAnswer(kDeleteFoldersAlert, 2);
    THeadlessAlerts::shared().queueAnswer(kNotASittingFolderAlert, 1);
    list.DeleteSelectedFolders();

    EXPECT_FALSE(exists(fMain / kDateFirst));
    EXPECT_TRUE(exists(fMain / "Named" / ".keep"));
    EXPECT_TRUE(exists(fMain / "Named" / "IMG_1.jpg")) << "a folder that cannot go whole keeps its images";
    EXPECT_TRUE(exists(fMain / ("Holiday" + kMark) / "IMG_1.jpg")) << "declined by name";
    EXPECT_TRUE(shown("The folder \"Named\" was not deleted: it is busy or not empty; it may contain invisible "
                      "file(s)\xE2\x80\xA6"));
    ASSERT_EQ(list.GetSize(), 2);
    std::set<std::string> selected;
    for (long row : list.GetSelectedRows())
        selected.insert(list.GetItemText(row).toUtf8());
    EXPECT_EQ(selected, (std::set<std::string>{"Named", "Holiday" + kMark})) << "failed rows stay selected";
}

TEST_F(SittingFolderListTest, DeletingAskedFirstNamingTheFolders) {
    TSittingFolderList list;
    list.DoPostCreate();
    list.SelectAll();
    // Here 1 cancels. The question about Holiday belongs to the deletion itself, which is not
    // reached, so this alert is the only one.
    THeadlessAlerts::shared().queueAnswer(kDeleteFoldersAlert, 1);
    const tFolderRunResult result = list.DeleteSelectedFolders();
    EXPECT_EQ(result.done + result.failed, 0);
    ASSERT_EQ(alertsShown(), std::vector<short>{kDeleteFoldersAlert});
    const tShownAlert asked = THeadlessAlerts::shared().shown().front();
    EXPECT_EQ(asked.paramTexts[0], "3");
    for (const std::string& name : {kDateFirst, std::string("Named"), "Holiday" + kMark})
        EXPECT_NE(asked.paramTexts[1].find(name), std::string::npos) << name;
    EXPECT_EQ(remaining().count(kDateFirst), 1u) << "cancelled: nothing deleted";
    EXPECT_EQ(list.GetSize(), 3);
}

// A folder goes whole or stays as it was: what its deletion would leave behind keeps its images.
TEST_F(SittingFolderListTest, AFolderIsDeletedWholeOrLeftUntouched) {
    // makeSittingFolder puts IMG_1.jpg in each folder, so even a case without files has an image
    // that must stay if the folder does.
    struct Case {
        const char* label;
        std::vector<std::string> folders; // below the sitting folder
        std::vector<std::string> files;
        bool deleted;
    };
    const Case cases[] = {
        {"images only", {}, {"IMG_2.jpg"}, true},
        {"Finder file and upload log", {"Upload Log Folder"}, {".DS_Store", "Upload Log Folder/log.txt"}, true},
        {"invisible file", {}, {".keep"}, false},
        {"other subfolder", {"Raw Image Folder"}, {"Raw Image Folder/raw.jpg"}, false},
        {"invisible file in the upload log", {"Upload Log Folder"}, {"Upload Log Folder/.hidden"}, false},
        {"folder in the upload log", {"Upload Log Folder/deeper"}, {}, false},
    };
    for (const Case& c : cases) {
        const std::string name = "12-14-2026-9;30;00 AM" + kMark;
        makeSittingFolder(name);
        for (const std::string& folder : c.folders)
            makeFolder("MAIN/" + name + "/" + folder);
        for (const std::string& file : c.files)
            writeFile(fMain / name / file, "x");
        // A new list for each case, because the rows are those found when the list was created.
        TSittingFolderList list;
        list.DoPostCreate();
        for (long row = 1; row <= list.GetSize(); ++row)
            if (list.GetItemText(row).toUtf8() == name)
                list.SelectRow(row, false);
        THeadlessAlerts::shared().reset();
        THeadlessAlerts::shared().queueAnswer(kDeleteFoldersAlert, 2);
        const tFolderRunResult result = list.DeleteSelectedFolders();
        EXPECT_EQ(!exists(fMain / name), c.deleted) << c.label;
        EXPECT_EQ(result.done, c.deleted ? 1 : 0) << c.label;
        EXPECT_EQ(result.failed, c.deleted ? 0 : 1) << c.label;
        if (!c.deleted) {
            EXPECT_TRUE(exists(fMain / name / "IMG_1.jpg")) << c.label;
            for (const std::string& file : c.files)
                EXPECT_TRUE(exists(fMain / name / file)) << c.label << " " << file;
            EXPECT_TRUE(toldNotDeleted(name)) << c.label << ": a folder left is told";
            EXPECT_EQ(list.GetSelectedRows().size(), 1u) << c.label;
        }
        std::filesystem::remove_all(fMain / name);
    }
}

// A row names a child of the listed folder, the one that was listed: a folder replaced by a link
// since the list was read is not followed.
TEST_F(SittingFolderListTest, DeletingNeverLeavesTheListedFolder) {
    TSittingFolderList list;
    list.DoPostCreate();
    // The real folder moves out and a link takes its name after the list was read. The row's name
    // still fits, so deleting by name alone would reach the image in the moved folder.
    std::filesystem::rename(fMain / kDateFirst, fRoot / "moved");
    std::filesystem::create_directory_symlink(fRoot / "moved", fMain / kDateFirst);
    for (long row = 1; row <= list.GetSize(); ++row)
        if (list.GetItemText(row).toUtf8() == kDateFirst)
            list.SelectRow(row, false);
    THeadlessAlerts::shared().queueAnswer(kDeleteFoldersAlert, 2);
    const tFolderRunResult result = list.DeleteSelectedFolders();
    EXPECT_EQ(result.failed, 1);
    EXPECT_TRUE(exists(fRoot / "moved" / "IMG_1.jpg"));
    EXPECT_TRUE(toldNotDeleted(kDateFirst));

    // An empty name, the two dot names and a name with a colon, the old Mac path separator, do not
    // name a child of the folder. The spec is built anew each time, so no case starts from what an
    // earlier call left.
    for (const char* name : {"", ".", "..", "a:b"}) {
        FSSpec spec = folderSpec(fMain);
        EXPECT_FALSE(formDesiredFolderName(spec, Str255(name))) << '"' << name << '"';
    }
}

TEST_F(SittingFolderListTest, StoppingEndsTheDeletionBetweenFolders) {
    for (const char* day : {"15", "16", "17"})
        makeSittingFolder("12-" + std::string(day) + "-2026-9;30;00 AM" + kMark);
    TSittingFolderList list;
    list.DoPostCreate();
    list.SelectAll();
    // kDateFirst starts with "12-1" as well, being 12-10, so it is taken out by name; the folders
    // of the 15th, 16th and 17th stay selected.
    for (long row = 1; row <= list.GetSize(); ++row)
        if (!list.GetItemText(row).toUtf8().starts_with("12-1") || list.GetItemText(row).toUtf8() == kDateFirst)
            list.DeselectRow(row);
    ASSERT_EQ(list.GetSelectedRows().size(), 3u);
    // The run starts at the highest selected row. Tying the stop to that folder's name makes it
    // come during the first of three deletions: one done, two left.
    const std::string last = list.GetItemText(*list.GetSelectedRows().rbegin()).toUtf8();

    TMyProgressIndicator indicator;
    gProgressIndicator = &indicator;
    TStopAfterFile stopper(last);
    indicator.SetSink(&stopper);
    THeadlessAlerts::shared().queueAnswer(kDeleteFoldersAlert, 2);
    const tFolderRunResult result = list.DeleteSelectedFolders();
    // Cleared right after the run, because the indicator is a local object and the global pointer
    // would outlive it.
    gProgressIndicator = nullptr;

    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.done, 1) << "the folder being deleted when Stop came is finished";
    EXPECT_FALSE(exists(fMain / last));
    EXPECT_EQ(list.GetSelectedRows().size(), 2u) << "the folders not reached stay, still selected";
    for (long row : list.GetSelectedRows())
        EXPECT_TRUE(exists(fMain / list.GetItemText(row).toUtf8() / "IMG_1.jpg"));
}

TEST_F(SittingFolderListTest, DeletingOnlyTheFilesOfSelectedFolders) {
    makeFolder("MAIN/" + kDateFirst + "/Raw Image Folder");
    writeFile(fMain / kDateFirst / "Raw Image Folder" / "raw.jpg", "raw");
    TSittingFolderList list;
    list.DoPostCreate();
    list.DeleteSelectedFilesInFolders();
    EXPECT_TRUE(THeadlessAlerts::shared().shown().empty()) << "nothing asked without a selection";

    for (long row = 1; row <= list.GetSize(); ++row)
        if (list.GetItemText(row).toUtf8() == kDateFirst)
            list.SelectRow(row, false);
    // Only files directly in the folder go; the folder itself stays, so the list keeps its three
    // rows.
    THeadlessAlerts::shared().queueAnswer(kDeleteFilesInFoldersAlert, 2);
    list.DeleteSelectedFilesInFolders();
    EXPECT_FALSE(exists(fMain / kDateFirst / "IMG_1.jpg"));
    EXPECT_TRUE(exists(fMain / kDateFirst / "Raw Image Folder" / "raw.jpg"));
    EXPECT_EQ(list.GetSize(), 3);
}

TEST_F(SittingFolderListTest, ChoosingAndDeletingAFolder) {
    const std::filesystem::path chosen = makeFolder("MAIN/Chosen");
    writeFile(chosen / "a.jpg", "a");
    // The folder question is answered from fFolder both times. For this alert 1 keeps the folder
    // and 3 deletes it, unlike the list's alerts, where 2 goes ahead.
    fSittingQuestions.fFolder = folderSpec(chosen);
    THeadlessAlerts::shared().queueAnswer(kDeleteChosenFolderAlert, 1);
    chooseAndDeleteFolder(kMainFolderList);
    EXPECT_TRUE(exists(chosen / "a.jpg"));
    THeadlessAlerts::shared().queueAnswer(kDeleteChosenFolderAlert, 3);
    chooseAndDeleteFolder(kMainFolderList);
    EXPECT_FALSE(exists(chosen));
    EXPECT_EQ(fSittingQuestions.fPrompts, (std::vector<short>{31, 31}));
}

// The companion programs run from the installed program folder only, each folder passed as one
// argument (never through a shell); the CD is written only after the backup program took them.
TEST_F(SittingFolderListTest, BackupHandsEachFolderToTheInstalledProgram) {
    const std::filesystem::path programs = makeFolder("programs");
    const std::filesystem::path log = fRoot / "calls.txt";
    // Writes a script that logs each argument in brackets on its own line, then its bare name, and
    // ends with the given status. The date name holds a space and semicolons, so a folder name
    // split up by a shell would give other lines. The stream is a temporary, closed at the end of
    // its statement, before the script is run.
    const auto install = [&](const char* name, int status) {
        const std::filesystem::path program = programs / name;
        std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do echo \"" << name << " [$a]\" >> '" << log.string()
                               << "'; done\necho \"" << name << "\" >> '" << log.string() << "'\nexit " << status
                               << "\n";
        std::filesystem::permissions(program, std::filesystem::perms(0755));
    };
    // Copied into a string, because the pointer from getenv may not survive setenv; an empty
    // optional means the variable was not set, so the end can restore either state.
    const std::optional<std::string> saved =
        std::getenv("VORN_PROGRAM_DIR") ? std::optional<std::string>(std::getenv("VORN_PROGRAM_DIR")) : std::nullopt;
    setenv("VORN_PROGRAM_DIR", programs.c_str(), 1);

    install("vorn-backup-app", 0);
    install("vorn-write-to-cd", 0);
    TSittingFolderList list;
    list.DoPostCreate();
    for (long row = 1; row <= list.GetSize(); ++row)
        if (list.GetItemText(row).toUtf8() == kDateFirst)
            list.SelectRow(row, false);
    list.BackupSelectedFolders();
    EXPECT_EQ(readFileText(log),
              "vorn-backup-app [" + (fMain / kDateFirst).string() + "]\nvorn-backup-app\nvorn-write-to-cd\n");

    std::filesystem::remove(log);
    // Installed again to end with status 3. The log was removed first, so it holds the second run
    // alone.
    install("vorn-backup-app", 3);
    list.BackupSelectedFolders();
    EXPECT_EQ(readFileText(log), "vorn-backup-app [" + (fMain / kDateFirst).string() + "]\nvorn-backup-app\n")
        << "no CD after a failed hand-over";

    if (saved)
        setenv("VORN_PROGRAM_DIR", saved->c_str(), 1);
    else
        unsetenv("VORN_PROGRAM_DIR");
}

} // namespace
