// The kiosk's customer start screen gives the station back to the settings password only: what the
// desktop does to close it (Alt+F4, the window manager's close) asks the password as Escape does,
// and the screen stands until it is given, holding the keys (what is typed next reaches it, not the
// main window behind). It owns the display while it stands: no window manager manages it, so none
// minimises, moves, rolls up, lowers or sends it away, the window manager's keys (Alt+Tab, a
// desktop switch, its window menu) do nothing, and another program's window never comes over it.
// The main window then holds the keys and its menus. Real keys, clicks and the desktop's own
// messages on the virtual display, under a window manager and without one; on the offscreen
// platform no desktop asks anything.

#include "StationOnDisplay.h"

#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/PreviewImageSettings.h"
#include "settings/SettingsPassword.h"
#include "windows/framework/Widgets.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QPoint>
#include <QRect>
#include <QWindow>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace kiosk_screen_on_display {

namespace realInput = vorn::test::realInput;
namespace desktop = vorn::test::desktop;
using namespace vorn::test::station;
using vorn::test::CAnotherProgramsWindow;

constexpr OSType kCustomerStart = fourCC("kios");
constexpr OSType kPasswordWindow = fourCC("pwrd");
constexpr OSType kSettings = fourCC("pref");
constexpr OSType kUtilities = fourCC("utwn");
constexpr OSType kFolderQuestion = fourCC("kfld");

class KioskScreenOnDisplay : public StationWithOrWithoutAWindowManager {
protected:
    void TearDown() override {
        getMyPreviewImagePrefs()->previewImagesAction = fSavedAction;
        resetSettingsPasswordToFactory();
        StationWithOrWithoutAWindowManager::TearDown();
    }

    // The screen opened by the main window's Open Images, as the kiosk setting has it, holding the keys.
    QWidget* openTheScreen() {
        toMainWindow();
        getMyPreviewImagePrefs()->previewImagesAction = 3;
        QWidget* openImages = shownWidget(kMain, fourCC("drdr"));
        EXPECT_NE(openImages, nullptr);
        if (!openImages || !realInput::click(*openImages) || !vornX().waitForWindow(kCustomerStart, kBound))
            return nullptr;
        QWidget* screen = shownWidget(kCustomerStart);
        // No window manager frames it: it stands where it was placed once mapped.
        if (!screen || !vornX().runUntil([&] { return vorn::test::standsWherePlaced(*screen); }, kBound) ||
            !vornX().runUntil([&] { return vornX().activeWindow() == kCustomerStart; }, kBound)) {
            ADD_FAILURE() << "the start screen did not take the keyboard";
            return nullptr;
        }
        return screen;
    }

    // Whether the screen stands as the customer sees it: shown, not minimised, holding the keys.
    bool screenStands(const QWidget& screen) {
        return vornX().isShown(kCustomerStart) && screen.isVisible() && !screen.isMinimized() &&
               vornX().activeWindow() == kCustomerStart;
    }

    // Whether the screen covers the station's display, its contents to the edges, with nothing
    // standing over it; why not otherwise.
    std::string coversTheDisplay(const QWidget& screen) {
        const QRect display(QPoint(0, 0), displaySize());
        if (!screen.isVisible() || screen.isMinimized())
            return "the screen is not shown";
        if (vorn::test::placeOnTheDisplay(screen) != display.topLeft() || screen.size() != display.size())
            return "the screen's inside stands at " + std::to_string(screen.geometry().x()) + ", " +
                   std::to_string(screen.geometry().y()) + ", " + std::to_string(screen.width()) + " x " +
                   std::to_string(screen.height());
        if (const std::vector<unsigned long> over = vorn::test::windowsStandingOver(screen); !over.empty())
            return std::to_string(over.size()) + " window(s) stand over the screen";
        return {};
    }

    // The keys (Escape, Alt+F4) typed on the keyboard ask the password, and the right one typed
    // gives the main window back with the keys and its menu bar; Ctrl+, typed then opens Settings
    // from it.
    void expectThePasswordGivesTheStationBack(const char* keys, const std::string& name) {
        bool asked = false;
        vornX().whenPosed(kPasswordWindow, [&] {
            asked = vornX().runUntil([&] { return vornX().activeWindow() == kPasswordWindow; }, kBound);
            realInput::type("kiosk7");
            realInput::pressKeys("Return");
        });
        ASSERT_TRUE(realInput::pressKeys(keys));
        ASSERT_TRUE(vornX().runUntil([&] { return asked && !vornX().isShown(kCustomerStart); }, kBound))
            << "the right password did not give the station back";
        ASSERT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kMain; }, kBound))
            << "the main window does not hold the keys; they are with '" << fourCCToString(vornX().activeWindow())
            << "'";
        QWidget* main = shownWidget(kMain);
        ASSERT_NE(main, nullptr);
        const QMenuBar* bar = main->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
        EXPECT_TRUE(bar && bar->isVisible()) << "the main window shows no menu bar";

        bool settingsCame = false;
        vornX().whenPosed(kSettings, [&] {
            settingsCame = true;
            vorn::test::screenshotOfVirtualDisplay(shot("kiosk-gone-settings-" + name));
            vornX().click(kSettings, fourCC("canc"));
        });
        ASSERT_TRUE(realInput::pressKeys("ctrl+comma"));
        EXPECT_TRUE(vornX().runUntil([&] { return settingsCame && !vornX().isShown(kSettings); }, kBound))
            << "Ctrl+, did not open Settings from the main window";
    }

    const SInt16 fSavedAction = getMyPreviewImagePrefs()->previewImagesAction;
};

// Each way the desktop closes a window asks the password, the screen standing behind the question;
// cancelled, the screen stays with the keys: Escape typed next reaches it and asks again. A
// window manager's minimise and its Alt+Tab ask nothing and take nothing: the screen stays in front
// with the keys. The right password then gives the main window back with its menu bar, and Ctrl+,
// opens Settings from it at once.
TEST_P(KioskScreenOnDisplay, TheDesktopsCloseAndMinimiseAskThePasswordAndTheScreenStandsUntilItIsGiven) {
    Str255 secret("kiosk7");
    ASSERT_EQ(LSetPassword(secret.bytes), 0);
    QWidget* screen = openTheScreen();
    ASSERT_NE(screen, nullptr);
    vorn::test::screenshotOfVirtualDisplay(shot("kiosk-screen"));

    struct tRequest {
        const char* name;
        bool onlyUnderAWindowManager; // nothing minimises a window or cycles windows without one
        bool asksThePassword;
        std::function<bool()> ask;
    };
    const tRequest requests[] = {
        {"Alt+F4", false, true, [] { return realInput::pressKeys("alt+F4"); }},
        {"the window manager's close", false, true, [&] { return desktop::askToClose(*screen); }},
        {"a minimise", true, false, [&] { return desktop::askToMinimise(*screen); }},
        {"Alt+Tab", true, false, [] { return realInput::pressKeys("alt+Tab"); }},
    };
    for (const tRequest& request : requests) {
        if (request.onlyUnderAWindowManager && !withWindowManager())
            continue;
        SCOPED_TRACE(request.name);
        int asked = 0;
        bool stoodBehind = false;
        // Each question cancelled by Escape on the keyboard, once it holds the keys.
        const auto cancelTheQuestion = [&] {
            ++asked;
            stoodBehind = vornX().runUntil([&] { return screen->isVisible() && !screen->isMinimized(); }, kBound);
            EXPECT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kPasswordWindow; }, kBound))
                << "the password question does not hold the keys";
            vorn::test::screenshotOfVirtualDisplay(shot(std::string("kiosk-password-after-") + request.name));
            realInput::pressKeys("Escape");
        };
        // Whether a window other than the screen and the password question took the keys for a
        // moment (a window manager's Alt+Tab, or a minimise handing them on).
        bool anotherTookTheKeys = false;
        const QMetaObject::Connection watch =
            QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [&](QWindow* focus) {
                const QWidget* question = shownWidget(kPasswordWindow);
                anotherTookTheKeys = anotherTookTheKeys || (focus && focus != screen->windowHandle() &&
                                                            !(question && focus == question->windowHandle()));
            });
        if (request.asksThePassword)
            vornX().whenPosed(kPasswordWindow, cancelTheQuestion);
        ASSERT_TRUE(request.ask());
        EXPECT_TRUE(vornX().runUntil(
            [&] { return (request.asksThePassword ? asked == 1 : true) && screenStands(*screen); }, kBound))
            << (request.asksThePassword && asked == 0 ? "no password was asked" : "the screen did not stand again with the keys")
            << "; the keys are with '" << fourCCToString(vornX().activeWindow()) << "', " << windowManagerState();
        vorn::test::screenshotOfVirtualDisplay(shot(std::string("kiosk-after-") + request.name));
        if (request.asksThePassword)
            EXPECT_TRUE(stoodBehind) << "the screen went while the password was asked";
        // The keys the display sends next reach the screen, not the main window behind it.
        const int before = asked;
        vornX().whenPosed(kPasswordWindow, cancelTheQuestion);
        ASSERT_TRUE(realInput::pressKeys("Escape"));
        EXPECT_TRUE(vornX().runUntil([&] { return asked == before + 1 && screenStands(*screen); }, kBound))
            << "Escape typed after it did not reach the screen; the keys are with '"
            << fourCCToString(vornX().activeWindow()) << "', " << windowManagerState();
        EXPECT_FALSE(vornX().isShown(kMain) && vornX().activeWindow() == kMain) << "the main window took the keys";
        QObject::disconnect(watch);
        EXPECT_FALSE(anotherTookTheKeys) << "another window took the keys from the screen";
        EXPECT_EQ(coversTheDisplay(*screen), "");
    }

    expectThePasswordGivesTheStationBack("alt+F4", "after-the-desktops-requests");
}

// Whatever the desktop does to take the screen aside, by the mouse or by its own keys, the screen
// stands: it covers the display to its edges with nothing over it, a click where the main window's
// Utilities button lay reaches the screen (the customer's search, whose question stands over it
// and takes a real click) and opens no Utilities, and Escape asks the password, whose right answer
// gives the main window back with its menu bar and Ctrl+,. Under a window manager each way once
// took the screen aside (moved, sent to another desktop, rolled up, put under the station's
// windows, or the spooler's window brought over it); without one a window mapped later came over
// it.
TEST_P(KioskScreenOnDisplay, NothingTheDesktopDoesTakesTheScreenAside) {
    Str255 secret("kiosk7");
    ASSERT_EQ(LSetPassword(secret.bytes), 0);
    toMainWindow();
    QWidget* utilities = shownWidget(kMain, fourCC("util"));
    ASSERT_NE(utilities, nullptr);
    const QPoint utilitiesAt = utilities->mapToGlobal(utilities->rect().center());
    const QRect mainStood = utilities->window()->geometry();

    // Where the top of the screen is taken: the middle of its title bar where a frame is drawn,
    // else its own top edge.
    const auto topOf = [](const QWidget& screen) {
        const int title = screen.frameGeometry().top() - screen.geometry().top();
        return QPoint(screen.width() / 2, title < 0 ? title / 2 : 4);
    };
    // The spooler's window beside the station, another program's, shown once the screen stands.
    std::optional<CAnotherProgramsWindow> spooler;
    struct tWayAside {
        const char* name;
        bool pressesItsTop; // with no frame there, a press on the screen: the customer's search
        std::function<bool(const QWidget& screen)> take;
    };
    const tWayAside ways[] = {
        {"a drag of its top", true,
         [&](const QWidget& screen) {
             return realInput::dragInOneStroke(screen, topOf(screen), topOf(screen) + QPoint(0, 300));
         }},
        {"Shift+Alt+Right, then Ctrl+Alt+Left", false,
         [](const QWidget&) { return realInput::pressKeys("shift+alt+Right") && realInput::pressKeys("ctrl+alt+Left"); }},
        {"a wheel notch on its top", false, [&](const QWidget& screen) { return realInput::turnWheel(screen, topOf(screen)); }},
        {"Alt+Space, then Layer and Always on bottom", false,
         [](const QWidget&) { return realInput::pressKeys("alt+space") && realInput::pressKeys("l b"); }},
        {"the spooler's window shown, then Alt held with Tab twice", false,
         [&](const QWidget&) {
             spooler.emplace(QRect(380, 220, 600, 400), "Vorn-Processor");
             return vornX().runUntil([&] { return spooler->shown(); }, kBound) && realInput::holdKey("alt") &&
                    realInput::pressKeys("Tab Tab") && realInput::letGoKey("alt");
         }},
    };
    for (const tWayAside& way : ways) {
        SCOPED_TRACE(way.name);
        QWidget* screen = openTheScreen();
        ASSERT_NE(screen, nullptr);
        // A press on the screen (its top where no frame is drawn, the place of Utilities) starts the
        // customer's search: the folder question stands over the screen and its Done takes a real
        // click, once the hand has let go of what pressed the screen.
        int searches = 0;
        const auto endTheSearch = [&] {
            ++searches;
            vornX().runUntil([] { return QGuiApplication::mouseButtons() == Qt::NoButton; }, kBound);
            if (QWidget* done = shownWidget(kFolderQuestion, fourCC("done")))
                realInput::click(*done);
        };
        if (way.pressesItsTop && screen->frameGeometry() == screen->geometry())
            vornX().whenPosed(kFolderQuestion, endTheSearch);
        ASSERT_TRUE(way.take(*screen));
        const std::string name = std::string("kiosk-after-") + way.name;
        EXPECT_TRUE(vornX().runUntil(
            [&] { return coversTheDisplay(*screen).empty() && !vornX().isShown(kFolderQuestion); }, kBound))
            << coversTheDisplay(*screen) << "; " << windowManagerState();
        vorn::test::screenshotOfVirtualDisplay(shot(name));
        EXPECT_FALSE(vornX().isShown(kMain)) << "the main window stands behind the screen";

        const int before = searches;
        vornX().whenPosed(kFolderQuestion, endTheSearch);
        ASSERT_TRUE(realInput::click(*screen, screen->mapFromGlobal(utilitiesAt)));
        EXPECT_TRUE(
            vornX().runUntil([&] { return searches == before + 1 && !vornX().isShown(kFolderQuestion); }, kBound))
            << "the click did not reach the screen";
        EXPECT_FALSE(vornX().isShown(kUtilities)) << "the click opened Utilities behind the screen";
        // As the question goes, a window manager may raise the window it gives the focus to (another
        // program's) before the screen is put back over it.
        EXPECT_TRUE(vornX().runUntil([&] { return coversTheDisplay(*screen).empty(); }, kBound))
            << coversTheDisplay(*screen) << "; " << windowManagerState();
        expectThePasswordGivesTheStationBack("Escape", way.name);
        if (const QWidget* main = shownWidget(kMain))
            EXPECT_EQ(main->geometry(), mainStood) << "the main window came back elsewhere";
        spooler.reset();
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, KioskScreenOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace kiosk_screen_on_display
