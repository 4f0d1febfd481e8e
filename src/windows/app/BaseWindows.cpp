#include "windows/app/BaseWindows.h"

#include "app/FolderTree.h"
#include "app/ReviewEntries.h"
#include "app/StationWindows.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Application.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/MenuBar.h"
#include "windows/framework/DisplayFocus.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/Widgets.h"
#include "platform/resources/AppResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/PascalString.h"
#include "settings/SettingsPassword.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

constexpr OSType kCustomerPicture = fourCC("pic1");
constexpr short kPictureNamesList = 4700;

} // namespace

// --- TEmailStartupWindow ---

namespace {

// What the desktop does to the screen that the program hears only as a change of the window: a
// minimise (its button, a taskbar, show-desktop) is undone at once, and it and Alt+F4 (which no
// window manager took) ask to close the screen, as its close box does. While the screen stands the
// keys are its own or a question's over it: a window manager hands them to the window behind, the
// main window (on a minimise, then again when the question asked after it ends, as that was the
// window it last focused; on Alt+Tab), and the screen takes them back, in front of it again.
class CDesktopRequests : public QObject {
public:
    CDesktopRequests(TEmailStartupWindow& screen, QWidget& widget)
        : QObject(&widget), fScreen(screen.Reference()), fWidget(widget) {
        // Judged once the activation is over: the window that took the keys is active by then.
        connect(qApp, &QGuiApplication::focusWindowChanged, this,
                [this] { QTimer::singleShot(0, this, [this] { keepTheKeys(); }); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* screen = shownScreen();
        if (watched != &fWidget || !screen)
            return false;
        if (event->type() == QEvent::WindowStateChange && fWidget.isMinimized()) {
            // Put back once the change is over (a state set while Qt reports one is lost), and
            // standing again before the password is asked over it.
            QTimer::singleShot(0, this, [this] {
                fWidget.setWindowState(fWidget.windowState() & ~Qt::WindowMinimized);
                comeForward();
                if (auto* screen = shownScreen())
                    runAsEvent([screen] { screen->Close(); });
            });
            return false;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            if (key.key() == Qt::Key_F4 && key.modifiers() == Qt::AltModifier) {
                runAsEvent([screen] { screen->Close(); });
                return true;
            }
        }
        return false;
    }

private:
    // The screen while its window is there; a screen being torn down is no longer one (its base
    // destructor runs) and asks nothing.
    TEmailStartupWindow* shownScreen() const { return dynamic_cast<TEmailStartupWindow*>(fScreen.get()); }

    // The front window of the program again (so that the keys are owed to it when a question
    // ends), over the window that came in front of it, with the display's keys.
    void comeForward() {
        if (TEmailStartupWindow* screen = shownScreen())
            screen->NoteActivated();
        fWidget.raise();
        takeTheDisplaysKeyboard(fWidget);
    }

    // Another window of the program took the keys while the screen stands, and no question (a
    // modal window) or menu is open over it: another program's window is left alone.
    void keepTheKeys() {
        const QWidget* active = QApplication::activeWindow();
        if (!shownScreen() || !fWidget.isVisible() || fWidget.isMinimized() || !active || active == &fWidget ||
            QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return;
        comeForward();
    }

    CHandlerRef fScreen;
    QWidget& fWidget;
};

} // namespace

void TEmailStartupWindow::DoPostCreate() {
    TNoTouchWindow::DoPostCreate();
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    widget->installEventFilter(new CDesktopRequests(*this, *widget));
    // Unlike the other no-touch windows it takes the keys: nothing a customer types reaches the
    // windows beneath it, and Escape is the operator's way out.
    widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
    widget->setWindowFlag(Qt::WindowDoesNotAcceptFocus, false);
    if (QWidget* picture = subviewPlacedByHand(*this, kCustomerPicture)) {
        picture->setGeometry(widget->rect());
        picture->lower();
    }
}

void TEmailStartupWindow::HandleClick() {
    // A touch while a customer's search runs is not a second customer.
    static bool searching = false;
    if (searching)
        return;
    searching = true;
    FindImageAndEnterEmail();
    searching = false;
}

void TEmailStartupWindow::DoKeyEvent(const tKeyEvent& event) {
    const bool quitKey = (event.modifiers & cmdKey) && (event.character == 'q' || event.character == 'Q');
    if (event.character == 27 || quitKey)
        DoMenuCommand(cQuit);
}

void TEmailStartupWindow::DoMenuCommand(CommandNumber command) {
    // A second request while the question is up (Alt+F4 twice) is the same request.
    if (command != cQuit || fAskingThePassword)
        return;
    fAskingThePassword = true;
    const CHandlerRef self = Reference();
    const bool valid = getValidPassword();
    // The station may have ended while the question was up (a quit from a companion).
    if (!self.get())
        return;
    fAskingThePassword = false;
    if (!valid)
        return;
    ShowMenuBar();
    TNoTouchWindow::Close();
    stationWindows().ShowMainWindow();
}

void TEmailStartupWindow::Close() { DoMenuCommand(cQuit); }

// --- TExternalFilePicture ---

void TExternalFilePicture::DoPostCreate() {
    TPictureView::DoPostCreate();
    Str255 name;
    GetIndString(name, kPictureNamesList, 1);
    std::filesystem::path folder;
    if (name[0] == 0 || pathForFolder(gExternalImageFolder.vRefNum, gExternalImageFolder.parID, &folder) != noErr)
        return;
    QImage picture;
    if (picture.load(QString::fromStdString((folder / pascalToUtf8(name)).string())))
        SetPicture(picture);
}

// --- Menus ---

namespace {

// Puts `menuID` into the bar before `beforeID` (at the end when that is not in the bar).
void insertMenuBefore(SInt16 menuID, SInt16 beforeID) {
    std::vector<SInt16> menus = MenuBarMenus();
    std::erase(menus, menuID);
    const auto at = std::find(menus.begin(), menus.end(), beforeID);
    menus.insert(at, menuID);
    ClearMenuBar();
    for (SInt16 menu : menus)
        InstallNewMenu(menu);
}

} // namespace

void UnInstallNewMenu(SInt16 menuID) { RemoveMenuFromBar(menuID); }

void InstallNewFileMenu() {
    RemoveMenuFromBar(kProgramFileMenuID);
    insertMenuBefore(kReviewFileMenuID, kEditMenuID);
}

void UnInstallNewFileMenu() {
    RemoveMenuFromBar(kReviewFileMenuID);
    insertMenuBefore(kProgramFileMenuID, kEditMenuID);
}

void registerBaseWindowClasses() {
    registerSharedWindowClasses();
    registerViewClass<TEmailStartupWindow>("TEmailStartupWindow");
    registerViewClass<TExternalFilePicture>("TExternalFilePicture");
}
