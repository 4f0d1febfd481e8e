// The utilities window and its launchers on the offscreen display: every button and popup item
// reaching its task window or saying plainly that it is not there, the return to the main
// window, the layout choice windows' answers, the end-of-log window and the thumbnail run.

#include "app/ProgressStopper.h"
#include "support/StationOnDisplay.h"

#include "app/CommandDispatch.h"
#include "app/CurrentInputHandler.h"
#include "platform/framework/FileDialogs.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/ImageFileWriting.h"
#include "app/DesktopOpening.h"
#include "app/FolderTree.h"
#include "app/TaskWindows.h"
#include "app/UtilityLaunchers.h"
#include "windows/app/EndLogFileWindow.h"
#include "windows/app/MainWindow.h"
#include "windows/app/StationWindowsOnScreen.h"
#include "windows/app/TaskWindowsOnScreen.h"
#include "windows/app/UtilitiesWindow.h"
#include "layout/LayoutTestSupport.h"
#include "layout/files/TemplateThumbnails.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/DatabaseSettings.h"
#include "preferences/general/InputSettings.h"
#include "school/SchoolQuestions.h"
#include "sittings/MainImagesFolder.h"
#include "sittings/VORNFileHandler.h"
#include "support/WindowTestKit.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/ProgressIndicator.h"

#include <QTimer>
#include <QWidget>

#include <fstream>
#include <functional>
#include <map>
#include <optional>

namespace {

using vorn::test::CWindowKit;

// Task windows that note what was asked of them and answer from a script.
class TRecordingTaskWindows : public MTaskWindows {
public:
    // Notes the window before answering, so even a cancelled window is on record. A view ID with
    // no scripted answer gets 'canc': pressing "node" with no answers records 1106 and asks for no
    // new layout.
    OSType PoseTaskWindow(short viewID) override {
        fPosed.push_back(viewID);
        const auto answer = fAnswers.find(viewID);
        return answer == fAnswers.end() ? fourCC("canc") : answer->second;
    }
    // Records the kind asked for and reports success without opening anything, so a case can check
    // the request alone.
    bool NewLayout(OSType fileType) override {
        fNewLayouts.push_back(fileType);
        return true;
    }
    // Keeps only the file type; the file and the window passed along are ignored, so the file's
    // contents need not be a real layout.
    bool OpenLayout(OSType fileType, const FSSpec&, TWindow*) override {
        fOpened.push_back(fileType);
        return true;
    }
    bool ReportCompiledLog(const FSSpec&) override { return true; }
    // The picker is recorded in fPosed like any other window, which keeps its place in the order
    // of posing. `file` is written only when fPicked holds one; on 'canc' the caller's spec stays
    // as it was.
    OSType PickChromaKeyTemplate(FSSpec* file) override {
        fPosed.push_back(kCKTemplateChooserWindowID);
        if (!fPicked)
            return fourCC("canc");
        *file = *fPicked;
        return fourCC("ok  ");
    }

    // Empty stands for an operator who cancels the picker.
    std::optional<FSSpec> fPicked;
    // Answers keyed by view ID. Looking one up doesn't use it up, so a window posed twice gets the
    // same answer twice.
    std::map<short, OSType> fAnswers;
    std::vector<short> fPosed;
    std::vector<OSType> fNewLayouts;
    std::vector<OSType> fOpened;
};

// Runs the station with fTasks in place of real task windows, so a launcher returns at once and
// leaves a record. A test that needs the real windows installs taskWindowsOnScreen() over it.
class UtilitiesWindowTest : public StationOnDisplayFixture<> {
protected:
    void InstallBeforeStart() override { fInstallations.Install(gTaskWindows, static_cast<MTaskWindows*>(&fTasks)); }
    // The alerts object is shared by the whole program, so it is reset after the base has started
    // the station; alerts from the start or an earlier test then don't count in this one.
    void SetUp() override {
        StationOnDisplayFixture::SetUp();
        THeadlessAlerts::shared().reset();
    }
    // The window is closed while the station still stands, then the base takes the station down.
    // The alerts are reset last, so whatever the teardown raises is dropped too.
    void TearDown() override {
        closeUtilitiesWindow();
        StationOnDisplayFixture::TearDown();
        THeadlessAlerts::shared().reset();
    }

    // GoToUtilitiesWindow leaves its result in the global gUtilitiesWindow. A missing window
    // throws, because gtest's ASSERT macros return without a value and can't be used in a function
    // that returns a reference.
    TUtilitiesWindow& openUtilities() {
        GoToUtilitiesWindow();
        if (!gUtilitiesWindow)
            throw std::runtime_error("no utilities window");
        return *gUtilitiesWindow;
    }
    // Turns the four-character identifier into the view's code and finds it in the window.
    // Throwing names the missing view in the failure, where a null would crash the test at its
    // first use.
    template <class View> View& viewIn(TWindow& window, const char* identifier) {
        auto* found = findSubViewAs<View>(window, fourCCFromString(identifier));
        if (!found)
            throw std::runtime_error(std::string("no view ") + identifier);
        return *found;
    }
    // The first parameter text of each "not available" alert, in the order shown. Other alerts are
    // left out, so a case that raises a different question still compares equal to an empty list.
    std::vector<std::string> notAvailableTexts() const {
        std::vector<std::string> texts;
        for (const tShownAlert& alert : THeadlessAlerts::shared().shown())
            if (alert.alertID == kNotAvailableAlert)
                texts.push_back(alert.paramTexts[0]);
        return texts;
    }

    // The installed pointer is this member's address. Tests therefore clear the record by
    // assigning a fresh TRecordingTaskWindows to it, which keeps the installation valid.
    TRecordingTaskWindows fTasks;
};

TEST_F(UtilitiesWindowTest, EachButtonAndPopupItemReachesItsLauncher) {
    struct tCase {
        const char* source;
        short item; // 0 presses the button, else chooses the popup's item
        // What the posed windows answer, by view ID; a window left out is cancelled.
        std::map<short, OSType> answers;
        // The view IDs expected in fPosed, in order.
        std::vector<short> posed;
        std::vector<OSType> newLayouts;
        std::vector<std::string> notAvailable;
    };
    const OSType ordx = kNodeFileType, tmpl = kTemplateFileType, tmp2 = kChromaKeyTemplateFileType;
    // Read a row as a path: pressing "chtp" poses 1129, the answer kCKUtility then poses 2147, so
    // {1129, 2147} is expected. Items of the popups skip the choice window: "pop9" item 4 goes
    // straight to 2142.
    const std::vector<tCase> cases = {
        {"imov", 0, {}, {1125}, {}, {}},
        {"uplf", 0, {}, {1234}, {}, {}},
        {"bckp", 0, {}, {1267}, {}, {}},
        {"dels", 0, {}, {1016}, {}, {}},
        {"pckw", 0, {}, {1380}, {}, {}},
        {"node", 0, {}, {1106}, {}, {}},
        {"node", 0, {{1106, kCreateNew}}, {1106}, {ordx}, {}},
        {"tmpl", 0, {{1118, kCreateNew}}, {1118}, {tmpl}, {}},
        {"tmpl", 0, {{1118, kCreateNewCK}}, {1118}, {tmp2}, {}},
        {"chtp", 0, {{1129, kCKUtility}}, {1129, 2147}, {}, {}},
        {"chtp", 0, {{1129, kCreateNew}}, {1129}, {tmp2}, {}},
        {"chtp", 0, {{1129, kOpenExisting}}, {1129, 2142}, {}, {}},
        {"pop7", 3, {}, {}, {ordx}, {}},
        {"pop8", 3, {}, {}, {tmpl}, {}},
        {"pop9", 3, {}, {}, {tmp2}, {}},
        {"pop9", 4, {}, {2142}, {}, {}},
        {"pop8", 1, {}, {}, {}, {}},
        {"dtbs", 0, {}, {}, {}, {"The student database window"}},
        {"colo", 0, {}, {}, {}, {}}, // the compile asks first, and headless nothing answers
    };
    // One window serves the whole table, which also shows that no launcher closes or replaces it.
    TUtilitiesWindow& utilities = openUtilities();
    for (const tCase& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " item " + std::to_string(c.item));
        // A new record for each row; without it the windows posed by earlier rows would stay in
        // fPosed and fail the comparison.
        fTasks = TRecordingTaskWindows();
        fTasks.fAnswers = c.answers;
        THeadlessAlerts::shared().clearShown();
        if (c.item == 0)
            viewIn<TButton>(utilities, c.source).Press();
        else
            viewIn<TPopup>(utilities, c.source).Choose(c.item);
        EXPECT_EQ(fTasks.fPosed, c.posed);
        EXPECT_EQ(fTasks.fNewLayouts, c.newLayouts);
        EXPECT_EQ(notAvailableTexts(), c.notAvailable);
        EXPECT_EQ(gUtilitiesWindow, &utilities) << "the utilities window stays open";
    }
    EXPECT_FALSE(viewIn<TControl>(utilities, "burn").IsShown()) << "burning is not offered here";
}

TEST_F(UtilitiesWindowTest, APickedTemplateOpensInTheDesignerAsTheKindItIs) {
    struct tCase {
        const char* name;
        // Written to the file's Finder information, and so the kind the launcher can read back.
        OSType type; // 0: nothing picked
        std::vector<OSType> opened;
    };
    const std::vector<tCase> cases = {{"Bride", kChromaKeyTemplateFileType, {kChromaKeyTemplateFileType}},
                                      {"Portrait", kTemplateFileType, {kTemplateFileType}},
                                      {"", 0, {}}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        fTasks = TRecordingTaskWindows();
        // With type 0 fPicked stays empty, the picker answers 'canc' and `opened` must stay empty.
        if (c.type != 0) {
            const std::filesystem::path path = folderFormPath(gTemplateFSSpec2) / c.name;
            std::ofstream(path) << "layout";
            tFinderInfo info;
            info.type = c.type;
            // A file written through a stream carries no Finder type, so it is added here; the
            // text "layout" is never parsed, as the recorder only notes the type it is handed.
            ASSERT_EQ(writeFinderInfo(path, info), noErr);
            FSSpec file;
            ASSERT_EQ(myMakeFSSpecFromPath(path, &file), noErr);
            fTasks.fPicked = file;
        }
        // The argument is the chroma key type in all three cases, yet "Portrait" must open as
        // kTemplateFileType: the kind comes from the picked file, not from the caller.
        EditExistingLayout(kChromaKeyTemplateFileType);
        EXPECT_EQ(fTasks.fPosed, std::vector<short>{kCKTemplateChooserWindowID});
        EXPECT_EQ(fTasks.fOpened, c.opened);
    }
}

TEST_F(UtilitiesWindowTest, KodakCameraUtilitiesOpensTheCameraUtilitiesWindow) {
    TUtilitiesWindow& utilities = openUtilities();
    // Set inside the act below. Without it, a window that never appeared would skip the checks in
    // the act and the test would still pass.
    bool posed = false;
    // Registered before the press, because the press returns only once the window has been
    // dismissed. The act must therefore end the window itself, here through its 'ok  ' button.
    vorn::test::whilePosed(fourCC("kutl"), [&](TWindow& window) {
        posed = true;
        EXPECT_NE(findSubViewAs<TButton>(window, fourCC("clok")), nullptr);
        findSubViewAs<TButton>(window, fourCC("ok  "))->Press();
    });
    viewIn<TButton>(utilities, "kodu").Press();
    EXPECT_TRUE(posed) << "window 2124 was shown";
    EXPECT_EQ(gUtilitiesWindow, &utilities) << "the utilities window stays open";
}

TEST_F(UtilitiesWindowTest, TheTaskWindowsAreThere) {
    // Replaces the recorder with the real windows for this test, so from here on a launcher truly
    // poses its window and something must dismiss it.
    fInstallations.Install(gTaskWindows, static_cast<MTaskWindows*>(&taskWindowsOnScreen()));
    // The package window is there: it is posed, and Done ends it.
    THeadlessAlerts::shared().clearShown();
    vorn::test::whilePosed(fourCC("pkwn"), [](TWindow& window) { findSubViewAs<TButton>(window, fourCC("ok  "))->Press(); });
    GoToSetupPackageWindow();
    EXPECT_TRUE(notAvailableTexts().empty());
    // The designer is there: a new layout asks its size first, and Cancel there opens nothing.
    THeadlessAlerts::shared().clearShown();
    // Queued before the call below and run by the event loop that the size dialog starts. It
    // presses Cancel only if the front window is 'lsiz', so it can't dismiss some other window by
    // mistake.
    QTimer::singleShot(0, [] {
        if (TWindow* posed = frontWindow(); posed && posed->GetIdentifier() == fourCC("lsiz"))
            findSubViewAs<TButton>(*posed, fourCC("canc"))->Press();
    });
    CreateNewLayout(kTemplateFileType);
    EXPECT_TRUE(notAvailableTexts().empty());
}

TEST_F(UtilitiesWindowTest, TheStudentDatabaseWindowOpensOverTheDatabaseFolderOnceTheDatabaseIsOn) {
    // Static because the hook installed below is a plain function pointer, so its lambda can
    // capture nothing. A static outlives the test, hence the clear() on the next line.
    static std::vector<std::filesystem::path> opened;
    opened.clear();
    // The unary plus turns the captureless lambda into a function pointer, the type the
    // installation takes.
    fInstallations.Install(gStudentDatabaseWindow,
                           +[](const tStudentDatabasePlaces& places) { opened.push_back(places.databaseFolder); });
    // A reference into the live preferences: writing it changes what the launcher sees, and the
    // launcher's own change shows up in it. The old value is put back at the end.
    SInt16& use = getMyDatabasePrefs()->useDatabase;
    const SInt16 saved = use;
    use = 0;
    // Answer 2 to alert 1079 declines, so the setting stays 0 and no window opens; answer 1,
    // queued further down, switches the database on and opens it in the same call.
    THeadlessAlerts::shared().queueAnswer(1079, 2);
    GoToStudentDatabaseWindow();
    EXPECT_TRUE(opened.empty()) << "left switched off";
    EXPECT_EQ(use, 0);
    THeadlessAlerts::shared().queueAnswer(1079, 1);
    GoToStudentDatabaseWindow();
    EXPECT_EQ(use, 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], folderFormPath(gSchoolDbFolderFSSpec));
    // Drops the alerts of the first two visits, so that lastShown() below speaks only of the
    // third.
    THeadlessAlerts::shared().clearShown();
    GoToStudentDatabaseWindow();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_FALSE(THeadlessAlerts::shared().lastShown()) << "once on, nothing is asked";
    use = saved;
}

TEST_F(UtilitiesWindowTest, TheMainWindowOpensItOnceAndReturnEscapeAndTheCloseBoxBringItBack) {
    struct tCase {
        const char* name;
        // Each way out is a function, so the three share the same checks before and after leaving.
        std::function<void(TUtilitiesWindow&)> leave;
    };
    const std::vector<tCase> cases = {
        {"Return to Main", [this](TUtilitiesWindow& w) { viewIn<TButton>(w, "rtrn").Press(); }},
        {"Escape",
         [](TUtilitiesWindow& w) {
             // 27 is the character code of Escape.
             w.HandleKeyEvent(tKeyEvent{27, 0});
         }},
        {"the close box", [](TUtilitiesWindow& w) { widgetOf(w)->close(); }},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        viewIn<TButton>(*fWindows.MainWindow(), "util").Press();
        ASSERT_NE(gUtilitiesWindow, nullptr);
        // Kept to compare addresses: a second GoToUtilitiesWindow must bring back this window and
        // not build another.
        TUtilitiesWindow* first = gUtilitiesWindow;
        EXPECT_FALSE(fWindows.MainWindowShown()) << "the utilities window takes the main window's place";
        GoToUtilitiesWindow();
        EXPECT_EQ(gUtilitiesWindow, first) << "one utilities window";
        c.leave(*gUtilitiesWindow);
        // Leaving only schedules the removal. The button or key handler of the window is still
        // running at this point, and deleting the window under it would pull away the object it
        // runs in. RunUntilIdle lets the removal happen, after which the global is null.
        EXPECT_NE(gUtilitiesWindow, nullptr) << "it goes after the current event";
        fApplication->RunUntilIdle();
        EXPECT_EQ(gUtilitiesWindow, nullptr);
        EXPECT_TRUE(fWindows.MainWindowShown());
    }
}

TEST_F(UtilitiesWindowTest, EscapeWhileTheProgressWindowShowsIsOnlyAKey) {
    TUtilitiesWindow& utilities = openUtilities();
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    // Start and the first Continue together bring the progress window up; the ASSERT makes sure of
    // it, as with no progress window Escape would take the ordinary way back to the main window.
    progress.Start(10, 0);
    progress.Continue(1);
    ASSERT_TRUE(progress.IsVisible());
    utilities.HandleKeyEvent(tKeyEvent{27, 0});
    // Closing is deferred, so pending events are run first; checking straight after the key would
    // pass even if a close had been scheduled.
    fApplication->RunUntilIdle();
    progress.Stop();
    EXPECT_EQ(gUtilitiesWindow, &utilities);
}

TEST_F(UtilitiesWindowTest, TheMainWindowsToolsItemsReachTheLaunchers) {
    struct tCase {
        short item;
        std::vector<short> posed;
    };
    // The items lead to the same windows as the utilities buttons: item 3 poses 1106 as "node"
    // does, item 5 poses 1380 as "pckw" does. Items 1, 7 and 10 must pose no task window.
    const std::vector<tCase> cases = {{3, {1106}},  {4, {1118}}, {5, {1380}}, {6, {1125}}, {9, {1016}},
                                      {12, {1234}}, {1, {}},     {7, {}},     {10, {}}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.item);
        fTasks = TRecordingTaskWindows();
        viewIn<TPopup>(*fWindows.MainWindow(), "pop3").Choose(c.item);
        EXPECT_EQ(fTasks.fPosed, c.posed);
    }
}

TEST_F(UtilitiesWindowTest, FormattingACardSwitchesToTheKodakInputOnlyWhenTheOperatorAgrees) {
    // Starts from another input, so that both the refusal and the switch can be told apart from
    // the starting state.
    getMyInputPrefs()->inputType = kInputTypeCameraHotFolder;
    THeadlessAlerts::shared().queueAnswer(kSwitchToKodakAlert, 2);
    GoToFormatCardWindow();
    EXPECT_EQ(getMyInputPrefs()->inputType, kInputTypeCameraHotFolder);
    EXPECT_TRUE(fTasks.fPosed.empty());

    // Agreeing changes the input type, the main window's title and the input handler together. The
    // card window still isn't posed, since the search for a camera comes up empty and the operator
    // is told so instead.
    THeadlessAlerts::shared().queueAnswer(kSwitchToKodakAlert, 1);
    GoToFormatCardWindow();
    EXPECT_EQ(getMyInputPrefs()->inputType, kInputTypeKodakTethered);
    EXPECT_EQ(fWindows.MainWindow()->GetTitle(), mainWindowTitle(kInputTypeKodakTethered, ""))
        << "the main window's title follows the input";
    EXPECT_NE(getCurrentInputHandler(), nullptr);
    EXPECT_EQ(fTasks.fPosed, std::vector<short>{}) << "no camera answers here";
    EXPECT_NE(toldTheOperator().find("No camera was found."), std::string::npos);
}

// The answers the launchers act on are the identifiers of the choice windows' buttons.
TEST(LayoutChoiceWindows, EachButtonDismissesWithTheAnswerItsLauncherTakes) {
    // These cases use no station fixture, so the application and the view classes that the windows
    // are built from must be set up here before the first CWindowKit.
    vorn::test::ensureWidgetApplication();
    registerStationViewClasses();
    struct tCase {
        short viewID;
        std::vector<OSType> answers;
    };
    const std::vector<tCase> cases = {
        {kNodeChoiceWindowID, {kCreateNew, kOpenExisting, fourCC("canc")}},
        {kTemplateChoiceWindowID, {kCreateNew, kCreateNewCK, kMakeThumbnails, kOpenExisting, kOpenExistingCK}},
        {kCKTemplateChoiceWindowID, {kCKUtility, kCreateNew, kMakeThumbnails, kOpenExisting}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.viewID);
        for (OSType answer : c.answers) {
            // A new window for each answer, as the click dismisses the one it was made in.
            // poseModally returns the dismissing identifier, which must be the very value the
            // launcher compares with.
            CWindowKit kit(c.viewID);
            EXPECT_EQ(kit.poseModally([answer](CWindowKit& k) { k.click(answer); }), answer);
        }
        CWindowKit kit(c.viewID);
        EXPECT_EQ(kit.poseModally([](CWindowKit& k) { k.key(Qt::Key_Return); }), kOpenExisting)
            << "Return opens an existing layout";
        kit.screenshot("layout-choice-" + std::to_string(c.viewID));
    }
}

TEST(EndLogFileWindow, NamesTheFileAndShowInFolderOpensItsFolder) {
    vorn::test::ensureWidgetApplication();
    registerStationViewClasses();
    TempDir temp;
    const auto log = temp.path() / "Order Log.txt";
    std::ofstream(log) << "log";
    FSSpec spec;
    ASSERT_EQ(myMakeFSSpecFromPath(log, &spec), noErr);
    std::vector<std::string> revealed;
    // install() hands back the opener it replaces. The new one captures the local `revealed` by
    // reference, so the old one must be put back before this test returns.
    const UrlOpener before = gUrlOpener.install([&](const std::string& address) {
        revealed.push_back(address);
        return true;
    });
    struct tCase {
        OSType button;
        size_t reveals;
    };
    for (const tCase& c : std::vector<tCase>{{fourCC("done"), 0}, {fourCC("reve"), 1}}) {
        revealed.clear();
        CWindowKit kit(kEndLogFileViewID);
        // The cast to a reference throws if view kEndLogFileViewID builds some other class, which
        // fails the test at once.
        auto& window = dynamic_cast<TEndLogFileWindow&>(kit.window());
        window.SetLogFile(spec);
        EXPECT_EQ(kit.textOf(fourCC("file")), log.string());
        EXPECT_EQ(kit.poseModally([&](CWindowKit& k) { k.click(c.button); }), c.button);
        ASSERT_EQ(revealed.size(), c.reveals);
        if (c.reveals) {
            // The address names the folder, not the file: for "Order Log.txt" it ends with the
            // directory that holds it.
            EXPECT_EQ(revealed.front(), "file://" + log.parent_path().string());
        }
        if (c.button == fourCC("done"))
            kit.screenshot("end-log-file");
    }
    gUrlOpener.install(before);
}

TEST_F(UtilitiesWindowTest, TheUtilitiesWindowLooksRight) {
    CWindowKit kit(openUtilities());
    kit.screenshot("utilities-window");
    const char* const buttons[] = {"imov", "uplf", "bckp", "dels", "pckw", "fmkd", "kodu",
                                   "node", "tmpl", "chtp", "dtbs", "colo", "rtrn"};
    for (const char* identifier : buttons)
        EXPECT_TRUE(kit.isShown(fourCCFromString(identifier))) << identifier;
    for (const char* identifier : {"pop7", "pop8", "pop9"})
        EXPECT_TRUE(kit.isShown(fourCCFromString(identifier))) << identifier;
    EXPECT_EQ(kit.textOf(fourCC("kodu")), "Kodak &Camera Utilities…");
    // Each button's Alt key is its own.
    std::map<QChar, std::string> mnemonics;
    // In a button's text '&' marks the letter after it as its Alt key: "Kodak &Camera Utilities…"
    // gives 'c'. Letters are lowered first, since Alt+C and Alt+c are the same key.
    for (const char* identifier : buttons) {
        const QString text = QString::fromStdString(kit.textOf(fourCCFromString(identifier)));
        const qsizetype at = text.indexOf('&');
        ASSERT_GE(at, 0) << identifier << " has no mnemonic";
        const QChar key = text.at(at + 1).toLower();
        // emplace keeps the first owner of a key and reports false for a second one, so the
        // message can name both buttons that want it.
        EXPECT_TRUE(mnemonics.emplace(key, identifier).second)
            << identifier << " takes Alt+" << QString(key).toStdString() << " of " << mnemonics[key];
    }
    // The whole window must fit a display of 1366 × 768.
    EXPECT_LE(widgetOf(kit.window())->width(), 1366);
    EXPECT_LE(widgetOf(kit.window())->height(), 768);
}

// A new layout proposes its size by kind: a node 5 × 7 in, a template 10 × 8 in.
TEST_F(UtilitiesWindowTest, ANewLayoutProposesTheSizeOfItsKind) {
    fInstallations.Install(gTaskWindows, static_cast<MTaskWindows*>(&taskWindowsOnScreen()));
    struct tCase {
        const char* popup;
        std::string width;
        std::string height;
    };
    const tCase cases[] = {{"pop7", "5", "7"}, {"pop8", "10", "8"}, {"pop9", "10", "8"}};
    CWindowKit kit(openUtilities());
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.popup);
        std::string width, height;
        // Must be registered before the popup's choice, which doesn't return until the dialog is
        // gone. The sizes are copied out inside the act for the same reason, and Cancel keeps a
        // designer from opening.
        vorn::test::whilePosed(fourCC("lsiz"), [&](TWindow& sizes) {
            CWindowKit dialog(sizes);
            width = dialog.textOf(fourCC("hsiz"));
            height = dialog.textOf(fourCC("vsiz"));
            if (std::string(c.popup) == "pop7")
                dialog.screenshot("new-node-size");
            dialog.click(fourCC("canc"));
        });
        // Item 3 is the new-layout item in all three popups.
        kit.choose(fourCCFromString(c.popup), 3);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        // Counts the acts still waiting for their window. Zero means the act ran; anything else
        // would mean 'lsiz' never came up and the two sizes are still empty strings.
        EXPECT_EQ(vorn::test::forgetPosedActs(), 0u) << "the size dialog was shown";
    }
}

// Import: images added from another folder are copied into a new folder of the main images
// folder; a missing or taken name keeps the window open and copies nothing.
TEST_F(UtilitiesWindowTest, ImportCopiesTheAddedImagesIntoANewFolder) {
    fInstallations.Install(gTaskWindows, static_cast<MTaskWindows*>(&taskWindowsOnScreen()));
    fInstallations.Install(gFileDialogPresenter, static_cast<MFileDialogPresenter*>(&THeadlessFileDialogs::shared()));
    const std::filesystem::path card = fRoot / "card";
    std::filesystem::create_directories(card);
    for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg"}) {
        // The file is created empty first, so the spec is made for a file that exists; the JPEG is
        // then written through that spec.
        std::ofstream(card / name) << "";
        const Rect bounds{0, 0, 6, 8};
        vorn::tOwnedOffscreen world(myNewGWorld(&bounds));
        FSSpec spec;
        ASSERT_EQ(myMakeFSSpecFromPath(card / name, &spec), noErr);
        ASSERT_EQ(writeGWorldToImageFile(world.get(), &spec, kFileTypeJPEG, 72), noErr);
    }
    const std::filesystem::path main = folderFormPath(mainImagesFolder());
    // Occupies the name, so that typing "Taken" in the window must be refused.
    std::filesystem::create_directories(main / "Taken");
    std::vector<std::string> listed;
    // Plays the whole visit: add the folder, try an empty name, try a taken one, then give a free
    // one. Only the last 'ok  ' may end the window, so IsShown is checked before it.
    vorn::test::whilePosed(fourCC("impw"), [&](TWindow& window) {
        CWindowKit import(window);
        // Queued before the click, because the add button asks for a folder at once and needs its
        // answer ready.
        THeadlessFileDialogs::shared().queueChoice(card);
        import.click(fourCC("addi"));
        listed = viewIn<TListView>(window, "list").GetItems();
        import.screenshot("import-window");
        import.click(fourCC("ok  ")); // no name yet
        import.type(fourCC("name"), "Taken");
        import.click(fourCC("ok  "));
        EXPECT_TRUE(window.IsShown()) << "refused names keep the window";
        // Empties the field, so that the refused name can't mix with the one typed next.
        viewIn<TEditText>(window, "name").SetText("");
        import.type(fourCC("name"), "Wedding Guests");
        import.click(fourCC("ok  "));
    });
    CWindowKit utilities(openUtilities());
    // Messages may already be there from the start of the station; only the two refusals made
    // during the import should be added.
    const size_t messagesBefore = fMessages->texts().size();
    utilities.click(fourCC("imov"));
    EXPECT_EQ(vorn::test::forgetPosedActs(), 0u);
    EXPECT_EQ(listed, (std::vector<std::string>{"IMG_0001.jpg", "IMG_0002.jpg"}));
    EXPECT_EQ(fMessages->texts().size(), messagesBefore + 2) << "the empty and the taken name were refused";
    EXPECT_TRUE(std::filesystem::is_empty(main / "Taken"));
    size_t copied = 0;
    // Counts real images only. rfind("._", 0) looks at the start of the name alone, so a side file
    // such as "._IMG_0001.jpg", which also has the extension .jpg, is not taken for a third image.
    for (const auto& entry : std::filesystem::directory_iterator(main / "Wedding Guests"))
        copied += entry.path().extension() == ".jpg" && entry.path().filename().string().rfind("._", 0) != 0 ? 1 : 0;
    EXPECT_EQ(copied, 2u);
    EXPECT_TRUE(std::filesystem::exists(card / "IMG_0001.jpg")) << "the originals stay";
    EXPECT_EQ(getCurrentInputHandler()->GetNumberOfFiles(), 0) << "nothing stays listed";
}

// The thumbnail run over a templates folder written by hand.
class ThumbnailRunTest : public UtilitiesWindowTest {
protected:
    // EXPECT and not ASSERT, as the function returns a value; on failure the path comes back
    // empty.
    std::filesystem::path templates() {
        std::filesystem::path path;
        EXPECT_EQ(pathForFolder(gTemplateFSSpec.vRefNum, gTemplateFSSpec.parID, &path), noErr);
        return path;
    }
    // The layout inside the file is the same kind whatever `type` says; `type` goes only into the
    // Finder information. "C" therefore differs from "A" in its Finder type alone. The page is 144
    // × 72 for 2 × 1 inches, 72 to the inch.
    void writeLayout(const std::string& name, OSType type) {
        tTemplateLayout layout;
        layout.layoutType = kTemplateFileType;
        layout.pageWidth = 144;
        layout.pageHeight = 72;
        layout.inchWidth = 2;
        layout.inchHeight = 1;
        const tBytes bytes = writtenTemplate(layout);
        const auto path = templates() / name;
        // The stream is a temporary that closes at the end of this statement, so the data is on
        // disk before the Finder information is written.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        tFinderInfo info;
        info.type = type;
        info.creator = kPhotoStationCreator;
        ASSERT_EQ(writeFinderInfo(path, info), noErr);
    }
    // Empties the templates folder; the folder itself stays, as its id is the station's.
    void emptyTemplates() {
        for (const auto& entry : std::filesystem::directory_iterator(templates()))
            std::filesystem::remove_all(entry.path());
    }
    bool hasThumbnail(const std::string& name) {
        FSSpec spec;
        if (myMakeFSSpecFromPath(templates() / name, &spec) != noErr)
            return false;
        PicHandle picture = getThumbnailFromTemplateFile(spec);
        // The picture is released at once; the return line only compares the pointer with null and
        // doesn't reach into it.
        KillPicture(picture);
        return picture != nullptr;
    }
};

TEST_F(ThumbnailRunTest, TemplatesGetThumbnailsAndAStoppedRunLeavesTheRestUntouched) {
    struct tCase {
        const char* name;
        std::optional<short> stopAnswer; // stop asked once A is done; the answer to alert 1039
        // "C" is false in each row because its Finder type is a node, which the run doesn't take
        // for a template.
        std::vector<bool> thumbnails;    // of A, B, C
    };
    const std::vector<tCase> cases = {
        {"a whole run", std::nullopt, {true, true, false}},
        {"stopped after the first", 1, {true, false, false}},
        {"stop declined", 2, {true, true, false}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTemplates();
        // A folder among the files, so the run also meets an entry that is no layout.
        std::filesystem::create_directories(templates() / "Sub");
        writeLayout("A", kTemplateFileType);
        writeLayout("B", kTemplateFileType);
        writeLayout("C", kNodeFileType);
        writeLayout(".hidden", kTemplateFileType);
        // "no such file" matches none of the names written here, so in the whole run a stop is
        // never asked for.
        TStopAfterFile stopper(c.stopAnswer ? "A" : "no such file");
        // The stopper lives only for this pass, so the previous sink is kept and put back right
        // after the run.
        MProgressSink* before = getTMyProgressIndicator()->SetSink(&stopper);
        THeadlessAlerts::shared().queueAnswer(kMakeThumbnailsAlert, 1);
        // Queued only when a stop will be asked for; in the whole run nothing would take the
        // answer, and it would wait for a later case. Answer 1 stops after "A", answer 2 lets the
        // run go on to "B".
        if (c.stopAnswer)
            THeadlessAlerts::shared().queueAnswer(kStopThumbnailsAlert, *c.stopAnswer);
        createThumbNailsForAllTemplateFiles();
        getTMyProgressIndicator()->SetSink(before);
        // The extra parentheses keep the commas of the braced list from splitting the macro's
        // arguments.
        EXPECT_EQ((std::vector<bool>{hasThumbnail("A"), hasThumbnail("B"), hasThumbnail("C")}), c.thumbnails);
        EXPECT_FALSE(hasThumbnail(".hidden")) << "invisible files are passed over";
        // Holds for the stopped run as well: the indicator must be ended on both ways out.
        EXPECT_FALSE(getTMyProgressIndicator()->IsRunning());
    }
    // Declined: nothing is touched.
    emptyTemplates();
    writeLayout("A", kTemplateFileType);
    // Answer 2 to the opening question, where the cases above gave 1, so the run never begins.
    THeadlessAlerts::shared().queueAnswer(kMakeThumbnailsAlert, 2);
    createThumbNailsForAllTemplateFiles();
    EXPECT_FALSE(hasThumbnail("A"));
}

} // namespace
