#include "support/DemoFolderForTest.h"
#include "support/OperatorSession.h"
#include "support/InputDelivery.h"

#include "app/CurrentInputHandler.h"
#include "app/StationWindows.h"
#include "app/ScriptCommands.h"
#include "app/VornXApplication.h"
#include "wiring/VornXWiring.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Views.h"
#include "windows/framework/FileDialogWindows.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowStacking.h"
#include "platform/ipc/MessageChannel.h"
#include "platform/ipc/PeerCheck.h"
#include "platform/ipc/RuntimeFolder.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Installed.h"
#include "preferences/printers/SpoolerStart.h"
#include "sittings/CompanionPrograms.h"
#include "sittings/VORNFileHandler.h"
#include "support/Environment.h"
#include "support/FakeDisplays.h"
#include "support/StationGlobals.h"
#include "support/TempDir.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/program/ApplicationFolder.h"

#include <gtest/gtest.h>

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>

namespace vorn::test {

namespace {

// A title as the operator reads it: mnemonic ampersands dropped ("&&" is one), and a trailing
// "…" or "..." and the spaces around the title left out.
std::string plainTitle(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    text = text.trimmed();
    for (const QString& dots : {QStringLiteral("\u2026"), QStringLiteral("...")})
        if (text.endsWith(dots))
            text.chop(dots.size());
    return text.trimmed().toStdString();
}

std::string plainTitle(std::string_view text) {
    return plainTitle(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

[[noreturn]] void fail(const std::string& message) {
    ADD_FAILURE() << message;
    throw std::runtime_error(message);
}

std::string named(OSType identifier) { return "'" + fourCCToString(identifier) + "'"; }

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "\"" : ", \"") + item + "\"";
    return text.empty() ? "none" : text;
}

QWidget* shownWidgetOf(OSType window) {
    TWindow* found = findWindowByIdentifier(window);
    QWidget* top = found ? widgetOf(*found) : nullptr;
    return top && top->isVisible() ? top : nullptr;
}

QMenuBar* menuBarOf(QWidget* top) {
    auto* bar = top ? top->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return bar && bar->isVisible() ? bar : nullptr;
}

// The bar the operator reaches: the active window's, else the one of the frontmost window that
// shows one (clicking it makes that window active, as a window manager does).
QMenuBar* frontMenuBar() {
    if (QMenuBar* bar = menuBarOf(QApplication::activeWindow()))
        return bar;
    for (TWindow* window : windowsFrontToBack()) {
        QWidget* top = widgetOf(*window);
        if (QMenuBar* bar = top && top->isVisible() ? menuBarOf(top) : nullptr) {
            top->activateWindow();
            processEvents();
            return bar;
        }
    }
    const QWidget* active = QApplication::activeWindow();
    fail("no shown window has a menu bar (the active window: \"" +
         (active ? active->windowTitle().toStdString() : std::string("none")) + "\")");
}

QWidget& shownWindow(OSType window) {
    QWidget* top = shownWidgetOf(window);
    if (!top)
        fail("the window " + named(window) + " is not shown");
    return *top;
}

// Whether Qt lets input reach the window while the modal window is up: the modal window itself,
// and what lies in it or is a window of its own (a palette it owns).
bool reachedPastModal(const QWidget& modal, const QWidget& top) {
    if (&modal == &top || modal.isAncestorOf(&top))
        return true;
    const QWindow* modalWindow = modal.windowHandle();
    const QWindow* window = top.windowHandle();
    return modalWindow && window && modalWindow->isAncestorOf(window, QWindow::IncludeTransients);
}

// A shown window the mouse can reach: none behind a modal window.
QWidget& reachableWindow(OSType window) {
    QWidget& top = shownWindow(window);
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && !reachedPastModal(*modal, top))
        fail("the window " + named(window) + " is behind the modal window \"" + modal->windowTitle().toStdString() +
             "\"");
    return top;
}

// Panels of one window may repeat an identifier: the operator sees and presses the one shown.
QWidget& shownAlike(QWidget& top, OSType control, QWidget& found) {
    if (!found.isVisible())
        for (QWidget* alike : top.findChildren<QWidget*>(QString::fromStdString(fourCCToString(control))))
            if (alike->isVisible())
                return *alike;
    return found;
}

bool takesNoActivation(const QWidget& top) {
    return top.testAttribute(Qt::WA_ShowWithoutActivating) || top.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// On a real display (VirtualDisplay.h) the display keeps the activation as one without a window
// manager does, and the session leaves it alone: what the test sees is what the operator meets.
bool displayActivates() { return QGuiApplication::platformName() != QLatin1String("offscreen"); }

// The offscreen display activates every window it shows, a palette too, and nothing once the
// active window goes; a window manager leaves a palette inactive and gives the activation back to
// the frontmost window. Only a modal window keeps it whatever it is.
void activateAsAWindowManager() {
    if (displayActivates() || QApplication::activeModalWidget())
        return;
    const QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible() && !takesNoActivation(*active))
        return;
    for (TWindow* window : windowsFrontToBack()) {
        QWidget* top = widgetOf(*window);
        if (top && top->isVisible() && !takesNoActivation(*top)) {
            top->activateWindow();
            processEvents();
            return;
        }
    }
}

// A click makes its window the active one, as the display does on a press: a palette shown
// without activation takes it too, so its keys go there; only a window that never accepts the
// focus, a popup and a tooltip leave it where it was.
bool takesTheActivationOnClick(const QWidget& top) {
    return !top.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) && top.windowType() != Qt::Popup &&
           top.windowType() != Qt::ToolTip;
}

void activateOnClick(QWidget& top) {
    if (displayActivates() || top.isActiveWindow() || !takesTheActivationOnClick(top))
        return;
    top.activateWindow();
    processEvents();
}

} // namespace

class COperatorSession::CRun {
public:
    // What answers each file dialog: the item chosen (empty: Cancel), or its own button pressed.
    struct tFileAnswer {
        std::filesystem::path chosen;
        std::string button;
        std::string screenshot;
        std::function<void()> act; // the operator's own hands end it
        std::string what() const {
            return act ? "the operator's act" : button.empty() ? chosen.string() : "press " + button;
        }
    };

    explicit CRun(const tSessionStart& start) {
        ensureWidgetApplication();
        fRoot = std::filesystem::canonical(fTemp.path());
        std::filesystem::create_directories(fRoot / "config");
        std::filesystem::create_directories(fRoot / "run");
        if (const char* runtime = std::getenv("VORN_RUNTIME_DIR"))
            fSavedRuntimeFolder = runtime;
        // The station's sockets and its one-copy lock stay in this session's folder.
        setenv("VORN_RUNTIME_DIR", fRoot.c_str(), 1);
        setApplicationFolder(fRoot / "run");
        setDefaultsFolder(start.settingsFolder.empty() ? fRoot / "config" : start.settingsFolder);
        fSavedProgramName = programFileName();
        forgetFolderListings();
        installStandInSpooler();

        const tDemoPrepareResult prepared = vorn::test::prepareDemoFolderForTest(fRoot / "demo");
        if (prepared.error != noErr)
            ADD_FAILURE() << "the demo folder could not be prepared: " << prepared.failure;
        fDemo = prepared.places;

        QObject::connect(&fAlertWatch, &QTimer::timeout, [this] { AnswerAlerts(); });
        fAlertWatch.start(20);

        fWiring = std::make_unique<CVornXWiring>(true);
        // The display asked for, in place of the one the wiring reads from the platform.
        if (!start.display.isEmpty()) {
            fDisplay = start.display;
            fDisplays.list = {{{0, 0, start.display.height(), start.display.width()}, "session display"}};
            fDisplaysBefore = gDisplaySource.install(&fDisplays);
            fDisplaysInstalled = true;
        }
        tStartupOptions startup;
        startup.dataFolder = fDemo.folder;
        startup.importSettings = fDemo.settingsFile;
        startup.launchFolder = start.launchFolder;
        fApplication = std::make_unique<TVornXApplication>(startup);
        // The companion programs' script commands arrive at the station's socket, as in vorn-x.
        fScriptCommands = std::make_unique<CScriptCommandServer>(fApplication->Commands());
        fApplication->HandleEvent([this] { fApplication->DoInitialState(); });
        if (fApplication->StartupResult() != tStartupResult::started)
            ADD_FAILURE() << "the station did not start on the demo folder";
        settle();
    }

    ~CRun() {
        forgetPosedActs();
        // The sitting's windows go while the station they watch is still there: the program's
        // own end frees the windows after the station (a review window open then outlives its
        // image list).
        if (fApplication)
            stationWindows().CloseSittingWindows();
        fScriptCommands.reset();
        fApplication.reset();
        if (fDisplaysInstalled)
            gDisplaySource.install(fDisplaysBefore);
        fWiring.reset();
        fAlertWatch.stop();
        processEvents();
        for (const tFileAnswer& answer : fFileAnswers)
            ADD_FAILURE() << "no file dialog came for the answer \"" << answer.what() << "\"";
        for (const auto& [alert, answers] : fAnswers)
            for (const auto& answer : answers)
                ADD_FAILURE() << "alert " << alert << " never came for the answer \"" << answer.first << "\"";
        for (const auto& [alert, acts] : fActs)
            for (const tAlertAct& act : acts)
                ADD_FAILURE() << "alert " << alert << " (\"…" << act.messagePart << "…\") never came for its act";
        THeadlessAlerts::shared().clearAnswers();
        resetStationGlobals(fSavedProgramName);
        if (fSavedRuntimeFolder)
            setenv("VORN_RUNTIME_DIR", fSavedRuntimeFolder->c_str(), 1);
        else
            unsetenv("VORN_RUNTIME_DIR");
    }

    // The spooler installed beside the station, as on an installed station, so that a print
    // meets no "Could not Start Spooler App…": a program file that passes the start's checks and a
    // starter that counts the starts and runs nothing (the jobs stay in the spool folder for the
    // test). A test that names its own programs folder keeps it as it made it.
    void installStandInSpooler() {
        fInstallations.Install(gSpoolerStarter, [this](const std::vector<std::string>&) {
            ++fSpoolerStarts;
            return true;
        });
        if (std::getenv("VORN_PROGRAM_DIR"))
            return;
        const std::filesystem::path programs = fRoot / "programs";
        std::filesystem::create_directories(programs);
        std::filesystem::permissions(programs, std::filesystem::perms(0755));
        std::ofstream(programs / kSpoolerProgramName) << "#!/bin/sh\nexit 0\n";
        std::filesystem::permissions(programs / kSpoolerProgramName, std::filesystem::perms(0755));
        fEnvironment.set("VORN_PROGRAM_DIR", programs.c_str());
    }

    void settle() {
        runPostedCommands();
        activateAsAWindowManager();
    }

    // Answers an alert that is up with the button waiting for it; one that nobody answers fails
    // the test and is closed (its cancel item), so that the test goes on.
    void AnswerAlerts() {
        if (fAnswering)
            return;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (!box || !box->isVisible() || !box->objectName().startsWith(QStringLiteral("alrt")))
                continue;
            fAnswering = true;
            Answer(*box, short(box->objectName().mid(4).toInt()));
            fAnswering = false;
        }
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QDialog*>(top);
            QFileDialog* files = box && box->isVisible() ? fileDialogOf(*box) : nullptr;
            if (!files)
                continue;
            fAnswering = true;
            AnswerFileDialog(*box, *files);
            fAnswering = false;
        }
    }

    // Answers the dialog with the waiting answer: the chosen item opened, or Cancel.
    void AnswerFileDialog(QDialog& box, QFileDialog& files) {
        const auto* prompt = box.findChild<QLabel*>("prompt");
        auto* ownButton = box.findChild<QPushButton*>("ownButton");
        fFileDialogs.push_back({box.windowTitle().toStdString(), prompt ? prompt->text().toStdString() : std::string(),
                                files.fileMode() == QFileDialog::Directory,
                                files.directory().absolutePath().toStdString(),
                                ownButton ? plainTitle(ownButton->text()) : std::string()});
        auto* buttons = files.findChild<QDialogButtonBox*>();
        QAbstractButton* cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
        if (fFileAnswers.empty()) {
            ADD_FAILURE() << "the file dialog \"" << fFileDialogs.back().prompt << "\" came with no answer waiting";
            box.reject();
            return;
        }
        const tFileAnswer answer = fFileAnswers.front();
        fFileAnswers.pop_front();
        if (answer.act) {
            answer.act();
            return;
        }
        if (!answer.button.empty()) {
            PressOwnButton(box, ownButton, answer);
            return;
        }
        const std::filesystem::path& chosen = answer.chosen;
        if (chosen.empty()) {
            if (cancel)
                QTest::mouseClick(cancel, Qt::LeftButton);
            else
                box.reject();
            return;
        }
        auto* name = files.findChild<QLineEdit*>("fileNameEdit");
        QAbstractButton* open = nullptr;
        for (QAbstractButton* button : buttons ? buttons->buttons() : QList<QAbstractButton*>())
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                open = button;
        if (!name || !open) {
            ADD_FAILURE() << "the file dialog has no name field or no open button";
            box.reject();
            return;
        }
        auto* chooseFolder = box.findChild<QPushButton*>("chooseFolder");
        if (chooseFolder && std::filesystem::is_directory(chosen)) {
            // A files-or-folder dialog opens a folder rather than choosing it: the operator goes
            // to the folder and takes it with the box's own button.
            files.setDirectory(QString::fromStdString(chosen.string()));
            processEvents();
            QTest::mouseClick(chooseFolder, Qt::LeftButton);
        } else {
            // The operator goes to the item's folder, waits for its listing (a listing that comes
            // after the typing takes the name away on a loaded machine) and types the name.
            const QString folder = QString::fromStdString(chosen.parent_path().string());
            const QString typed = QString::fromStdString(chosen.filename().string());
            auto* listing = files.findChild<QFileSystemModel*>();
            bool listed = false;
            std::optional<QMetaObject::Connection> watch;
            if (listing)
                watch = QObject::connect(listing, &QFileSystemModel::directoryLoaded, [&](const QString& path) {
                    if (QDir(path) == QDir(folder))
                        listed = true;
                });
            files.setDirectory(folder);
            QElapsedTimer waited;
            waited.start();
            while (listing && !listed && waited.elapsed() < 2000)
                processEvents();
            if (watch)
                QObject::disconnect(*watch);
            processEvents();
            name->clear();
            QTest::keyClicks(name, typed);
            processEvents();
            if (name->text() != typed) {
                ADD_FAILURE() << "the file dialog's name field holds \"" << name->text().toStdString()
                              << "\" after typing \"" << typed.toStdString() << "\"";
                box.reject();
                return;
            }
            QTest::mouseClick(open, Qt::LeftButton);
        }
        processEvents();
        if (box.isVisible()) {
            ADD_FAILURE() << "the file dialog did not take \"" << chosen.string() << "\"";
            box.reject();
        }
    }

    void PressOwnButton(QDialog& box, QPushButton* own, const tFileAnswer& answer) {
        if (!own || !own->isVisible() || !own->isEnabled() || plainTitle(own->text()) != plainTitle(answer.button)) {
            ADD_FAILURE() << "the file dialog has no button \"" << answer.button << "\" to press"
                          << (own ? "; it has \"" + plainTitle(own->text()) + "\"" : std::string());
            box.reject();
            return;
        }
        if (!answer.screenshot.empty() && !saveScreenshot(box, screenshotFolder() / (answer.screenshot + ".png")))
            ADD_FAILURE() << "cannot save the screenshot " << answer.screenshot;
        QTest::mouseClick(own, Qt::LeftButton);
        processEvents();
        if (box.isVisible()) {
            ADD_FAILURE() << "the file dialog stayed open after \"" << answer.button << "\"";
            box.reject();
        }
    }

    void Answer(QMessageBox& box, short alert) {
        const std::string message = box.text().toStdString();
        fShown.push_back(message);
        auto& acts = fActs[alert];
        if (!acts.empty() && message.find(acts.front().messagePart) != std::string::npos) {
            const tAlertAct act = acts.front();
            acts.pop_front();
            act.act();
            if (box.isVisible())
                ClickButton(box, alert, message, act.button, {});
            return;
        }
        for (const auto& [standing, button] : fStandingAnswers[alert])
            if (message.starts_with(standing)) {
                ClickButton(box, alert, message, button, {});
                return;
            }
        auto& answers = fAnswers[alert];
        if (answers.empty()) {
            fAnswers.erase(alert);
            ADD_FAILURE() << "alert " << alert << " came with no answer waiting: \"" << message << "\"";
            box.reject();
            return;
        }
        const auto [wanted, screenshot] = answers.front();
        answers.pop_front();
        if (answers.empty())
            fAnswers.erase(alert);
        ClickButton(box, alert, message, wanted, screenshot);
    }

    void ClickButton(QMessageBox& box, short alert, const std::string& message, const std::string& wanted,
                     const std::string& screenshot) {
        std::vector<std::string> buttons;
        for (QAbstractButton* button : box.buttons()) {
            buttons.push_back(plainTitle(button->text()));
            if (buttons.back() == plainTitle(wanted)) {
                if (!screenshot.empty() && !saveScreenshot(box, screenshotFolder() / (screenshot + ".png")))
                    ADD_FAILURE() << "cannot save the screenshot " << screenshot;
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "alert " << alert << " (\"" << message << "\") has no button \"" << wanted
                      << "\"; it has " << joined(buttons);
        box.reject();
    }

    TempDir fTemp;
    std::filesystem::path fRoot;
    Environment fEnvironment;
    vorn::CInstallations fInstallations;
    int fSpoolerStarts = 0;
    std::optional<std::string> fSavedRuntimeFolder;
    std::string fSavedProgramName;
    tDemoDataFolder fDemo;
    QTimer fAlertWatch;
    bool fAnswering = false;
    struct tAlertAct {
        std::string messagePart;
        std::function<void()> act;
        std::string button;
    };
    // What goes on while each alert is up, before its button answers it.
    std::map<short, std::deque<tAlertAct>> fActs;
    // The button that answers each alert, and the screenshot to take first (empty for none).
    std::map<short, std::deque<std::pair<std::string, std::string>>> fAnswers;
    // The button that answers every alert of the number whose message begins with the text.
    std::map<short, std::vector<std::pair<std::string, std::string>>> fStandingAnswers;
    std::vector<std::string> fShown;
    std::deque<tFileAnswer> fFileAnswers;
    std::vector<tShownFileDialog> fFileDialogs;
    std::unique_ptr<CVornXWiring> fWiring;
    QSize fDisplay;
    CFakeDisplays fDisplays;
    const MDisplaySource* fDisplaysBefore = nullptr;
    bool fDisplaysInstalled = false;
    std::unique_ptr<TVornXApplication> fApplication;
    std::unique_ptr<CScriptCommandServer> fScriptCommands;
};

COperatorSession::COperatorSession() : COperatorSession(tSessionStart{}) {}

COperatorSession::COperatorSession(const tSessionStart& start) : fRun(std::make_unique<CRun>(start)) {
    whileEverPosed(station::kEndOfSittingWindow, [this](TWindow&) { click(station::kEndOfSittingWindow, fourCC("main")); });
}

COperatorSession::~COperatorSession() { whileEverPosed(station::kEndOfSittingWindow, {}); }

const tDemoDataFolder& COperatorSession::demo() const { return fRun->fDemo; }

std::filesystem::path COperatorSession::sittingFolder() {
    const TVORNFileHandler* sitting = getCurrentInputHandler();
    std::filesystem::path folder;
    if (!sitting || !sitting->IsStartSitting()) {
        ADD_FAILURE() << "no sitting runs";
        return folder;
    }
    const FSSpec& spec = sitting->GetStartSittingFSSpec();
    if (pathForItem(spec.vRefNum, spec.parID, "", &folder) != noErr)
        ADD_FAILURE() << "the sitting's folder cannot be found";
    return folder;
}

long COperatorSession::feedCaptures() {
    std::vector<std::filesystem::path> fed;
    if (OSErr error = feedHotFolder(demo().samples, demo().hotFolder, &fed)) {
        ADD_FAILURE() << "the samples could not be put into the hot folder (error " << error << ")";
        return 0;
    }
    const long samples = long(fed.size());
    const bool arrived = runUntil(
        [samples] {
            const TVORNFileHandler* sitting = getCurrentInputHandler();
            return sitting && sitting->GetNumberOfFiles() == samples;
        });
    if (!arrived) {
        ADD_FAILURE() << "the " << samples << " captures did not enter the sitting";
        return 0;
    }
    return samples;
}

namespace {

QAction* menuNamed(QMenuBar& bar, std::string_view menu) {
    std::vector<std::string> titles;
    for (QAction* action : bar.actions()) {
        if (!action->menu())
            continue;
        titles.push_back(plainTitle(action->text()));
        if (titles.back() == plainTitle(menu))
            return action;
    }
    fail("the menu bar has no menu \"" + std::string(menu) + "\"; it has " + joined(titles));
}

// Opens the menu as a click on its title does: the program's menu set-up runs as it opens. On a
// display a loaded machine may deliver late what the display sent before (a focus change, a
// window framed), which can close the menu as it opens: the operator then clicks the title again.
QMenu& openMenu(std::string_view title) {
    QMenu* menu = nullptr;
    const bool opened = eventually(
        [&] {
            QMenuBar& bar = *frontMenuBar();
            QAction* action = menuNamed(bar, title);
            menu = action->menu();
            if (!menu->isVisible())
                QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.actionGeometry(action).center());
            processEvents();
            return menu->isVisible();
        },
        kPatience, processEvents);
    if (!opened)
        fail("the menu \"" + std::string(title) + "\" did not open");
    return *menu;
}

void closeMenu(QMenu& menu) {
    if (menu.isVisible())
        QTest::keyClick(&menu, Qt::Key_Escape);
    processEvents();
}

std::vector<tShownMenuItem> itemsOf(QMenu& menu) {
    std::vector<tShownMenuItem> items;
    for (QAction* action : menu.actions())
        if (!action->isSeparator())
            items.push_back({plainTitle(action->text()), action->isEnabled(), action->isChecked()});
    return items;
}

// The items as listed in a refusal, dimmed ones said so.
std::string shownItems(const std::vector<tShownMenuItem>& items) {
    std::vector<std::string> shown;
    for (const tShownMenuItem& entry : items)
        shown.push_back(entry.text + (entry.enabled ? "" : " (dimmed)"));
    return joined(shown);
}

} // namespace

std::vector<std::string> COperatorSession::menuTitles() {
    std::vector<std::string> titles;
    for (QAction* action : frontMenuBar()->actions())
        if (action->menu() && action->isVisible())
            titles.push_back(plainTitle(action->text()));
    return titles;
}

std::vector<tShownMenuItem> COperatorSession::menuItems(std::string_view menu) {
    QMenu& opened = openMenu(menu);
    std::vector<tShownMenuItem> items = itemsOf(opened);
    closeMenu(opened);
    return items;
}

namespace {

// The item clicked in its opened menu with the keys held; fails as chooseMenu does.
void clickMenuItem(std::string_view menu, std::string_view item, Qt::KeyboardModifiers held) {
    QMenu& opened = openMenu(menu);
    const std::string where = "\"" + std::string(menu) + "\" > \"" + std::string(item) + "\"";
    QAction* chosen = nullptr;
    for (QAction* action : opened.actions())
        if (!action->isSeparator() && plainTitle(action->text()) == plainTitle(item))
            chosen = action;
    if (!chosen || !chosen->isEnabled()) {
        const std::string shown = shownItems(itemsOf(opened));
        closeMenu(opened);
        fail("the menu item " + where + (chosen ? " is dimmed" : " is not on the menu; it shows " + shown));
    }
    deliverInput(opened, [&] { QTest::mouseClick(&opened, Qt::LeftButton, held, opened.actionGeometry(chosen).center()); });
}

} // namespace

void COperatorSession::chooseMenu(std::string_view menu, std::string_view item) {
    clickMenuItem(menu, item, Qt::NoModifier);
    settle();
}

void COperatorSession::chooseMenu(std::string_view menu, std::string_view item, int heldModifiers) {
    // The click carries the keys, so the program reads them held while the item's command runs
    // (the keyboard's state is the last input event's).
    clickMenuItem(menu, item, Qt::KeyboardModifiers(heldModifiers));
    settle();
    // The keys let go: a release with none held, to whatever has the keys now.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (focus)
        QTest::keyRelease(focus, Qt::Key_Alt, Qt::NoModifier);
    settle();
}

namespace {

QWidget& shownControl(OSType window, OSType control);

// The control the operator is about to press (inside the window's view `container` when one is
// named), its window made active as the press makes it; fails when the window cannot be reached
// or the control is missing, hidden or dimmed.
QWidget& pressableControl(OSType window, OSType control, OSType container = 0) {
    const std::string what = "the control " + named(control) + (container ? " in " + named(container) : "") +
                             " of the window " + named(window);
    QWidget& top = reachableWindow(window);
    TView* holder = findWindowByIdentifier(window);
    if (container)
        holder = holder->FindSubView(container);
    TView* view = holder ? holder->FindSubView(control) : nullptr;
    QWidget* widget = view ? widgetOf(*view) : nullptr;
    if (!widget)
        fail(what + " is not there");
    if (!container)
        widget = &shownAlike(top, control, *widget);
    if (!widget->isVisible())
        fail(what + " is hidden");
    if (!widget->isEnabled())
        fail(what + " is dimmed");
    activateOnClick(top);
    return *widget;
}

// A popup list opened by a click on it, the item taken in the list it shows.
void chooseInComboBox(QComboBox& combo, const std::string& what, std::string_view item) {
    QTest::mouseClick(&combo, Qt::LeftButton, Qt::NoModifier, combo.rect().center());
    processEvents();
    QAbstractItemView* list = combo.view();
    if (!list || !list->isVisible())
        fail(what + " did not open its list");
    std::vector<tShownMenuItem> items;
    int chosen = -1;
    for (int row = 0; row < combo.count(); ++row) {
        const QModelIndex index = combo.model()->index(row, combo.modelColumn(), combo.rootModelIndex());
        items.push_back({plainTitle(combo.itemText(row)), (combo.model()->flags(index) & Qt::ItemIsEnabled) != 0});
        if (items.back().text == plainTitle(item))
            chosen = row;
    }
    if (chosen < 0 || !items[size_t(chosen)].enabled) {
        combo.hidePopup();
        processEvents();
        fail(what + (chosen < 0 ? " has no item \"" + std::string(item) + "\"; it shows " + shownItems(items)
                                : " shows \"" + std::string(item) + "\" dimmed"));
    }
    // A release right after the list opened counts as the end of the opening press, so the item
    // is reached with the arrow keys in the open list and taken with Return.
    const int from = list->currentIndex().isValid() ? list->currentIndex().row() : combo.currentIndex();
    for (int row = from; row != chosen; row += chosen > from ? 1 : -1)
        QTest::keyClick(list, chosen > from ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    processEvents();
}

// A button's menu runs its own loop from the click: the item is clicked once the menu is up.
void chooseInButtonMenu(QPushButton& button, const std::string& what, std::string_view item) {
    std::string refusal;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || menu != button.menu())
            return;
        watch.stop();
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && plainTitle(action->text()) == plainTitle(item))
                chosen = action;
        if (!chosen || !chosen->isEnabled()) {
            refusal = what + (chosen ? " shows \"" + std::string(item) + "\" dimmed"
                                     : " has no item \"" + std::string(item) + "\"; it shows " + shownItems(itemsOf(*menu)));
            menu->close();
            return;
        }
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
    });
    watch.start(10);
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, button.rect().center());
    watch.stop();
    processEvents();
    if (!refusal.empty())
        fail(refusal);
}

} // namespace

void COperatorSession::chooseTab(OSType window, OSType tabs, std::string_view title) {
    const std::string what = "the tabs " + named(tabs) + " of the window " + named(window);
    auto* widget = qobject_cast<QTabWidget*>(&pressableControl(window, tabs));
    if (!widget)
        fail(what + " are no tabs");
    QTabBar& bar = *widget->tabBar();
    std::vector<tShownMenuItem> shown;
    int chosen = -1;
    for (int tab = 0; tab < bar.count(); ++tab) {
        shown.push_back({plainTitle(bar.tabText(tab)), bar.isTabEnabled(tab)});
        if (shown.back().text == plainTitle(title))
            chosen = tab;
    }
    if (chosen < 0 || !shown[size_t(chosen)].enabled)
        fail(what + (chosen < 0 ? " have no tab \"" + std::string(title) + "\"; they show " + shownItems(shown)
                                : " show \"" + std::string(title) + "\" dimmed"));
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.tabRect(chosen).center());
    settle();
}

void COperatorSession::click(OSType window, OSType control) {
    clickWidget(pressableControl(window, control));
    settle();
}

void COperatorSession::hold(OSType window, OSType control, std::chrono::milliseconds held) {
    QWidget& widget = pressableControl(window, control);
    const QPoint where = widget.rect().center();
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, where);
    const auto end = std::chrono::steady_clock::now() + held;
    (void)runUntil([end] { return std::chrono::steady_clock::now() >= end; }, held + std::chrono::seconds(1));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, where);
    settle();
}

void COperatorSession::choose(OSType window, OSType popup, std::string_view item) { choose(window, 0, popup, item); }

void COperatorSession::choose(OSType window, OSType container, OSType popup, std::string_view item) {
    const std::string what =
        "the popup " + named(popup) + (container ? " in " + named(container) : "") + " of the window " + named(window);
    QWidget& widget = pressableControl(window, popup, container);
    if (auto* combo = qobject_cast<QComboBox*>(&widget))
        chooseInComboBox(*combo, what, item);
    else if (auto* button = qobject_cast<QPushButton*>(&widget); button && button->menu())
        chooseInButtonMenu(*button, what, item);
    else
        fail(what + " is no popup");
    settle();
}

namespace {

// A shown view of a reachable window, made active as a press makes it.
QWidget& pressableView(OSType window, OSType view) {
    const std::string what = "the view " + named(view) + " of the window " + named(window);
    QWidget& top = reachableWindow(window);
    TView* found = findWindowByIdentifier(window)->FindSubView(view);
    QWidget* widget = found ? widgetOf(*found) : nullptr;
    if (!widget)
        fail(what + " is not there");
    if (!widget->isVisible())
        fail(what + " is hidden");
    activateOnClick(top);
    return *widget;
}

} // namespace

void COperatorSession::clickAt(OSType window, OSType view, QPoint where, int modifiers, int clicks) {
    QWidget& widget = pressableView(window, view);
    const auto held = Qt::KeyboardModifiers(modifiers);
    QTest::mouseClick(&widget, Qt::LeftButton, held, where);
    settle();
    if (clicks == 2) {
        QTest::mouseDClick(&widget, Qt::LeftButton, held, where);
        settle();
    }
}

void COperatorSession::dragAt(OSType window, OSType view, QPoint from, QPoint to, int modifiers) {
    QWidget& widget = pressableView(window, view);
    const auto held = Qt::KeyboardModifiers(modifiers);
    QTest::mousePress(&widget, Qt::LeftButton, held, from);
    processEvents();
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step) {
        QTest::mouseMove(&widget, from + (to - from) * step / kSteps);
        processEvents();
    }
    QTest::mouseRelease(&widget, Qt::LeftButton, held, to);
    settle();
}

void COperatorSession::clickInWindow(OSType window, QPoint where, int modifiers, int clicks) {
    QWidget& top = reachableWindow(window);
    QWidget* under = top.childAt(where);
    if (!under)
        under = &top;
    activateOnClick(top);
    const QPoint local = under->mapFrom(&top, where);
    const auto held = Qt::KeyboardModifiers(modifiers);
    QTest::mouseClick(under, Qt::LeftButton, held, local);
    settle();
    if (clicks == 2) {
        QTest::mouseDClick(under, Qt::LeftButton, held, local);
        settle();
    }
}

void COperatorSession::chooseInContextMenu(OSType window, OSType view, QPoint where, std::string_view item) {
    QWidget& widget = pressableView(window, view);
    const std::string what = "the context menu of the view " + named(view) + " of the window " + named(window);
    QContextMenuEvent asked(QContextMenuEvent::Mouse, where, widget.mapToGlobal(where));
    QApplication::sendEvent(&widget, &asked);
    processEvents();
    // An image view opens its menu by a command it posts, as its held press does.
    if (!QApplication::activePopupWidget())
        settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        fail(what + " did not open");
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && plainTitle(action->text()) == plainTitle(item))
            chosen = action;
    if (!chosen || !chosen->isEnabled()) {
        const std::string shown = shownItems(itemsOf(*menu));
        menu->close();
        processEvents();
        fail(what + (chosen ? " shows \"" + std::string(item) + "\" dimmed"
                            : " has no item \"" + std::string(item) + "\"; it shows " + shown));
    }
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
    settle();
}

void COperatorSession::hover(OSType window, OSType control) {
    QWidget& widget = shownControl(window, control);
    reachableWindow(window);
    // From a corner first: a move to where the mouse already is sends nothing.
    QTest::mouseMove(&widget, QPoint(1, 1));
    processEvents();
    QTest::mouseMove(&widget, widget.rect().center());
    settle();
}

void COperatorSession::activate(OSType window) {
    activateOnClick(reachableWindow(window));
    settle();
}

namespace {

QWidget& keyboardFocus() {
    if (QWidget* focus = QApplication::focusWidget())
        return *focus;
    if (QWidget* active = QApplication::activeWindow())
        return *active;
    fail("no window is active to take the keys");
}

} // namespace

void COperatorSession::key(int qtKey, int modifiers) {
    // Through the display, to the window that has the keyboard, which hands it to its focus: a
    // key never reaches a widget of a window the operator did not make active.
    if (QWindow* focused = QGuiApplication::focusWindow()) {
        const auto send = [&] { QTest::keyClick(focused, Qt::Key(qtKey), Qt::KeyboardModifiers(modifiers)); };
        if (QWidget* receiver = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow())
            deliverInput(*receiver, send);
        else
            send();
    } else {
        QWidget& receiver = keyboardFocus();
        deliverInput(receiver, [&] { QTest::keyClick(&receiver, Qt::Key(qtKey), Qt::KeyboardModifiers(modifiers)); });
    }
    settle();
}

void COperatorSession::type(std::string_view utf8) {
    QTest::keyClicks(&keyboardFocus(), QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    settle();
}

namespace {

Qt::KeyboardModifier modifierOfKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Meta:
        return Qt::MetaModifier;
    default:
        return Qt::NoModifier;
    }
}

} // namespace

void COperatorSession::holdKey(int qtKey) {
    // The press carries its own modifier, as a keyboard's does; the keyboard's state the program
    // asks for is the last input event's.
    QTest::keyPress(&keyboardFocus(), Qt::Key(qtKey), modifierOfKey(qtKey));
    settle();
}

void COperatorSession::releaseKey(int qtKey) {
    QTest::keyRelease(&keyboardFocus(), Qt::Key(qtKey), Qt::NoModifier);
    settle();
}

void COperatorSession::closeBox(OSType window) {
    reachableWindow(window).close();
    settle();
}

void COperatorSession::answerAlert(short alertID, std::string_view button) { answerAlert(alertID, button, {}); }

void COperatorSession::answerAlert(short alertID, std::string_view button, const std::string& screenshot) {
    fRun->fAnswers[alertID].emplace_back(std::string(button), screenshot);
}

void COperatorSession::answerEveryAlert(short alertID, std::string_view messageStart, std::string_view button) {
    fRun->fStandingAnswers[alertID].emplace_back(std::string(messageStart), std::string(button));
}

void COperatorSession::whileAlertIsUp(short alertID, std::string_view messagePart, std::function<void()> act,
                                      std::string_view button) {
    fRun->fActs[alertID].push_back({std::string(messagePart), std::move(act), std::string(button)});
}

std::vector<std::string> COperatorSession::alertsShown() const { return fRun->fShown; }

int COperatorSession::spoolerStarts() const { return fRun->fSpoolerStarts; }

void COperatorSession::answerFileDialog(const std::filesystem::path& chosen) {
    fRun->fFileAnswers.push_back({chosen, {}, {}, {}});
}

void COperatorSession::answerFileDialogWithButton(std::string_view button, const std::string& screenshot) {
    fRun->fFileAnswers.push_back({{}, std::string(button), screenshot, {}});
}

void COperatorSession::answerFileDialogBy(std::function<void()> act) {
    fRun->fFileAnswers.push_back({{}, {}, {}, std::move(act)});
}

std::vector<tShownFileDialog> COperatorSession::fileDialogsShown() const { return fRun->fFileDialogs; }

void COperatorSession::whenPosed(OSType window, std::function<void()> act) {
    whilePosed(window, [act = std::move(act)](TWindow&) { act(); });
}

bool COperatorSession::runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    settle();
    return eventually(done, limit, [this] { settle(); });
}

bool COperatorSession::waitForWindow(OSType window, std::chrono::milliseconds limit) {
    if (runUntil([window] { return shownWidgetOf(window) != nullptr; }, limit))
        return true;
    ADD_FAILURE() << "the window " << named(window) << " did not show within " << limit.count() << " ms";
    return false;
}

void COperatorSession::settle() { fRun->settle(); }

namespace {

// Sends the frame as the companion does and returns once the station has read it all: the
// kernel charges a local socket's bytes to the sender until the receiver has taken them, and the
// station hands a message to its handler in the same turn that reads it. noErr, or why not.
OSErr sendAndSeeTaken(const std::filesystem::path& socketPath, const tMessage& message) {
    const std::string frame = encodeFrame(message);
    sockaddr_un address{};
    if (frame.empty() || socketPath.native().size() >= sizeof address.sun_path)
        return paramErr;
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return connectionInvalid;
    const struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } close{fd};
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return procNotFound;
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid())
        return errAEEventNotPermitted;
    for (size_t written = 0; written < frame.size();) {
        const ssize_t n = ::send(fd, frame.data() + written, frame.size() - written, MSG_NOSIGNAL);
        if (n <= 0)
            return connectionInvalid;
        written += size_t(n);
    }
    const bool taken = eventually([fd] {
        int unread = 0;
        return ::ioctl(fd, SIOCOUTQ, &unread) == 0 && unread == 0;
    });
    return taken ? noErr : OSErr(errAETimeout);
}

} // namespace

void COperatorSession::messageFromCompanion(OSType eventClass, OSType eventID) {
    const std::optional<std::filesystem::path> socket = programSocketPath(kStationSocketName);
    if (!socket)
        fail("the station has no socket for its companion programs");
    const tMessage message{eventClass, eventID, {}};
    std::future<OSErr> taken = std::async(std::launch::async, [&socket, &message] { return sendAndSeeTaken(*socket, message); });
    // The station takes the message in its own turns, a modal window's pose included, and handles
    // it in the turn it reads it: when this returns, the message was handled (an act of whenPosed
    // that sends a reply ending the window returns with the window's pose ended, not cancelled).
    (void)runUntil([&taken] { return taken.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; });
    if (const OSErr error = taken.get())
        fail("the message " + fourCCToString(eventClass) + "/" + fourCCToString(eventID) +
             " was not taken by the station (error " + std::to_string(error) + ")");
    settle();
}

bool COperatorSession::isShown(OSType window) { return shownWidgetOf(window) != nullptr; }

OSType COperatorSession::activeWindow() {
    QWidget* active = QApplication::activeWindow();
    for (TWindow* window : windowsFrontToBack())
        if (widgetOf(*window) == active)
            return window->GetIdentifier();
    return 0;
}

namespace {

QWidget& shownControl(OSType window, OSType control) {
    QWidget& top = shownWindow(window);
    TView* view = findWindowByIdentifier(window)->FindSubView(control);
    QWidget* widget = view ? widgetOf(*view) : nullptr;
    if (!widget)
        fail("the control " + named(control) + " of the window " + named(window) + " is not there");
    return shownAlike(top, control, *widget);
}

} // namespace

std::string COperatorSession::titleOf(OSType window) { return shownWindow(window).windowTitle().toStdString(); }

std::string COperatorSession::textOf(OSType window, OSType control) {
    std::string text;
    if (!shownText(shownControl(window, control), &text))
        fail("the control " + named(control) + " of the window " + named(window) + " shows no text");
    return text;
}

bool COperatorSession::isEnabled(OSType window, OSType control) { return shownControl(window, control).isEnabled(); }

bool COperatorSession::isShown(OSType window, OSType control) { return shownControl(window, control).isVisible(); }

std::filesystem::path COperatorSession::screenshot(OSType window, const std::string& name) {
    QWidget& top = shownWindow(window);
    const std::filesystem::path path = screenshotFolder() / (name + ".png");
    if (!saveScreenshot(top, path))
        ADD_FAILURE() << "cannot save the screenshot " << path;
    return path;
}

namespace {

// Every shown top-level widget, back to front, as a display without a window manager stacks them
// (the station keeps its layers itself): in the order the station showed, raised and lowered its
// windows; widgets it does not stack (alerts, file dialogs) in front of those, popup menus and
// tool tips over everything.
std::vector<QWidget*> shownTopLevelsBackToFront() {
    std::vector<QWidget*> stationOrder = windowsAsStacked();
    std::reverse(stationOrder.begin(), stationOrder.end());
    const auto rankOf = [&](QWidget* top) {
        const auto at = std::find(stationOrder.begin(), stationOrder.end(), top);
        const bool popup = top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip;
        return popup ? stationOrder.size() + 1
                     : at == stationOrder.end() ? stationOrder.size() : static_cast<std::size_t>(at - stationOrder.begin());
    };
    std::vector<QWidget*> shown;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && !top->isMinimized())
            shown.push_back(top);
    std::stable_sort(shown.begin(), shown.end(), [&](QWidget* a, QWidget* b) { return rankOf(a) < rankOf(b); });
    return shown;
}

} // namespace

std::vector<OSType> COperatorSession::stackedWindows() {
    settle();
    std::vector<QWidget*> order = shownTopLevelsBackToFront();
    std::vector<OSType> front;
    for (auto top = order.rbegin(); top != order.rend(); ++top)
        for (TWindow* window : windowsFrontToBack())
            if (widgetOf(*window) == *top && window->GetIdentifier() != 0) {
                front.push_back(window->GetIdentifier());
                break;
            }
    return front;
}

std::filesystem::path COperatorSession::screenshotOfDisplay(const std::string& name) {
    settle();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = !fRun->fDisplay.isEmpty() ? fRun->fDisplay
                       : screen                 ? screen->geometry().size()
                                                : QSize(1366, 768);
    QImage display(size, QImage::Format_RGB32);
    display.fill(Qt::black);
    {
        QPainter painter(&display);
        for (QWidget* top : shownTopLevelsBackToFront())
            painter.drawPixmap(top->geometry().topLeft(), top->grab());
    }
    const std::filesystem::path path = screenshotFolder() / (name + ".png");
    if (!display.save(QString::fromStdString(path.string())))
        ADD_FAILURE() << "cannot save the screenshot " << path;
    return path;
}

bool COperatorSession::hasQuit() const { return fRun->fApplication->IsClosed(); }

int COperatorSession::exitStatus() const { return fRun->fApplication->ExitStatus(); }

} // namespace vorn::test
