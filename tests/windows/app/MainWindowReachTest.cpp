// The main window's handlers in a station on the display, for their own cases: Open Images by
// every preview-images value (the values it does not know post the choose command), the ways into
// review without an input handler, the customer start screen and its password, the menus'
// enabled states in and out of review, Quit's question, dropped files and files named at start.
// The operator's way through the running program is MainWindowAsOperatorTest.

#include "app/CommandDispatch.h"
#include "app/CurrentInputHandler.h"
#include "app/ReviewEntries.h"
#include "windows/app/CustomerStartScreen.h"
#include "windows/app/MainWindow.h"
#include "windows/app/UtilitiesWindow.h"
#include "windows/review/PreviewImageWindow.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/CommandEnabling.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/MenuBar.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/InternetUploadSettings.h"
#include "preferences/general/PreviewImageSettings.h"
#include "windows/preferences/PasswordDialog.h"
#include "school/SchoolQuestions.h"
#include "sittings/VORNFileHandler.h"
#include "settings/SettingsPassword.h"
#include "windows/app/TypedPassword.h"
#include "support/StationOnDisplay.h"
#include "support/WindowTestKit.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using vorn::test::CWindowKit;

// What the operator was asked first: an open dialog's kind and prompt, or nothing.
struct tAsked {
    FileDialogKind kind;
    short prompt;
};

class MainWindowReachTest : public StationOnDisplayFixture<> {
protected:
    void InstallBeforeStart() override {
        fInstallations.Install(gFileDialogPresenter, static_cast<MFileDialogPresenter*>(&THeadlessFileDialogs::shared()));
    }
    void SetUp() override {
        StationOnDisplayFixture::SetUp();
        if (HasFatalFailure())
            return;
        THeadlessFileDialogs::shared().reset();
        ASSERT_NE(getCurrentInputHandler(), nullptr);
    }
    void TearDown() override {
        THeadlessFileDialogs::shared().reset();
        getMyPreviewImagePrefs()->previewImagesAction = fSavedAction;
        StationOnDisplayFixture::TearDown();
    }

    TMainWindow& main() { return *fWindows.MainWindow(); }
    // The main window as the operator sees it: shown, its controls following the set-up.
    CWindowKit& mainKit() {
        fWindows.ShowMainWindow();
        if (!fKit)
            fKit.emplace(main());
        return *fKit;
    }
    // The open requests since the last look.
    std::vector<tOpenFileRequest> takeRequests() {
        std::vector<tOpenFileRequest> requests = THeadlessFileDialogs::shared().openRequests();
        THeadlessFileDialogs::shared().reset();
        return requests;
    }
    // Back to the main window as the review window's File menu does.
    void returnToMain() {
        fApplication->DoMenuCommand(cReturnToMain);
        fApplication->RunUntilIdle();
    }

    std::optional<CWindowKit> fKit;
    const SInt16 fSavedAction = getMyPreviewImagePrefs()->previewImagesAction;
};

// A review opened without images asks, once it is up, for the folder of the image to find by its
// number: answered with Done; `asked` tells it came.
void answerImageFolderWithDone(bool& asked) {
    asked = false;
    vorn::test::whilePosed(fourCC("kfld"), [&asked](TWindow& window) {
        asked = true;
        if (auto* done = findSubViewAs<TButton>(window, fourCC("done")))
            done->Press();
    });
}

void expectAsked(const std::vector<tOpenFileRequest>& requests, const tAsked& expected) {
    ASSERT_EQ(requests.size(), 1u) << "one question, then cancelled";
    EXPECT_EQ(requests[0].kind, expected.kind);
    EXPECT_EQ(requests[0].prompt, fileDialogPrompt(expected.prompt));
}

constexpr tAsked kImagesOrFolder{FileDialogKind::fileOrFolder, 12};
constexpr tAsked kWholeFolder{FileDialogKind::folder, 27};

// 'drdr' does what the preview-images setting says.
TEST_F(MainWindowReachTest, OpenImagesFollowsThePreviewImagesSetting) {
    struct tCase {
        SInt16 value;
        std::optional<tAsked> asked; // else the review window opens without images
        std::vector<long> posted = {};
    };
    const tCase cases[] = {
        {1, kImagesOrFolder},
        {2, kWholeFolder},
        {4, std::nullopt},
        {5, tAsked{FileDialogKind::folder, 12}},
        {6, kImagesOrFolder},
        {0, kImagesOrFolder, {cChooseFolder}},
        {7, kImagesOrFolder, {cChooseFolder}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.value);
        getMyPreviewImagePrefs()->previewImagesAction = c.value;
        const size_t seen = fApplication->fSeen.size();
        bool asked = false;
        if (!c.asked)
            answerImageFolderWithDone(asked);
        mainKit().click(fourCC("drdr"));
        fApplication->RunUntilIdle();
        EXPECT_EQ(std::vector<long>(fApplication->fSeen.begin() + long(seen), fApplication->fSeen.end()), c.posted);
        if (c.asked) {
            expectAsked(takeRequests(), *c.asked);
            EXPECT_FALSE(fWindows.ReviewWindowExists());
        } else {
            EXPECT_TRUE(takeRequests().empty());
            EXPECT_TRUE(fWindows.ReviewWindowExists()) << "the review window without images";
            EXPECT_TRUE(asked) << "the image to find by its number is asked for";
            returnToMain();
        }
    }
}

TEST_F(MainWindowReachTest, WithoutAnInputHandlerTheWaysIntoReviewAreOff) {
    destroyFileHandler(getMyInputPrefs()->inputType);
    ASSERT_EQ(getCurrentInputHandler(), nullptr);
    mainKit();
    for (const char* identifier : {"prim", "drdr", "pop1"})
        EXPECT_FALSE(mainKit().isEnabled(fourCCFromString(identifier))) << identifier;
    for (const char* identifier : {"quit", "stsi", "util", "setu", "bout", "pop3"})
        EXPECT_TRUE(mainKit().isEnabled(fourCCFromString(identifier))) << identifier;
    initializeInputHandler();
    EXPECT_TRUE(mainKit().isEnabled(fourCC("prim")));
}

class CCountingKioskQuestions final : public MReviewQuestions {
public:
    std::optional<std::string> AskKioskFolderName(const std::string&) override {
        ++asked;
        return std::nullopt;
    }
    int asked = 0;
};

// Open Images set to the kiosk: the customer start screen covers the station with the menu bar
// hidden, a touch starts a customer's search, and the password gives the main window back.
TEST_F(MainWindowReachTest, TheKioskSettingOpensTheCustomerStartScreen) {
    CTestSettingsPassword settings(fInstallations, "Kiosk-Pass 3");
    TTypedPassword& password = settings.dialog;
    CCountingKioskQuestions questions;
    fInstallations.Install(gReviewQuestions, static_cast<MReviewQuestions*>(&questions));
    getMyInternetUploadPrefs()->customFolderName = 0;

    getMyPreviewImagePrefs()->previewImagesAction = 3;
    mainKit().click(fourCC("drdr"));
    fApplication->RunUntilIdle();
    TWindow* screen = shownCustomerStartScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(IsMenuBarShown());
    {
        CWindowKit kiosk(*screen);
        kiosk.screenshot("customer-start-screen");
        kiosk.press(fourCC("head"), {4, 4});
        EXPECT_EQ(questions.asked, 1) << "a touch starts the customer's search";
        password.answer = "wrong";
        kiosk.key(Qt::Key_Escape);
        EXPECT_NE(shownCustomerStartScreen(), nullptr);
        password.answer = "Kiosk-Pass 3";
        kiosk.key(Qt::Key_Escape);
    }
    EXPECT_EQ(shownCustomerStartScreen(), nullptr);
    EXPECT_TRUE(IsMenuBarShown());
    EXPECT_TRUE(fWindows.MainWindowIsFront());
}

// The program's menu bar as the main window shows it: opening a menu runs the set-up pass.
struct tShownItem {
    std::string text;
    bool enabled;
};

QMenu* programMenu(QWidget& window, SInt16 menuID) {
    auto* bar = window.findChild<QMenuBar*>();
    return bar ? bar->findChild<QMenu*>(QStringLiteral("menu%1").arg(menuID)) : nullptr;
}

std::vector<tShownItem> openMenu(QWidget& window, SInt16 menuID) {
    std::vector<tShownItem> items;
    QMenu* menu = programMenu(window, menuID);
    if (!menu)
        return items;
    Q_EMIT menu->aboutToShow();
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            items.push_back({action->text().toStdString(), action->isEnabled()});
    Q_EMIT menu->aboutToHide();
    return items;
}

// Chooses the item as a click on it does, once the menu was opened.
void chooseMenuItem(QWidget& window, SInt16 menuID, const std::string& text) {
    QMenu* menu = programMenu(window, menuID);
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->aboutToShow();
    for (QAction* action : menu->actions())
        if (action->text().toStdString() == text) {
            ASSERT_TRUE(action->isEnabled()) << text << " is dimmed";
            action->trigger();
            Q_EMIT menu->aboutToHide();
            vorn::test::processEvents();
            return;
        }
    FAIL() << "no item " << text;
}

bool shownEnabled(const std::vector<tShownItem>& items, const std::string& text) {
    for (const tShownItem& item : items)
        if (item.text == text)
            return item.enabled;
    ADD_FAILURE() << "no item " << text;
    return false;
}

TEST_F(MainWindowReachTest, TheMenusOfTheMainWindowOfferWhatCanAct) {
    QWidget& window = *widgetOf(main());
    mainKit();
    const std::vector<tShownItem> file = openMenu(window, 128);
    for (const char* text : {"New Memory-Card Sitting…", "New Direct-Connect Sitting", "Choose Images…", "Choose Folder…",
                             "Return to Main Window", "Close Window", "Quit"})
        EXPECT_TRUE(shownEnabled(file, text)) << text;
    const std::vector<tShownItem> tools = openMenu(window, 133);
    EXPECT_TRUE(shownEnabled(tools, "Student Database"));
    for (const tShownItem& item : tools)
        EXPECT_NE(item.text, "Task Test") << "a developer's test is not offered";

    // Choose Images asks for the images; the sitting items are off while the review window is open.
    chooseMenuItem(window, 128, "Choose Images…");
    fApplication->RunUntilIdle();
    expectAsked(takeRequests(), kImagesOrFolder);
    bool asked = false;
    answerImageFolderWithDone(asked);
    mainKit().choose(fourCC("pop1"), 6);
    fApplication->RunUntilIdle();
    ASSERT_TRUE(fWindows.ReviewWindowExists());
    EXPECT_TRUE(asked) << "the image to find by its number is asked for";
    const std::vector<tShownItem> inReview = openMenu(*widgetOf(*fWindows.ReviewWindow()), 135);
    EXPECT_TRUE(shownEnabled(inReview, "Choose Images…"));
    EXPECT_TRUE(shownEnabled(inReview, "Close Window"));
    EXPECT_FALSE(IsCommandEnabled(cNewCardSitting));
    EXPECT_FALSE(IsCommandEnabled(cStartDirectConnectSitting));
    returnToMain();
}

// Close Window closes the front window as its close box does; Quit asks first.
TEST_F(MainWindowReachTest, CloseWindowAndQuitActOnTheFrontWindow) {
    mainKit().click(fourCC("util"));
    fApplication->RunUntilIdle();
    ASSERT_NE(gUtilitiesWindow, nullptr);
    ASSERT_TRUE(gUtilitiesWindow->IsShown());
    {
        CWindowKit utilities(*gUtilitiesWindow);
        utilities.key(Qt::Key_W, Qt::ControlModifier);
    }
    fApplication->RunUntilIdle();
    EXPECT_EQ(gUtilitiesWindow, nullptr) << "closed as its close box closes it: back to the main window";
    EXPECT_TRUE(fWindows.MainWindowShown());

    THeadlessAlerts::shared().queueAnswer(1000, 1); // Cancel
    mainKit().key(Qt::Key_Q, Qt::ControlModifier);
    fApplication->RunUntilIdle();
    EXPECT_FALSE(fApplication->IsClosed());
    EXPECT_EQ(fApplication->fSeen.back(), cQuit);
    mainKit().key(Qt::Key_Q, Qt::ControlModifier);
    fApplication->RunUntilIdle();
    EXPECT_TRUE(fApplication->IsClosed()) << "the quit alert's default quits";
}

// A small JPEG at the path.
void writeImage(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "";
    const Rect bounds{0, 0, 6, 8};
    vorn::tOwnedOffscreen world(myNewGWorld(&bounds));
    FSSpec spec;
    ASSERT_EQ(myMakeFSSpecFromPath(path, &spec), noErr);
    ASSERT_EQ(writeGWorldToImageFile(world.get(), &spec, kFileTypeJPEG, 72), noErr);
}

// Images dropped from the file manager onto the main window open for review.
TEST_F(MainWindowReachTest, ImagesDroppedOnTheMainWindowOpenForReview) {
    const std::filesystem::path shoot = fRoot / "shoot";
    writeImage(shoot / "IMG_0001.jpg");
    writeImage(shoot / "More" / "IMG_0002.jpg");
    QWidget& window = *widgetOf(main());
    mainKit();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString((shoot / "IMG_0001.jpg").string())),
                  QUrl::fromLocalFile(QString::fromStdString((shoot / "More").string()))});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(30, 25), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    fApplication->RunUntilIdle();
    ASSERT_TRUE(fWindows.ReviewWindowExists());
    EXPECT_EQ(getCurrentInputHandler()->GetNumberOfFiles(), 2);
    returnToMain();
}

// vorn-x started with files and folders opens them for review once it has started.
class StartedWithFilesTest : public MainWindowReachTest {
protected:
    void PrepareApplication(TRecordingStationApplication& application) override {
        writeImage(fRoot / "given" / "IMG_0007.jpg");
        application.OpenAfterStart({fRoot / "given" / "IMG_0007.jpg", fRoot / "given" / "missing.jpg"});
    }
};

TEST_F(StartedWithFilesTest, TheFilesNamedOnTheCommandLineOpenForReview) {
    EXPECT_TRUE(fWindows.ReviewWindowExists());
    EXPECT_EQ(getCurrentInputHandler()->GetNumberOfFiles(), 1);
    const std::vector<std::string> messages = fMessages->texts();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Invalid File(s)"), messages.end())
        << "the missing one is told";
    returnToMain();
}

} // namespace
