// The backup window (1267) and its folder selection window (1268) on a temporary folder tree:
// the expected folder selected with its contents counted, the ticked steps run in order while
// each ends with OK, the ticks guarded by the settings password, and a step's work done on the
// folder the operator confirmed.

#include "SittingWindowsFixture.h"

#include "platform/defaults/UserDefaults.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/BackupWindowSettings.h"
#include "preferences/general/BaseNameComposition.h"
#include "settings/SettingsPassword.h"
#include "sittings/SittingFolderList.h"
#include "windows/sittings/BackupWindows.h"

#include <deque>
#include <map>
#include <optional>

namespace {

using vorn::test::CWindowKit;

constexpr const char* kPassword = "Studio 42";

// Plays the operator at the password dialog: a call types the next queued answer, and an empty
// queue returns false with typed left as it was, as after a cancel. The counter goes up for both
// kinds of call.
class CScriptedPassword final : public MPasswordDialog {
public:
    bool runPasswordDialog(short, Str255& typed) override {
        ++asked;
        if (answers.empty())
            return false;
        typed.assign(answers.front());
        answers.pop_front();
        return true;
    }
    std::deque<std::string> answers;
    int asked = 0;
};

class BackupWindowsTest : public SittingWindowsFixture {
protected:
    void SetUp() override {
        SittingWindowsFixture::SetUp();
        // The backend and the dialog are members of this fixture, so the ones they replace are
        // kept and TearDown puts those back before the members are destroyed.
        fOldBackend = setUserDefaultsBackend(&fBackend);
        fOldDialog = gPasswordDialog.install(&fPassword);
        Str255 password(kPassword);
        LSetPassword(password.bytes);
        // The ticks live in a global record; a copy is kept by value and the record is then reset,
        // so each test starts with the four boxes off.
        fSavedTicks = *getBackupWindowPrefs();
        *getBackupWindowPrefs() = tBackupWindowPrefs{};
        startPrefs().folderNameMode = 0;
        startPrefs().fixedFolderName = Str31("Session");
    }
    void TearDown() override {
        *getBackupWindowPrefs() = fSavedTicks;
        gPasswordDialog.install(fOldDialog);
        setUserDefaultsBackend(fOldBackend);
        SittingWindowsFixture::TearDown();
    }

    // The selection window as the backup window makes it for the operation.
    static std::unique_ptr<TSelectOneFolderWindow> selectionWindow(OSType operation) {
        std::unique_ptr<TWindow> made = NewTemplateWindow(kSelectOneFolderWindowID);
        auto* window = dynamic_cast<TSelectOneFolderWindow*>(made.get());
        if (!window)
            throw std::runtime_error("1268 is no selection window");
        // Ownership changes hands only after the cast has succeeded; when it fails, made still
        // owns the window and frees it while the exception leaves.
        made.release();
        // The operation is set before ITSelectOneFolderWindow, which takes no argument and has to
        // find the type in the window.
        window->SetIDType(operation);
        window->ITSelectOneFolderWindow();
        return std::unique_ptr<TSelectOneFolderWindow>(window);
    }

    // Opens the backup window with a poser that notes each operation and answers from `answers`
    // (OK when not named), doing `act` on the selection window first.
    TBackupWindow& openBackup(CWindowKit& kit, std::map<OSType, OSType> answers = {},
                              std::function<void(TSelectOneFolderWindow&)> act = {}) {
        auto& window = dynamic_cast<TBackupWindow&>(kit.window());
        // The poser is called after openBackup has returned, so answers and act are captured by
        // copy. It writes to fPosed through this, so the window must not use it once the fixture
        // is gone.
        window.SetFolderWindowPoser([this, answers, act](TSelectOneFolderWindow& selection) {
            fPosed.push_back(selection.GetIDType());
            if (act)
                act(selection);
            const auto answer = answers.find(selection.GetIDType());
            // An operation missing from the map counts as confirmed, so a test names just the
            // steps that should end otherwise.
            return answer == answers.end() ? fourCC("ok  ") : answer->second;
        });
        return window;
    }

    CMemoryUserDefaultsBackend fBackend;
    CScriptedPassword fPassword;
    std::vector<OSType> fPosed;

private:
    MUserDefaultsBackend* fOldBackend = nullptr;
    MPasswordDialog* fOldDialog = nullptr;
    tBackupWindowPrefs fSavedTicks;
};

TEST_F(BackupWindowsTest, TheSelectionWindowOpensOnTheExpectedFolder) {
    const std::string custom = getCustomFolderName().toUtf8();
    // Session ends up with two visible files, the one from makeListedFolder and IMG_2.jpg, and one
    // subfolder; .hidden must not count. The custom folder stays empty, which the window shows as
    // "no" instead of 0. Other and Smith 0001 give each list a second row, so the right folder is
    // not the sole choice.
    makeListedFolder(fMain, "Session");
    std::filesystem::create_directories(fMain / "Session" / "Raw Image Folder");
    writeFile(fMain / "Session" / "IMG_2.jpg", "image");
    writeFile(fMain / "Session" / ".hidden", "invisible");
    makeListedFolder(fMain, "Other");
    std::filesystem::create_directories(fUpload / custom);
    makeListedFolder(fUpload, "Smith 0001");

    struct Case {
        OSType operation;
        OSType mode;
        std::string instruction;
        std::string selected;
        std::string files, folders;
    };
    const Case cases[] = {
        {kConvertOperation, kMainFolderList, "1. Please Select the Folder to Convert\xE2\x80\xA6", "Session", "2", "1"},
        {kMainImagesBackupOperation, kMainFolderList, "2. Please Select the MAIN IMAGES Folder to Backup\xE2\x80\xA6",
         "Session", "2", "1"},
        {kInternetBackupOperation, kUploadFolderList, "2. Please Select the INTERNET Folder to Backup\xE2\x80\xA6",
         custom, "no", "no"},
        {kDeleteOperation, kUploadFolderList, "3. Please Select the Folder to Delete\xE2\x80\xA6", custom, "no", "no"},
    };
    for (const Case& c : cases) {
        const std::string label = fourCCToString(c.operation);
        CWindowKit kit(selectionWindow(c.operation));
        auto& window = static_cast<TSelectOneFolderWindow&>(kit.window());
        TFolderListView& list = kit.viewAs<TFolderListView>(fourCC("fldr"));
        EXPECT_EQ(window.GetModeIDType(), c.mode) << label;
        EXPECT_EQ(list.GetKind(), c.mode) << label;
        EXPECT_EQ(kit.textOf(fourCC("text")), c.instruction) << label;
        EXPECT_EQ(selectedOf(list), std::vector<std::string>{c.selected}) << label;
        EXPECT_EQ(kit.textOf(fourCC("cnt1")), c.files) << label;
        EXPECT_EQ(kit.textOf(fourCC("cnt2")), c.folders) << label;
        // One operation is enough to show that the counts are recomputed: Other holds a single
        // file, so cnt1 goes from 2 to 1. Session is selected again for the picture.
        if (c.operation == kConvertOperation) {
            selectRows(list, {"Other"});
            EXPECT_EQ(kit.textOf(fourCC("cnt1")), "1") << "the counts follow the selection";
            selectRows(list, {"Session"});
            kit.screenshot("select-folder-1268");
        }
    }
}

TEST_F(BackupWindowsTest, RunTickedStepsGoesInOrderWhileEachEndsWithOK) {
    struct Case {
        const char* label;
        std::vector<OSType> ticked;
        std::map<OSType, OSType> answers;
        std::vector<OSType> posed;
    };
    // The run order is not the order of the boxes: aut2 is the internet backup, yet it comes third
    // when the four are ticked. In the cancelled case aut3 is ticked too, but the convert step
    // ends with canc, so nothing is posed after it.
    const Case cases[] = {
        {"internet backup alone", {fourCC("aut2")}, {}, {kInternetBackupOperation}},
        {"convert cancelled ends the run",
         {fourCC("aut1"), fourCC("aut3")},
         {{kConvertOperation, fourCC("canc")}},
         {kConvertOperation}},
        {"every step",
         {fourCC("aut1"), fourCC("aut2"), fourCC("aut3"), fourCC("aut4")},
         {},
         {kConvertOperation, kMainImagesBackupOperation, kInternetBackupOperation, kDeleteOperation}},
        {"nothing ticked", {}, {}, {}},
    };
    for (const Case& c : cases) {
        *getBackupWindowPrefs() = tBackupWindowPrefs{};
        const OSType boxes[] = {fourCC("aut1"), fourCC("aut2"), fourCC("aut3"), fourCC("aut4")};
        // The flags follow the order of boxes, so aut3 is flags[2]. They are written before the
        // window is made, because the boxes take their state from them when it opens.
        for (size_t box = 0; box < 4; ++box)
            if (std::find(c.ticked.begin(), c.ticked.end(), boxes[box]) != c.ticked.end())
                getBackupWindowPrefs()->flags[box] = 1;
        // The cases share one fixture, so the operations noted by the case before have to go
        // first.
        fPosed.clear();
        CWindowKit kit(kBackupWindowViewID);
        openBackup(kit, c.answers);
        for (OSType box : boxes)
            EXPECT_EQ(kit.viewAs<TCheckBox>(box).IsOn(),
                      std::find(c.ticked.begin(), c.ticked.end(), box) != c.ticked.end())
                << c.label << " " << fourCCToString(box);
        kit.click(fourCC("all "));
        EXPECT_EQ(fPosed, c.posed) << c.label;
        if (c.ticked.size() == 4)
            kit.screenshot("backup-1267");
    }
}

TEST_F(BackupWindowsTest, ATickChangesOnlyWithTheSettingsPassword) {
    CWindowKit kit(kBackupWindowViewID);
    openBackup(kit);
    // No answer is queued, so the dialog reports a cancel. Box and flag are both checked, since
    // either one alone could change and leave screen and settings apart.
    kit.click(fourCC("aut3"));
    EXPECT_FALSE(kit.viewAs<TCheckBox>(fourCC("aut3")).IsOn()) << "no password: the box goes back";
    EXPECT_EQ(getBackupWindowPrefs()->flags[2], 0);
    EXPECT_EQ(fPassword.asked, 1);

    fPassword.answers = {kPassword};
    kit.click(fourCC("aut3"));
    EXPECT_TRUE(kit.viewAs<TCheckBox>(fourCC("aut3")).IsOn());
    EXPECT_EQ(getBackupWindowPrefs()->flags[2], 1);

    // The box is on by now, so this click tries to untick it: the password guards both directions.
    fPassword.answers = {"wrong"};
    kit.click(fourCC("aut3"));
    EXPECT_TRUE(kit.viewAs<TCheckBox>(fourCC("aut3")).IsOn()) << "a wrong password changes nothing";
    EXPECT_EQ(getBackupWindowPrefs()->flags[2], 1);
}

TEST_F(BackupWindowsTest, EveryStepNeedsALocationNumber) {
    getMyInternetUploadPrefs()->locationNumber = 0;
    // The click on the whole run needs a ticked step: with no ticks it would have nothing to pose
    // and could stay silent.
    getBackupWindowPrefs()->flags[0] = 1;
    CWindowKit kit(kBackupWindowViewID);
    openBackup(kit);
    kit.click(fourCC("cnvr"));
    kit.click(fourCC("all "));
    EXPECT_TRUE(fPosed.empty());
    EXPECT_EQ(messages(), (std::vector<std::string>{"Location ID can not be 0", "Location ID can not be 0"}));
}

// The deletion step works on the folder confirmed in the selection window, after its question.
TEST_F(BackupWindowsTest, TheDeleteStepDeletesTheConfirmedUploadFolder) {
    makeListedFolder(fUpload, "Smith 0001");
    makeListedFolder(fUpload, "Jones 0002");
    CWindowKit kit(kBackupWindowViewID);
    openBackup(kit, {}, [](TSelectOneFolderWindow& selection) {
        TFolderListView* list = selection.FindFolderListView();
        ASSERT_NE(list, nullptr);
        // The choice is made while the selection window is posed, so the deletion has to use what
        // is selected at the OK and not the folder the window opened on.
        selectRows(*list, {"Smith 0001"});
    });
    // Answers are queued before the click because the alerts come up inside it.
    THeadlessAlerts::shared().queueAnswer(kDeleteFoldersAlert, 2);
    THeadlessAlerts::shared().queueAnswer(kNotASittingFolderAlert, 2);
    kit.click(fourCC("delt"));
    EXPECT_EQ(fPosed, std::vector<OSType>{kDeleteOperation});
    EXPECT_FALSE(exists(fUpload / "Smith 0001"));
    // The neighbour's file is checked along with its folder, so a deletion that emptied the folder
    // but left it standing would be noticed.
    EXPECT_TRUE(exists(fUpload / "Jones 0002" / "IMG_1.jpg"));
}

} // namespace
