// The station's Settings window on a real display, with a window manager (openbox) and without one
// (a kiosk's): a folder or file chooser opened from it, or from a window it opened, stands in front
// of the window it was opened from and takes the keys typed; and once Settings is left by its OK,
// the window behind acts on its keys with no click. Real clicks and keys through the virtual
// display.

#include "StationOnDisplay.h"

#include "../SettingsWindowAsOperator.h"

#include "preferences/PreferencePanels.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "windows/review/PreviewImageWindow.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace settings_window_on_display {

using vorn::test::COperatorSession;
namespace realInput = vorn::test::realInput;
using namespace vorn::test::station;

constexpr OSType kSettings = fourCC("pref");
constexpr OSType kCopySettingsWindow = fourCC("cset");
constexpr OSType kBackupDestinationWindow = fourCC("bdst");
constexpr OSType kUtilitiesWindow = fourCC("utwn");
constexpr short kPrintToFilePanel = 21;
constexpr short kLogFilePanel = 43;

class SettingsWindowOnDisplay : public StationWithOrWithoutAWindowManager {};

// Where a window stands among the display's windows, back first; the stacking's size when it is
// not there.
std::ptrdiff_t levelOf(const QWidget& top) {
    const std::vector<unsigned long> stacking = vorn::test::stackingOnTheDisplay();
    return std::find(stacking.begin(), stacking.end(), top.winId()) - stacking.begin();
}

bool stacked(const QWidget& top) { return levelOf(top) < std::ptrdiff_t(vorn::test::stackingOnTheDisplay().size()); }

// The button's real click, in the shown window: it opens a chooser, which the test answers before
// this returns.
using tChooseAt = std::function<void(OSType window, OSType button)>;

// Each chooser of the Settings window: the panel it is on, and how the operator opens it there.
struct tChooser {
    const char* name;
    short panel;
    std::function<void(COperatorSession&, const tChooseAt&)> open;
};

auto onThePanel(OSType button) {
    return [button](COperatorSession&, const tChooseAt& chooseAt) { chooseAt(kSettings, button); };
}

// Start Sitting ▸ Copy settings… ▸ the first destination's Configure… ▸ Choose…: the chooser opens
// over the backup destination's window, itself over Copy settings over Settings.
void inTheBackupDestination(COperatorSession& vornX, const tChooseAt& chooseAt) {
    vornX.whenPosed(kCopySettingsWindow, [&] {
        vornX.whenPosed(kBackupDestinationWindow, [&] {
            chooseAt(kBackupDestinationWindow, fourCC("chdf"));
            vornX.click(kBackupDestinationWindow, fourCC("canc"));
        });
        vornX.click(kCopySettingsWindow, fourCC("cnf1"));
        vornX.click(kCopySettingsWindow, fourCC("canc"));
    });
    vornX.click(kSettings, fourCC("alin"));
}

// A chooser opened from the Settings window, or from a window Settings opened, stands in front of
// that window and takes the letters the operator types; Escape leaves it. Under a window manager
// the Settings window was owned by the display's root and the chooser was not: it opened wholly
// behind Settings, which held the keys.
TEST_P(SettingsWindowOnDisplay, AChooserStandsInFrontOfTheWindowItWasOpenedFromAndTakesTheKeys) {
    toMainWindow();
    const tChooser choosers[] = {
        {"Print To File folder", kPrintToFilePanel, onThePanel(fourCC("chng"))},
        {"log file folder", kLogFilePanel, onThePanel(fourCC("chng"))},
        {"camera application", kInputPanel, onThePanel(fourCC("chap"))},
        {"backup destination", kStartSittingPanel, inTheBackupDestination},
    };
    for (const tChooser& chooser : choosers) {
        SCOPED_TRACE(chooser.name);
        bool left = false;
        std::string behind = "the chooser never opened";
        QString typed;
        QPointer<QWidget> openedFrom;
        vornX().answerFileDialogBy([&] {
            QPointer<QWidget> box = QApplication::activeModalWidget();
            auto* name = box ? box->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            if (!name || !openedFrom) {
                behind = "no chooser with a name field, or no window it was opened from";
                return;
            }
            // Once the display stacks and shows both.
            vornX().runUntil(
                [&] { return box && stacked(*box) && stacked(*openedFrom) && box->windowHandle()->isExposed(); },
                kBound);
            vornX().settle();
            behind = box && levelOf(*box) > levelOf(*openedFrom) ? "" : "it stands behind the window it was opened from";
            // A window manager gives the keys as it maps the chooser, late on a loaded machine.
            vornX().runUntil([&] { return box && QApplication::activeWindow() == box; }, kBound);
            vorn::test::screenshotOfVirtualDisplay(shot(std::string("chooser-") + chooser.name));
            if (realInput::type("zq"))
                vornX().runUntil([&] { return name->text().endsWith(QStringLiteral("zq")); }, kBound);
            typed = name->text();
            if (realInput::pressKeys("Escape"))
                left = vornX().runUntil([&] { return !box || !box->isVisible(); }, kBound);
            if (box && box->isVisible())
                qobject_cast<QDialog*>(box.data())->reject();
        });
        const tChooseAt chooseAt = [&](OSType window, OSType button) {
            openedFrom = shownWidget(window);
            QWidget* choose = shownWidget(window, button);
            ASSERT_TRUE(openedFrom && choose) << "the Choose… button is not shown";
            ASSERT_TRUE(realInput::click(*choose));
            vornX().runUntil([&] { return left || behind != "the chooser never opened"; }, kBound);
        };
        vorn::test::onSettingsPanel(vornX(), chooser.panel, [&] {
            chooser.open(vornX(), chooseAt);
            vornX().click(kSettings, fourCC("canc"));
        });
        EXPECT_EQ(behind, "");
        EXPECT_TRUE(typed.endsWith(QStringLiteral("zq")))
            << "the letters typed did not reach the chooser's name field: \"" << typed.toStdString() << "\"";
        EXPECT_TRUE(left) << "Escape did not leave the chooser";
    }
}

// Settings opened by its keys and left by Return (its OK) over the window that held the keys: that
// window acts on the next key with no click. Under a window manager the keys went nowhere.
TEST_P(SettingsWindowOnDisplay, AfterItsOKTheWindowBehindActsOnItsKeysWithNoClick) {
    ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
    ASSERT_GE(vornX().feedCaptures(), 2);
    // The hot folder keeps the captures: the way back to the main window asks about them.
    vornX().answerEveryAlert(1054, "", "Keep");
    long shown = 0;
    const auto shownInTheReview = [] {
        const TPreviewImageWindow* review = findPreviewImageWindow();
        return review ? review->GetShownPosition() : 0;
    };
    const struct {
        const char* where;
        OSType window;
        const char* key;
        std::function<bool()> acted;
    } rows[] = {
        // The sitting's last capture is shown: Left has somewhere to go.
        {"review", kReview, "Left", [&] { return shownInTheReview() != shown; }},
        {"main window", kMain, "alt+u", [&] { return vornX().isShown(kUtilitiesWindow); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.where);
        if (row.window == kMain)
            toMainWindow();
        ASSERT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == row.window; }, kBound))
            << "the " << row.where << " does not hold the keys to start with";
        shown = shownInTheReview();
        bool withTheKeys = false;
        vornX().whenPosed(kSettings, [&] {
            withTheKeys = vornX().runUntil([&] { return vornX().activeWindow() == kSettings; }, kBound);
            TWindow* settings = findWindowByIdentifier(kSettings);
            if (withTheKeys && realInput::pressKeys("Return"))
                vornX().runUntil([&] { return !settings || !isPosingModally(*settings); }, kBound);
        });
        ASSERT_TRUE(realInput::pressKeys("ctrl+comma"));
        ASSERT_TRUE(vornX().runUntil([&] { return withTheKeys && !vornX().isShown(kSettings); }, kBound))
            << "Settings did not open with the keys, or Return left it open";
        ASSERT_TRUE(realInput::pressKeys(row.key));
        const bool acted = vornX().runUntil(row.acted, kBound);
        vorn::test::screenshotOfVirtualDisplay(shot(std::string("keys-after-settings-ok-") + row.where));
        EXPECT_TRUE(acted) << row.key << " went nowhere; the keys are with '" << fourCCToString(vornX().activeWindow())
                           << "'";
    }
    if (vornX().isShown(kUtilitiesWindow))
        vornX().closeBox(kUtilitiesWindow);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, SettingsWindowOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace settings_window_on_display
