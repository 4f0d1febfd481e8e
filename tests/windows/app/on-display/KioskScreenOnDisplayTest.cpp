// The kiosk's customer start screen gives the station back to the settings password only: what the
// desktop does to close or minimise it (Alt+F4, the window manager's close, a minimise) asks the
// password as Escape does, and the screen stands until it is given, holding the keys (what is typed
// next reaches it, not the main window behind); the window manager's Alt+Tab gives the main window
// nothing. The main window then holds the keys and its menus. Real keys and the desktop's own
// messages on the virtual display, under a window manager (which takes Alt+F4, Alt+Tab and
// minimises) and without one (where Alt+F4 reaches the program); on the offscreen platform no
// desktop asks anything.

#include "StationOnDisplay.h"

#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/PreviewImageSettings.h"
#include "settings/SettingsPassword.h"
#include "windows/framework/Widgets.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QWindow>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kiosk_screen_on_display {

namespace realInput = vorn::test::realInput;
namespace desktop = vorn::test::desktop;
using namespace vorn::test::station;

constexpr OSType kCustomerStart = fourCC("kios");
constexpr OSType kPasswordWindow = fourCC("pwrd");
constexpr OSType kSettings = fourCC("pref");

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
        if (!screen || !untilFramed(*screen) ||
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

    const SInt16 fSavedAction = getMyPreviewImagePrefs()->previewImagesAction;
};

// Each way the desktop closes or minimises a window asks the password, the screen standing behind
// the question; cancelled, the screen stays with the keys: Escape typed next reaches it and asks
// again. Alt+Tab of a window manager, which brings the main window forward, asks nothing and leaves
// the screen in front with the keys. The right password then gives the main window back with its
// menu bar, and Ctrl+, opens Settings from it at once.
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
        {"a minimise", true, true, [&] { return desktop::askToMinimise(*screen); }},
        {"the frame's minimise button", true, true, [&] { return desktop::pressMinimiseButton(*screen); }},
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
        // Whether a window other than the screen took the keys for a moment (the window manager's
        // Alt+Tab acted): the screen is judged after that.
        bool anotherTookTheKeys = false;
        const QMetaObject::Connection watch =
            QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [&](QWindow* focus) {
                anotherTookTheKeys = anotherTookTheKeys || (focus && focus != screen->windowHandle());
            });
        if (request.asksThePassword)
            vornX().whenPosed(kPasswordWindow, cancelTheQuestion);
        ASSERT_TRUE(request.ask());
        EXPECT_TRUE(vornX().runUntil(
            [&] { return (request.asksThePassword ? asked == 1 : anotherTookTheKeys) && screenStands(*screen); },
            kBound))
            << (request.asksThePassword && asked == 0 ? "no password was asked" : "the screen did not stand again with the keys")
            << "; the keys are with '" << fourCCToString(vornX().activeWindow()) << "', " << windowManagerState();
        QObject::disconnect(watch);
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
    }

    bool asked = false;
    vornX().whenPosed(kPasswordWindow, [&] {
        asked = vornX().runUntil([&] { return vornX().activeWindow() == kPasswordWindow; }, kBound);
        realInput::type("kiosk7");
        realInput::pressKeys("Return");
    });
    ASSERT_TRUE(realInput::pressKeys("alt+F4"));
    ASSERT_TRUE(vornX().runUntil([&] { return asked && !vornX().isShown(kCustomerStart); }, kBound))
        << "the right password did not give the station back";
    ASSERT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kMain; }, kBound))
        << "the main window does not hold the keys; they are with '" << fourCCToString(vornX().activeWindow()) << "'";
    QWidget* main = shownWidget(kMain);
    ASSERT_NE(main, nullptr);
    const QMenuBar* bar = main->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_TRUE(bar && bar->isVisible()) << "the main window shows no menu bar";

    bool settingsCame = false;
    vornX().whenPosed(kSettings, [&] {
        settingsCame = true;
        vorn::test::screenshotOfVirtualDisplay(shot("kiosk-gone-settings"));
        vornX().click(kSettings, fourCC("canc"));
    });
    ASSERT_TRUE(realInput::pressKeys("ctrl+comma"));
    EXPECT_TRUE(vornX().runUntil([&] { return settingsCame && !vornX().isShown(kSettings); }, kBound))
        << "Ctrl+, did not open Settings from the main window";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, KioskScreenOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace kiosk_screen_on_display
