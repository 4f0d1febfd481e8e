// The capture windows on the offscreen display: the capture status window following the image
// list of the current sitting, and the card search windows waiting for a card.

#include "capture/AllFilesHandler.h"
#include "capture/CameraHandler.h"
#include "capture/CaptureStatus.h"
#include "windows/capture/CameraStatusWindow.h"
#include "windows/capture/CaptureViewClasses.h"
#include "windows/capture/CardSearchWindows.h"
#include "windows/framework/Controls.h"
#include "windows/framework/IconCluster.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

using vorn::test::CWindowKit;

// Serves as both file handler and camera, so one object supplies the status text, the icon number
// and the grabs that the status window tests read back. The card search tests have it installed
// too, but check nothing on it.
class TStatusCameraHandler : public TAllFilesHandler, public TCameraHandler {
public:
    Str31 GetExtension() override { return Str31(".jpg"); }
    Str255 GetBaseName() override { return Str255("IMG"); }
    short GetIconAndStatusText(Str255& text) override {
        // The text is in Mac Roman with a carriage return: \xC9 is the ellipsis. The tests expect
        // the window to show it as a UTF-8 ellipsis and a newline.
        text.assign("Polling Hot Folder\xC9\r\"CARD/\xC9/DCIM\"");
        return 1217;
    }
    // Returns the running count, so the first grab answers 1; tests read the same count from
    // fGrabs.
    short GrabImage() override { return short(++fGrabs); }
    int fGrabs = 0;
};

class CaptureWindowsTest : public ::testing::Test {
protected:
    // The preferences and the current input handler are shared by the whole process. Both
    // preference structures are copied before a test can change them, and setCurrentInputHandler
    // hands back the handler it displaces, so TearDown can restore all three.
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerCaptureViewClasses();
        fSavedInput = *getMyInputPrefs();
        fSavedStart = *getMyStartSittingPrefs();
        fHandler = std::make_unique<TStatusCameraHandler>();
        fSavedHandler = setCurrentInputHandler(fHandler.get());
    }
    // The order matters. The status window is a dependent of the handler's image list, so it goes
    // first; the previous handler is then put back before fHandler is destroyed, so the current
    // handler is never left pointing at a dead object.
    void TearDown() override {
        fStatusWindow.reset();
        setCurrentInputHandler(fSavedHandler);
        fHandler.reset();
        *getMyInputPrefs() = fSavedInput;
        *getMyStartSittingPrefs() = fSavedStart;
    }
    // Throws where other helpers would assert, because ASSERT macros need a function returning
    // void. Events are processed before returning so that callers measure a window that has
    // handled its pending events.
    TCameraStatusWindow& openStatusWindow() {
        TCameraStatusWindow* window = showCameraStatusWindow(fStatusWindow);
        if (!window)
            throw std::runtime_error("no capture status window");
        vorn::test::processEvents();
        return *window;
    }
    static std::string statusText(TWindow& window) {
        return findSubViewAs<TStaticText>(window, fourCC("stat"))->GetText();
    }
    // Colour is read from the label's style sheet, so this holds only while red is written there
    // as lowercase #ff0000.
    static bool statusIsRed(TWindow& window) {
        auto* label = widgetOf<QLabel>(*window.FindSubView(fourCC("stat")));
        return label->styleSheet().contains("#ff0000");
    }
    static short statusIcon(TWindow& window) { return findSubViewAs<TIconView>(window, fourCC("icn1"))->GetIconID(); }
    // The picture is for a person to look at; the result of saving is not checked.
    void screenshot(TWindow& window, const std::string& name) {
        widgetOf(window)->grab().save(
            QString::fromStdString((vorn::test::screenshotFolder() / (name + ".png")).string()));
    }

    std::unique_ptr<TStatusCameraHandler> fHandler;
    // Declared after fHandler, so even by plain member destruction the window would go before the
    // handler whose list it follows.
    std::unique_ptr<TCameraStatusWindow> fStatusWindow;

private:
    // The handler displaced in SetUp, not owned here.
    TVORNFileHandler* fSavedHandler = nullptr;
    tInputPrefs fSavedInput;
    tStartSittingPrefStruct fSavedStart;
};

TEST_F(CaptureWindowsTest, TheStatusWindowOpensOnTheInputHandlersStatus) {
    // With type 0 the grab button is expected to be hidden; the test of the grab button sets 18
    // and expects it shown.
    getMyInputPrefs()->inputType = 0;
    TCameraStatusWindow& window = openStatusWindow();
    EXPECT_TRUE(window.IsShown());
    EXPECT_EQ(window.GetIdentifier(), kCaptureStatusWindowIdentifier);
    EXPECT_EQ(statusText(window), "Polling Hot Folder…\n\"CARD/…/DCIM\"");
    EXPECT_EQ(statusIcon(window), 1217);
    EXPECT_FALSE(statusIsRed(window));
    EXPECT_FALSE(findSubViewAs<TButton>(window, fourCC("grab"))->IsShown()) << "a hot folder takes no picture";
    screenshot(window, "capture-status-idle");
    // The same owning pointer is passed again, so equal addresses show that the existing window
    // was kept, not replaced.
    EXPECT_EQ(showCameraStatusWindow(fStatusWindow), &window) << "the command shows the one window again";
}

TEST_F(CaptureWindowsTest, TheStatusWindowFollowsTheImageListsChanges) {
    TCameraStatusWindow& window = openStatusWindow();
    TImageFileList* list = fHandler->GetImageList();
    ASSERT_NE(list, nullptr);
    // Being a dependent is what brings the list's Changed calls to the window; the rest of the
    // test relies on it.
    EXPECT_TRUE(list->HasDependent(&window));

    // No capture takes place: the change code is sent by hand. The checks follow without
    // processing events, so the window has to update within the call.
    list->Changed(cAcquiringImage, nullptr);
    EXPECT_EQ(statusText(window), "Acquiring Image From Camera…");
    EXPECT_TRUE(statusIsRed(window));
    EXPECT_EQ(statusIcon(window), kCaptureAlertIcon);
    vorn::test::processEvents();
    screenshot(window, "capture-status-acquiring");

    // Sent while the acquiring text is up, so a window that refreshed its status on every code
    // would fall back to the hot folder text and fail here.
    list->Changed(cImageSelectedForDisplay, nullptr);
    EXPECT_EQ(statusText(window), "Acquiring Image From Camera…") << "other codes change nothing";

    // Ready brings back the handler's own text and icon 1217, and clears the red.
    list->Changed(cInputReady, nullptr);
    EXPECT_EQ(statusText(window), "Polling Hot Folder…\n\"CARD/…/DCIM\"");
    EXPECT_FALSE(statusIsRed(window));
    EXPECT_EQ(statusIcon(window), 1217);
}

TEST_F(CaptureWindowsTest, ATetheredCamerasGrabButtonTakesAPicture) {
    getMyInputPrefs()->inputType = 18;
    TCameraStatusWindow& window = openStatusWindow();
    auto* grab = findSubViewAs<TButton>(window, fourCC("grab"));
    ASSERT_TRUE(grab->IsShown());
    grab->Press();
    // Pending events run before the count is read, so a grab that the press only queued would be
    // counted too.
    vorn::test::processEvents();
    EXPECT_EQ(fHandler->fGrabs, 1);
    screenshot(window, "capture-status-camera");
}

// --- Card search ---

// Acts on the modal window once its pose has begun.
void whilePosing(std::function<void()> act) {
    // Posing blocks until there is an answer, so the action is queued beforehand and runs from the
    // event loop during the pose. It is moved into the timer's lambda because this function
    // returns first; whatever it captures by reference must outlive the pose.
    QTimer::singleShot(0, [act = std::move(act)] {
        vorn::test::processEvents();
        act();
    });
}

TEST_F(CaptureWindowsTest, TheSearchWindowClosesWithFoundOnceTheCardAppears) {
    for (short windowID : {short(kFindCardWindow), short(kFindCardByNameWindow), short(kFindFlashCardWindow)}) {
        SCOPED_TRACE(windowID);
        getMyStartSittingPrefs()->cardVolumeName = Str31("EOS_DIGITAL");
        TCardSearchWindows windows;
        // A short interval keeps the repeated looks quick.
        windows.SetLookInterval(5);
        int looks = 0;
        bool cardThere = false;
        whilePosing([&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            modal->grab().save(QString::fromStdString(
                (vorn::test::screenshotFolder() / ("card-search-" + std::to_string(windowID) + ".png")).string()));
            if (windowID == kFindCardByNameWindow) {
                EXPECT_TRUE(modal->findChild<QLabel*>("name")->text().contains("EOS_DIGITAL"));
            }
            cardThere = true; // the operator inserts the card
        });
        // The first look finds no card and counts 1; the queued action then sets cardThere, and a
        // later look answers true, making at least 2.
        const OSType answer = windows.PoseSearchWindow(windowID, [&] {
            ++looks;
            return cardThere;
        });
        EXPECT_EQ(answer, kCardFoundCommand);
        EXPECT_GE(looks, 2) << "it looked before the card was there and again after";
    }
}

TEST_F(CaptureWindowsTest, TheSearchWindowsButtonsAndEscapeAnswerWithoutACard) {
    struct tCase {
        const char* name;
        std::function<void(QWidget&)> act;
        OSType answer;
    };
    // Buttons are found by object name, which is the four-character code; "ok  " needs its two
    // trailing spaces. Escape must give the same answer as Cancel.
    const tCase cases[] = {
        {"Escape", [](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Escape); }, fourCC("canc")},
        {"Cancel", [](QWidget& modal) { modal.findChild<QAbstractButton*>("canc")->click(); }, fourCC("canc")},
        {"go on", [](QWidget& modal) { modal.findChild<QAbstractButton*>("ok  ")->click(); }, fourCC("ok  ")},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        TCardSearchWindows windows;
        windows.SetLookInterval(5);
        whilePosing([&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            c.act(*modal);
        });
        // The look never finds a card, so only the key or button can end the pose.
        EXPECT_EQ(windows.PoseSearchWindow(kFindCardWindow, [] { return false; }), c.answer);
    }
}

TEST_F(CaptureWindowsTest, ACardAlreadyThereIsFoundAtOnce) {
    TCardSearchWindows windows;
    // The interval is far longer than the test should take, so the answer has to come from a look
    // made at once and not from a repeated one. No action is queued to end the pose.
    windows.SetLookInterval(60000);
    EXPECT_EQ(windows.PoseSearchWindow(kFindCardWindow, [] { return true; }), kCardFoundCommand);
}

// Buttons are numbered from 1 in the order of the names: the second name, NIKON D3, is on but2,
// and clicking it answers that button's code. With three names but3 is visible, while but4 exists
// but stays hidden.
TEST_F(CaptureWindowsTest, TheChoiceOfCardsOffersOneButtonPerCard) {
    TCardSearchWindows windows;
    const std::vector<Str255> names = {Str255("EOS_DIGITAL"), Str255("NIKON D3"), Str255("UNTITLED")};
    whilePosing([&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        EXPECT_TRUE(modal->findChild<QAbstractButton*>("but2")->text().contains("NIKON D3"));
        EXPECT_TRUE(modal->findChild<QAbstractButton*>("but3")->isVisible());
        EXPECT_FALSE(modal->findChild<QAbstractButton*>("but4")->isVisible());
        modal->grab().save(QString::fromStdString((vorn::test::screenshotFolder() / "card-choice-2151.png").string()));
        modal->findChild<QAbstractButton*>("but2")->click();
    });
    EXPECT_EQ(windows.ChooseCard(names), fourCC("but2"));
}

} // namespace
