// Where the operator's keys go, and whether a help balloon shows, on a real display without a
// window manager (a kiosk's or a booth's), and with one around the windows posed modally: the
// station on a virtual X display, driven by real clicks, keys and pointer rests through the
// display. Each case waits for what the key or rest
// does; on the offscreen platform every one of them passes whatever the station does.

#include "StationOnDisplay.h"

#include "layout/objects/LayoutGeometry.h"
#include "layout/objects/LayoutObject.h"
#include "layout/objects/OverlayObjects.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/PreviewImageSettings.h"
#include "settings/SettingsPassword.h"
#include "windows/framework/Widgets.h"
#include "windows/layout/DesignWindow.h"
#include "windows/layout/LayoutView.h"
#include "windows/review/ThumbnailStripWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

using vorn::test::COperatorSession;
namespace realInput = vorn::test::realInput;
using namespace vorn::test::station;

constexpr OSType kUtilitiesWindow = fourCC("utwn");
constexpr OSType kCustomerStart = fourCC("kios");
constexpr OSType kPasswordWindow = fourCC("pwrd");
constexpr OSType kObjectSizeWindow = fourCC("osiz");
constexpr OSType kImportWindow = fourCC("impw");
constexpr OSType kFileOverlaySettings = fourCC("fovl");

class KeysAndBalloonsOnDisplay : public StationOnDisplay {};

// The keys around a window posed modally (a dialog, a file dialog, the quit question) and after
// one, with a window manager (which stacks and focuses posed windows itself) and without one.
class KeysAroundPosesOnDisplay : public StationWithOrWithoutAWindowManager {};

// The kiosk's start screen takes the keyboard as it opens: a customer's Escape asks the settings
// password (never whether to quit), which gives the main window back.
TEST_P(KeysAroundPosesOnDisplay, TheKioskStartScreenTakesTheKeysAndEscapeAsksThePassword) {
    toMainWindow();
    Str255 secret("kiosk3");
    ASSERT_EQ(LSetPassword(secret.bytes), 0);
    getMyPreviewImagePrefs()->previewImagesAction = 3;
    QWidget* openImages = shownWidget(kMain, fourCC("drdr"));
    ASSERT_NE(openImages, nullptr);
    ASSERT_TRUE(realInput::click(*openImages));
    ASSERT_TRUE(vornX().waitForWindow(kCustomerStart, kBound));
    EXPECT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kCustomerStart; }, kBound))
        << "the start screen did not take the keyboard";
    vorn::test::screenshotOfVirtualDisplay(shot("kiosk-start-screen"));

    bool asked = false;
    vornX().whenPosed(kPasswordWindow, [&] {
        asked = true;
        // Posed is not yet holding the keys: a window manager gives them once it has mapped the window.
        EXPECT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kPasswordWindow; }, kBound))
            << "the password question does not hold the keys";
        vorn::test::screenshotOfVirtualDisplay(shot("kiosk-password"));
        realInput::type("kiosk3");
        realInput::pressKeys("Return");
    });
    ASSERT_TRUE(realInput::pressKeys("Escape"));
    EXPECT_TRUE(vornX().runUntil([&] { return asked && vornX().isShown(kMain); }, kBound))
        << "Escape on the start screen asked no password";
    EXPECT_FALSE(vornX().isShown(kCustomerStart));
    resetSettingsPasswordToFactory();
}

// A button's own Alt letter presses it as a click does: Alt+R on the main window's Review Images
// asks for images or a folder, as its click does. The Alt held for the letter is not the Option
// key, which asks for a folder only. Alt is held while the question comes, as a hand holds it.
TEST_P(KeysAroundPosesOnDisplay, AButtonsAltLetterPressesItAsAClickDoesNotAsAnOptionClick) {
    toMainWindow();
    ASSERT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kMain; }, kBound))
        << "the main window does not hold the keys to start with";
    const size_t before = vornX().fileDialogsShown().size();
    vornX().answerFileDialog({});
    ASSERT_TRUE(realInput::holdKey("alt"));
    ASSERT_TRUE(realInput::pressKeys("r"));
    const bool asked = vornX().runUntil([&] { return vornX().fileDialogsShown().size() > before; }, kBound);
    ASSERT_TRUE(realInput::letGoKey("alt"));
    ASSERT_TRUE(asked) << "Alt+R asked nothing";
    const vorn::test::tShownFileDialog question = vornX().fileDialogsShown().back();
    EXPECT_EQ(question.title, "Choose a folder or file(s)…");
    EXPECT_FALSE(question.foldersOnly) << "Alt+R asked for a folder only, as Option held does";
}

// The pointer resting on a thumbnail of the strip, a window that never takes the keyboard, shows
// the image's file name in a balloon.
TEST_F(KeysAndBalloonsOnDisplay, APointerRestingOnAStripThumbnailShowsItsBalloon) {
    ASSERT_TRUE(vornX().waitForWindow(kReview));
    ASSERT_GE(vornX().feedCaptures(), 1);
    ASSERT_TRUE(vornX().waitForWindow(kThumbnailStripWindowID, kBound));
    TThumbnailStripWindow* strip = findThumbnailStrip();
    ASSERT_NE(strip, nullptr);
    TThumbnailView* first = strip->FindThumbnail(1);
    QWidget* picture = first ? widgetOf(*first) : nullptr;
    ASSERT_NE(picture, nullptr);
    const QString name = picture->toolTip();
    ASSERT_FALSE(name.isEmpty()) << "the thumbnail names no file";

    ASSERT_TRUE(realInput::restPointer(*picture));
    const bool shown = vornX().runUntil([&] { return QToolTip::isVisible() && QToolTip::text() == name; }, kBound);
    vorn::test::screenshotOfVirtualDisplay("on-display-strip-thumbnail-balloon");
    EXPECT_TRUE(shown) << "no balloon with \"" << name.toStdString() << "\" over the strip";
}

// The designer holds the keys when it opens and again after each dialog it posed ends: Ctrl+]
// brings the first slot forward, the dialog is left with Escape, and Ctrl+Z then undoes the move.
// Object Size… is the designer's own pose; Choose Graphic… a file dialog over a graphic's settings
// window, which the operator closes before going back to the page.
TEST_P(KeysAroundPosesOnDisplay, TheDesignerHoldsTheKeysAgainAfterItsDialogEnds) {
    TLayoutView* opened = openTheTwoUpInTheDesigner();
    ASSERT_NE(opened, nullptr) << "the designer did not open the two-up";
    TLayoutView& view = *opened;
    ASSERT_GE(view.ObjectOrder().size(), 2u) << "the two-up has two slots";
    TLayoutObject* first = view.ObjectOrder().front();
    // A graphic in the page's corner, drawn over the slots, so that a click there opens its settings.
    TLayoutObject* graphic = view.AddObject(
        TFileOverlayObject::New({IntToFixed(12), IntToFixed(12), IntToFixed(60), IntToFixed(60)}));
    ASSERT_NE(graphic, nullptr);

    const auto objectSize = [&] {
        bool posed = false;
        vornX().whenPosed(kObjectSizeWindow, [&] {
            posed = true;
            realInput::pressKeys("Escape");
        });
        return realInput::pressKeys("ctrl+shift+k") &&
               vornX().runUntil([&] { return posed && !vornX().isShown(kObjectSizeWindow); }, kBound);
    };
    const auto chooseGraphic = [&] {
        QWidget* page = widgetOf(view);
        if (!page || !realInput::click(*page, view.ViewRect(graphic->Bounds()).center()) ||
            !vornX().waitForWindow(kFileOverlaySettings, kBound))
            return false;
        bool left = false;
        vornX().answerFileDialogBy([&] {
            QPointer<QWidget> box = QApplication::activeModalWidget();
            if (!vornX().runUntil([&] { return box && QApplication::activeWindow() == box; }, kBound))
                return;
            vorn::test::screenshotOfVirtualDisplay(shot("designer-choose-graphic"));
            if (realInput::pressKeys("Escape"))
                left = vornX().runUntil([&] { return !box || !box->isVisible(); }, kBound);
        });
        QWidget* choose = shownWidget(kFileOverlaySettings, fourCC("slfi"));
        if (!choose || !realInput::click(*choose) ||
            !vornX().runUntil([&] { return left && !QApplication::activeModalWidget(); }, kBound))
            return false;
        vornX().closeBox(kFileOverlaySettings);
        return vornX().runUntil([&] { return !vornX().isShown(kFileOverlaySettings); }, kBound);
    };
    const struct {
        const char* dialog;
        std::function<bool()> poseAndLeave;
        const char* screenshot;
    } rows[] = {
        {"Object Size…", objectSize, "designer-after-object-size"},
        {"Choose Graphic…", chooseGraphic, "designer-after-choose-graphic"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dialog);
        ASSERT_EQ(view.ObjectOrder().front(), first) << "the move before is still there";
        view.SelectAll(false);
        view.SelectObject(first, true);
        ASSERT_TRUE(realInput::pressKeys("ctrl+bracketright"));
        ASSERT_TRUE(vornX().runUntil([&] { return view.ObjectOrder().front() != first; }, kBound))
            << "the designer did not take Ctrl+] (Bring Forward)";

        ASSERT_TRUE(row.poseAndLeave()) << row.dialog << " did not come, or Escape did not leave it";
        EXPECT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kTemplateDesignerWindowID; }, kBound))
            << "the designer did not take the keys back";
        ASSERT_TRUE(realInput::pressKeys("ctrl+z"));
        const bool undone = vornX().runUntil([&] { return view.ObjectOrder().front() == first; }, kBound);
        vorn::test::screenshotOfVirtualDisplay(shot(row.screenshot));
        EXPECT_TRUE(undone) << "Ctrl+Z after " << row.dialog << " went nowhere";
    }
}

// A choice from the designer's Windows popup, clicked, opens its information window and leaves the
// keys with the page: the arrow keys nudge the selected slot at once, with no click on the page.
TEST_P(KeysAroundPosesOnDisplay, TheArrowKeysNudgeTheSelectionAfterAChoiceFromTheDesignersWindowsPopup) {
    TLayoutView* view = openTheTwoUpInTheDesigner();
    ASSERT_NE(view, nullptr) << "the designer did not open the two-up";
    ASSERT_FALSE(view->ObjectOrder().empty());
    TLayoutObject* slot = view->ObjectOrder().front();
    view->SelectAll(false);
    view->SelectObject(slot, true);
    QWidget* windows = shownWidget(kTemplateDesignerWindowID, fourCC("pocl"));
    ASSERT_NE(windows, nullptr) << "the Windows popup is not shown";
    const struct {
        const char* item;
        OSType window;
    } rows[] = {{"Info", fourCC("minf")}, {"Layout Size", fourCC("lszw")}, {"Object List", fourCC("obls")}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        // The popup's menu runs a loop of its own until a choice: the item is clicked from it.
        bool chosen = false;
        QTimer chooser;
        QObject::connect(&chooser, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            chooser.stop();
            for (QAction* action : menu->actions())
                if (action->text() == row.item)
                    chosen = realInput::click(*menu, menu->actionGeometry(action).center());
        });
        chooser.start(20);
        ASSERT_TRUE(realInput::click(*windows));
        ASSERT_TRUE(vornX().runUntil([&] { return chosen; }, kBound)) << "the popup did not open on the item";
        ASSERT_TRUE(vornX().waitForWindow(row.window, kBound));
        ASSERT_TRUE(vornX().runUntil([] { return !QApplication::activePopupWidget(); }, kBound));

        const SInt32 left = slot->Bounds().left;
        ASSERT_TRUE(realInput::pressKeys("Right"));
        const bool nudged = vornX().runUntil([&] { return slot->Bounds().left > left; }, kBound);
        vorn::test::screenshotOfVirtualDisplay(shot(std::string("designer-nudge-after-") + row.item));
        const QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(nudged) << "the arrow key did not nudge the slot; the keys are with '"
                            << fourCCToString(vornX().activeWindow()) << "', its focus on '"
                            << (focus ? focus->objectName().toStdString() : std::string()) << "'";
    }
}

// A file dialog ended inside a pose gives the keys back to the posed window: the Import window's
// Add Images… file dialog answered, the folder name typed on the keyboard reaches its name field.
TEST_P(KeysAroundPosesOnDisplay, TheImportWindowHoldsTheKeysAgainAfterItsFileDialogEnds) {
    toMainWindow();
    std::filesystem::path sample;
    for (const auto& entry : std::filesystem::directory_iterator(vornX().demo().samples))
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with(".")) {
            sample = entry.path();
            break;
        }
    ASSERT_FALSE(sample.empty()) << "the demo has no sample picture";
    bool backToImport = false;
    QString typed;
    vornX().whenPosed(kImportWindow, [&] {
        vornX().answerFileDialog(sample);
        vornX().click(kImportWindow, fourCC("addi"));
        backToImport = vornX().runUntil([&] { return vornX().activeWindow() == kImportWindow; }, kBound);
        vornX().click(kImportWindow, fourCC("name"));
        if (realInput::type("Ta")) {
            auto* name = qobject_cast<QLineEdit*>(shownWidget(kImportWindow, fourCC("name")));
            (void)vornX().runUntil([&] { return name && name->text().endsWith(QStringLiteral("Ta")); }, kBound);
            typed = name ? name->text() : QString();
        }
        vorn::test::screenshotOfVirtualDisplay(shot("import-after-its-file-dialog"));
        vornX().click(kImportWindow, fourCC("canc"));
    });
    vornX().click(kMain, fourCC("util"));
    ASSERT_TRUE(vornX().waitForWindow(kUtilitiesWindow, kBound));
    vornX().click(kUtilitiesWindow, fourCC("imov"));
    ASSERT_TRUE(vornX().runUntil([&] { return !vornX().isShown(kImportWindow); }, kBound));
    EXPECT_TRUE(backToImport) << "the Import window did not take the keys back after its file dialog";
    EXPECT_TRUE(typed.endsWith(QStringLiteral("Ta"))) << "the keys typed went nowhere: \"" << typed.toStdString() << "\"";
}

// The station's command keys after a window the operator worked in closes, and with the focus in
// a window of the review without a menu bar of its own, clicked into: the window under a closed
// one takes the keys back; the print toolbar and a floating window leave the command keys to the
// review window's menus.
// The slide show's controls take the keys as they open, so Ctrl+W typed there closes them and
// leaves the review; the capture status opens without taking them, so Ctrl+W still reaches the
// review, which is what closes (back to the main window), never the capture status.
TEST_F(KeysAndBalloonsOnDisplay, CtrlWClosesTheWindowHoldingTheKeysNeverTheCaptureStatus) {
    constexpr OSType slideControls = fourCC("slid");
    constexpr OSType captureStatus = fourCC("cams");
    const struct {
        const char* name;
        const char* menu;
        const char* item;
        OSType opened;
        OSType keys;   // the window that holds the keys once it is open
        OSType closed; // the window Ctrl+W closes
        OSType stays;
    } rows[] = {
        {"slide show's controls", "Review", "Slide Show", slideControls, slideControls, slideControls, kReview},
        {"capture status", "Camera", "Camera Status", captureStatus, kReview, kReview, kMain},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
        vornX().chooseMenu(row.menu, row.item);
        ASSERT_TRUE(vornX().waitForWindow(row.opened, kBound));
        const bool keysThere = vornX().runUntil([&] { return vornX().activeWindow() == row.keys; }, kBound);
        vorn::test::screenshotOfVirtualDisplay(std::string("on-display-ctrl-w-") + row.name);
        EXPECT_TRUE(keysThere) << "the keys are with '" << fourCCToString(vornX().activeWindow()) << "'";
        ASSERT_TRUE(realInput::pressKeys("ctrl+w"));
        EXPECT_TRUE(vornX().runUntil([&] { return !vornX().isShown(row.closed); }, kBound))
            << "'" << fourCCToString(row.closed) << "' was not the window closed";
        EXPECT_TRUE(vornX().waitForWindow(row.stays, kBound));
    }
}

TEST_P(KeysAroundPosesOnDisplay, CtrlQActsAfterUtilitiesClosesAndFromTheReviewsToolWindows) {
    ASSERT_TRUE(vornX().waitForWindow(kToolbar, kBound));
    const struct {
        const char* where;
        OSType window;
        const char* menu; // where the operator opens it; null: it shows with the review
        const char* item;
    } rows[] = {
        {"print-toolbar", kToolbar, nullptr, nullptr},
        {"print-queue", fourCC("pque"), "Print", "Print Queue"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.where);
        // Ctrl+Q asked from the review goes to the main window first: a sitting brings it back.
        if (!vornX().isShown(kReview)) {
            vornX().click(kMain, fourCC("stsi"));
            ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
            ASSERT_TRUE(vornX().waitForWindow(kToolbar, kBound));
        }
        if (row.menu) {
            vornX().chooseMenu(row.menu, row.item);
            ASSERT_TRUE(vornX().waitForWindow(row.window, kBound));
        }
        QWidget* window = shownWidget(row.window);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(untilFramed(*window)) << windowManagerState();
        ASSERT_TRUE(realInput::click(*window, QPoint(2, 2)));
        if (row.menu)
            EXPECT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == row.window; }, kBound))
                << "the click did not put the focus in " << row.item;
        expectCtrlQAsksToQuit(shot(std::string("ctrl-q-from-") + row.where));
    }

    toMainWindow();
    QWidget* utilities = shownWidget(kMain, fourCC("util"));
    ASSERT_NE(utilities, nullptr);
    ASSERT_TRUE(realInput::click(*utilities));
    ASSERT_TRUE(vornX().waitForWindow(kUtilitiesWindow, kBound));
    // The operator works in it (a click where it shows nothing to press), then closes it.
    ASSERT_TRUE(untilFramed(*shownWidget(kUtilitiesWindow))) << windowManagerState();
    ASSERT_TRUE(realInput::click(*shownWidget(kUtilitiesWindow), QPoint(2, 2)));
    vornX().closeBox(kUtilitiesWindow);
    ASSERT_TRUE(vornX().runUntil([&] { return !vornX().isShown(kUtilitiesWindow); }, kBound));
    // A window manager hands the keys back when it gets to it, late on a busy display: the
    // operator types once the main window holds them.
    ASSERT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kMain; }, kBound))
        << "the keys are with '" << fourCCToString(vornX().activeWindow()) << "' after Utilities closed";
    expectCtrlQAsksToQuit(shot("ctrl-q-after-utilities"));
}


INSTANTIATE_TEST_SUITE_P(WindowManager, KeysAroundPosesOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace
