// The sitting-folder deletion window (1016) and the internet upload window (1234) on a temporary
// folder tree: the order of the list, the listed folder switched, deleting the selected folders
// after the question that names them, and a folder that cannot go whole told and left as it was.

#include "SittingWindowsFixture.h"

#include "windows/framework/Controls.h"
#include "platform/toolbox/FourCharCode.h"
#include "sittings/SittingFolderList.h"
#include "sittings/SittingFolderNames.h"

namespace {

using vorn::test::CWindowKit;

// A sitting folder's name as the sitting start makes it (date first): day `day` of December.
std::string sittingName(int day) {
    // Days below 10 get a leading zero, so 3 becomes 03 while 12 stays as it is. That keeps the
    // names equally long and makes their alphabetical order the order of the days, which the
    // ordering test relies on.
    return "12-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "-2026-9;30;00 AM\xC6\x92";
}

class FolderListWindowTest : public SittingWindowsFixture {
protected:
    void SetUp() override {
        SittingWindowsFixture::SetUp();
        // The mode has to agree with the names that sittingName builds.
        startPrefs().sittingFolderMode = kSittingFolderDateFirst;
    }
    static TFolderListView& listIn(CWindowKit& kit) { return kit.viewAs<TFolderListView>(fourCC("fldr")); }
};

// The folders are made in the order 3, 1, 2, with a pause before 1 and before 2. The expected rows
// 2, 1, 3 therefore match neither the names read upwards (1, 2, 3) nor downwards (3, 2, 1), and
// only creation time explains them.
TEST_F(FolderListWindowTest, ListsTheNewestFolderFirstWhateverItsName) {
    makeListedFolder(fMain, sittingName(3));
    makeListedFolder(fMain, sittingName(1), true);
    makeListedFolder(fMain, sittingName(2), true);
    // Neither a folder whose name starts with a dot nor a loose file may become a row.
    makeListedFolder(fMain, ".hidden", false);
    writeFile(fMain / "loose.jpg", "file");

    CWindowKit kit(kFolderListWindowID);
    TFolderListView& list = listIn(kit);
    EXPECT_EQ(rowsOf(list), (std::vector<std::string>{sittingName(2), sittingName(1), sittingName(3)}));
    EXPECT_EQ(kit.textOf(fourCC("path")), fMain.string());
    EXPECT_FALSE(kit.isEnabled(fourCC("dele"))) << "nothing to delete before a selection";
    // selectRows marks the cells and then sends the list's selection event, after which the delete
    // button must be enabled.
    selectRows(list, {sittingName(1)});
    EXPECT_TRUE(kit.isEnabled(fourCC("dele")));
    kit.screenshot("folder-list-1016");
}

// One list serves both folders: it opens on the main images folder, intr switches it to the upload
// folder and main switches it back. The path text and the convert button have to follow the
// switch, not just the rows.
TEST_F(FolderListWindowTest, TheUploadFolderIsListedOnRequest) {
    makeListedFolder(fMain, sittingName(1));
    makeListedFolder(fUpload, "Smith 0001");

    CWindowKit kit(kUploadFolderListWindowID);
    TFolderListView& list = listIn(kit);
    EXPECT_EQ(rowsOf(list), std::vector<std::string>{sittingName(1)});
    selectRows(list, {sittingName(1)});
    EXPECT_TRUE(kit.isEnabled(fourCC("cnvr")));

    kit.click(fourCC("intr"));
    EXPECT_EQ(list.GetKind(), kUploadFolderList);
    EXPECT_EQ(rowsOf(list), std::vector<std::string>{"Smith 0001"});
    EXPECT_EQ(kit.textOf(fourCC("path")), fUpload.string());
    selectRows(list, {"Smith 0001"});
    EXPECT_FALSE(kit.isEnabled(fourCC("cnvr"))) << "upload folders are converted already";

    kit.click(fourCC("main"));
    EXPECT_EQ(rowsOf(list), std::vector<std::string>{sittingName(1)});
    kit.screenshot("upload-folders-1234");
}

// Converting saves the selected sittings' images as JPEG files into their upload subfolders;
// the sittings stay as they were.
TEST_F(FolderListWindowTest, ConvertingForUploadWritesTheSelectedSittings) {
    // makeListedFolder leaves only an IMG_1.jpg written as plain text, so a picture is added here
    // and the checks below look for that one's output.
    const std::filesystem::path chosen = makeListedFolder(fMain, sittingName(1));
    makeImage(chosen, "IMG_2.png");
    const std::filesystem::path other = makeListedFolder(fMain, sittingName(2));
    makeImage(other, "IMG_3.png");

    CWindowKit kit(kUploadFolderListWindowID);
    TFolderListView& list = listIn(kit);
    selectRows(list, {sittingName(1)});
    kit.click(fourCC("cnvr"));
    // The output goes into a subfolder named after the sitting, and the extension changes from png
    // to jpg.
    EXPECT_TRUE(exists(fUpload / sittingName(1) / "IMG_2.jpg"));
    EXPECT_FALSE(exists(fUpload / sittingName(2))) << "only the selected sitting";
    EXPECT_TRUE(exists(chosen / "IMG_2.png"));
    EXPECT_EQ(getCurrentInputHandler()->GetNumberOfFiles(), 0) << "the handler's list is left empty";
}

// Runs the same deletion twice, once cancelled with answer 1 and once confirmed with answer 2,
// each time with a new window over three newly made folders.
TEST_F(FolderListWindowTest, DeletesTheSelectedFoldersOnlyAfterTheQuestion) {
    struct Case {
        const char* label;
        short answer; // alert 1021
        bool deleted;
    };
    for (const Case& c : {Case{"cancelled", 1, false}, Case{"confirmed", 2, true}}) {
        makeListedFolder(fMain, sittingName(1));
        makeListedFolder(fMain, sittingName(2));
        makeListedFolder(fMain, sittingName(3));
        // Each round must start with no recorded alerts, because the check after the click expects
        // exactly one.
        THeadlessAlerts::shared().reset();
        CWindowKit kit(kFolderListWindowID);
        TFolderListView& list = listIn(kit);
        selectRows(list, {sittingName(1), sittingName(3)});

        // The answer is queued before the click, since the question is asked and answered while
        // the click is being handled.
        THeadlessAlerts::shared().queueAnswer(kDeleteFoldersAlert, c.answer);
        kit.click(fourCC("dele"));
        // An ASSERT is needed here: front() below requires at least one recorded alert.
        ASSERT_EQ(alertsShown(), std::vector<short>{kDeleteFoldersAlert}) << c.label;
        const tShownAlert asked = THeadlessAlerts::shared().shown().front();
        // The first parameter is the number of selected folders, the second the text that names
        // them.
        EXPECT_EQ(asked.paramTexts[0], "2") << c.label;
        EXPECT_NE(asked.paramTexts[1].find(sittingName(1)), std::string::npos) << c.label;
        EXPECT_NE(asked.paramTexts[1].find(sittingName(3)), std::string::npos) << c.label;
        EXPECT_EQ(asked.paramTexts[1].find(sittingName(2)), std::string::npos) << c.label << ": only the selected";

        EXPECT_EQ(exists(fMain / sittingName(1)), !c.deleted) << c.label;
        EXPECT_EQ(exists(fMain / sittingName(3)), !c.deleted) << c.label;
        EXPECT_TRUE(exists(fMain / sittingName(2) / "IMG_1.jpg")) << c.label;
        // Deleting two of the three folders leaves one row; cancelling leaves all three and an
        // empty status.
        EXPECT_EQ(rowsOf(list).size(), c.deleted ? 1u : 3u) << c.label;
        EXPECT_EQ(kit.textOf(fourCC("stat")), c.deleted ? "2 folders deleted." : "") << c.label;
        // A cancelled round leaves its three folders and a confirmed one leaves the second, so the
        // main folder is emptied before the same names are used again.
        for (const auto& entry : std::filesystem::directory_iterator(fMain))
            std::filesystem::remove_all(entry.path());
    }
}

// The folder that cannot go whole stays as it was, selected, and is named in a message; the
// status says what was and was not done.
TEST_F(FolderListWindowTest, AFailedDeletionIsToldAndNotCountedAsDone) {
    makeListedFolder(fMain, sittingName(1));
    makeListedFolder(fMain, sittingName(2));
    // This extra dotted file is what keeps the second folder from going whole; the first has none
    // and is deleted.
    writeFile(fMain / sittingName(2) / ".keep", "invisible");

    CWindowKit kit(kFolderListWindowID);
    TFolderListView& list = listIn(kit);
    selectRows(list, {sittingName(1), sittingName(2)});
    THeadlessAlerts::shared().queueAnswer(kDeleteFoldersAlert, 2);
    kit.click(fourCC("dele"));

    EXPECT_FALSE(exists(fMain / sittingName(1)));
    EXPECT_TRUE(exists(fMain / sittingName(2) / "IMG_1.jpg"));
    EXPECT_TRUE(exists(fMain / sittingName(2) / ".keep"));
    // The row that stays must also stay selected, so the list and the selection are compared
    // separately.
    EXPECT_EQ(rowsOf(list), std::vector<std::string>{sittingName(2)});
    EXPECT_EQ(selectedOf(list), std::vector<std::string>{sittingName(2)});
    EXPECT_EQ(kit.textOf(fourCC("stat")), "1 folder deleted. 1 folder not deleted; they stay selected.");
    // Any of the recorded messages may be the one looked for, and only its beginning is compared,
    // so the reason that follows can vary.
    bool told = false;
    for (const std::string& text : messages())
        told = told || text.starts_with("The folder \"" + sittingName(2) + "\" was not deleted");
    EXPECT_TRUE(told);
    kit.screenshot("folder-list-1016-after-failure");
}

// The deco button removes the images and keeps the folders. It asks through a different alert than
// dele does, so the answer is queued under that alert's number, with 2 again confirming. Both rows
// remain because their folders still exist.
TEST_F(FolderListWindowTest, SelectAllAndDeletingOnlyTheImages) {
    makeListedFolder(fMain, sittingName(1));
    makeListedFolder(fMain, sittingName(2));
    CWindowKit kit(kFolderListWindowID);
    TFolderListView& list = listIn(kit);
    kit.click(fourCC("slal"));
    EXPECT_EQ(selectedOf(list).size(), 2u);

    THeadlessAlerts::shared().queueAnswer(kDeleteFilesInFoldersAlert, 2);
    kit.click(fourCC("deco"));
    EXPECT_FALSE(exists(fMain / sittingName(1) / "IMG_1.jpg"));
    EXPECT_FALSE(exists(fMain / sittingName(2) / "IMG_1.jpg"));
    EXPECT_TRUE(exists(fMain / sittingName(1))) << "the folders stay";
    EXPECT_EQ(rowsOf(list).size(), 2u);
}

} // namespace
