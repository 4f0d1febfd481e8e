// The station's windows after the designer and after another program, on a real display, with a
// window manager (openbox) and without one (a kiosk's): the review's backdrop comes back behind the
// station's windows when the designer opened from the print toolbar closes, over another program
// behind it; and the keys come back to the review when another program's window that held them
// ends; and after a choice from the designer's menu, a click into its settings window gives that
// window the keys. Real clicks and keys through the virtual display.

#include "StationOnDisplay.h"
#include "support/OneSlotNode.h"

#include "app/CurrentInputHandler.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/TextObjects.h"
#include "platform/toolbox/FourCharCode.h"
#include "sittings/MainImagesFolder.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FolderGlobals.h"
#include "windows/framework/Controls.h"
#include "windows/framework/Widgets.h"
#include "windows/layout/DesignWindow.h"
#include "windows/review/PreviewImageWindow.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace windows_after_the_designer {

namespace realInput = vorn::test::realInput;
using vorn::test::CAnotherProgramsWindow;
using namespace vorn::test::station;

constexpr OSType kDesigner = kTemplateDesignerWindowID;
constexpr OSType kBackdrop = fourCC("noto");
constexpr OSType kEditPopup = fourCC("pop6");
constexpr OSType kTextSettings = fourCC("text");
constexpr OSType kTextField = fourCC("txtf");

class WindowsAfterTheDesignerOnDisplay : public StationWithOrWithoutAWindowManager {
protected:
    // The review with the demo's captures and its print toolbar.
    void toTheReview() {
        ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
        ASSERT_GE(vornX().feedCaptures(), 2);
        ASSERT_TRUE(vornX().waitForWindow(kToolbar, kBound));
        ASSERT_TRUE(vornX().waitForWindow(kBackdrop, kBound));
    }

    // The canvas's template opened in the designer by the print toolbar's Edit > Edit Template….
    TLayoutView* designerFromTheToolbar() {
        vornX().choose(kToolbar, kEditPopup, "Edit Template");
        if (!vornX().waitForWindow(kDesigner, kBound))
            return nullptr;
        auto* designer = dynamic_cast<TDesignWindow*>(findWindowByIdentifier(kDesigner));
        return designer ? designer->GetLayoutView() : nullptr;
    }

    // The window's menu item chosen by real clicks: its title on the menu bar, then the item.
    bool chooseByClicks(OSType window, const QString& menu, const QString& item) {
        QWidget* top = shownWidget(window);
        auto* bar = top ? top->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        if (!bar)
            return false;
        QAction* title = nullptr;
        for (QAction* action : bar->actions())
            if (action->text().remove('&') == menu)
                title = action;
        if (!title || !realInput::click(*bar, bar->actionGeometry(title).center()))
            return false;
        QMenu* opened = nullptr;
        if (!vornX().runUntil(
                [&] {
                    opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    return opened && opened->isVisible();
                },
                kBound))
            return false;
        for (QAction* action : opened->actions())
            if (action->text().remove('&').startsWith(item))
                return realInput::click(*opened, opened->actionGeometry(action).center()) &&
                       vornX().runUntil([] { return !QApplication::activePopupWidget(); }, kBound);
        return false;
    }

    void expectTheTextWindowTakesTheKeysAfterSaveLayout(TLayoutView* view, const std::string& name);
};

// Where each window stands on the display, back first, named for a failure.
std::string describeStacking(const std::vector<unsigned long>& stacking,
                             const std::vector<std::pair<std::string, unsigned long>>& named) {
    std::ostringstream text;
    for (unsigned long window : stacking) {
        const auto found =
            std::find_if(named.begin(), named.end(), [&](const auto& entry) { return entry.second == window; });
        text << " " << (found != named.end() ? found->first : std::to_string(window));
    }
    return text.str();
}

// Whether, as the display stacks them, the backdrop stands over the other program's window and
// behind every other shown window of the station; why not in `why`.
bool backdropBetween(const CAnotherProgramsWindow& other, std::string* why) {
    const std::vector<unsigned long> stacking = vorn::test::stackingOnTheDisplay();
    const auto levelOf = [&](unsigned long window) {
        return std::find(stacking.begin(), stacking.end(), window) - stacking.begin();
    };
    const QWidget* backdrop = nullptr;
    std::vector<std::pair<std::string, unsigned long>> named{{"[other program]", other.id()}};
    for (TWindow* window : windowsFrontToBack())
        if (const QWidget* top = widgetOf(*window); top && top->isVisible()) {
            named.emplace_back(fourCCToString(window->GetIdentifier()), top->winId());
            if (window->GetIdentifier() == kBackdrop)
                backdrop = top;
        }
    *why = "stacked, back first:" + describeStacking(stacking, named);
    const auto backdropLevel = backdrop ? levelOf(backdrop->winId()) : std::ptrdiff_t(stacking.size());
    if (backdropLevel >= std::ptrdiff_t(stacking.size())) {
        *why = "the backdrop is not shown; " + *why;
        return false;
    }
    if (levelOf(other.id()) >= backdropLevel)
        return false;
    return std::all_of(named.begin() + 1, named.end(), [&](const auto& entry) {
        return entry.second == backdrop->winId() || levelOf(entry.second) > backdropLevel;
    });
}

// Another program (the spooler started behind for an earlier print) stands behind the review; the
// print toolbar's Edit > Edit Template… hides the review for the designer, and the designer's File
// > Close Window brings it back: the backdrop with it, behind the station's windows and over the
// other program's, which shows nowhere between them.
TEST_P(WindowsAfterTheDesignerOnDisplay, TheBackdropComesBackBetweenTheStationAndAProgramBehindIt) {
    toTheReview();
    if (HasFatalFailure())
        return;
    CAnotherProgramsWindow spooler(QRect(200, 150, 700, 450), "Vorn-Processor");
    ASSERT_TRUE(vornX().runUntil([&] { return spooler.shown(); }, kBound)) << "the other program's window never showed";
    spooler.sendToBack();
    // The operator works in the review, as a spooler started behind leaves it.
    vornX().activate(kReview);
    ASSERT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kReview; }, kBound));
    std::string why;
    ASSERT_TRUE(vornX().runUntil([&] { return backdropBetween(spooler, &why); }, kBound)) << "before: " << why;

    ASSERT_NE(designerFromTheToolbar(), nullptr) << "the designer did not open";
    EXPECT_FALSE(vornX().isShown(kReview)) << "the designer opens in the review's place";
    vornX().chooseMenu("File", "Close Window");
    ASSERT_TRUE(vornX().runUntil([] { return findWindowByIdentifier(kDesigner) == nullptr; }, kBound));
    ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
    const bool between = vornX().runUntil([&] { return backdropBetween(spooler, &why); }, kBound);
    vornX().settle();
    vorn::test::screenshotOfVirtualDisplay(shot("backdrop-after-the-designer"));
    EXPECT_TRUE(between) << why;
}

// Another program's window in front of the review takes the keys (the spooler brought forward, a
// second copy's alert) and ends: the review takes Right at once, with no click.
TEST_P(WindowsAfterTheDesignerOnDisplay, TheReviewTakesRightAtOnceAfterAnotherProgramsWindowWithTheKeysEnds) {
    toTheReview();
    if (HasFatalFailure())
        return;
    TPreviewImageWindow* review = findPreviewImageWindow();
    ASSERT_NE(review, nullptr);
    vornX().activate(kReview);
    {
        CAnotherProgramsWindow spooler(QRect(300, 200, 600, 400), "Vorn-Processor");
        ASSERT_TRUE(vornX().runUntil([&] { return spooler.shown(); }, kBound))
            << "the other program's window never showed";
        spooler.takeTheKeys();
        ASSERT_TRUE(vornX().runUntil([] { return QApplication::activeWindow() == nullptr; }, kBound))
            << "the other program did not take the keys";
    }
    EXPECT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kReview; }, kBound))
        << "the keys did not come back to the review";
    // Right at the sitting's last picture has nowhere to go: Left there.
    const long shown = review->GetShownPosition();
    const TVORNFileHandler* sitting = getCurrentInputHandler();
    const bool last = sitting && shown == sitting->GetNumberOfFiles();
    ASSERT_TRUE(realInput::pressKeys(last ? "Left" : "Right"));
    const bool next = vornX().runUntil([&] { return review->GetShownPosition() != shown; }, kBound);
    vorn::test::screenshotOfVirtualDisplay(shot("review-after-another-program-ended"));
    EXPECT_TRUE(next) << "Right went nowhere; the review shows " << review->GetShownPosition();
}

// The Text window of a text on the page clicked into, then Layout > Save Layout chosen from the
// designer's menu bar: a click into the Text window's field takes the letters typed next, and
// Ctrl+W closes the Text window only. A node's Text window stays open as it is saved (a template's
// closes as its thumbnail is drawn); a new one is saved through the Save dialog, answered by keys.
void WindowsAfterTheDesignerOnDisplay::expectTheTextWindowTakesTheKeysAfterSaveLayout(TLayoutView* view,
                                                                                      const std::string& name) {
    ASSERT_NE(view, nullptr) << "the designer did not open the node";
    // A text added, left unsaved, so that Save Layout is enabled.
    TLayoutObject* text =
        view->AddObject(TTextObject::New({IntToFixed(12), IntToFixed(12), IntToFixed(60), IntToFixed(160)}));
    QWidget* page = widgetOf(*view);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(realInput::click(*page, view->ViewRect(text->Bounds()).center()));
    ASSERT_TRUE(vornX().waitForWindow(kTextSettings, kBound));
    QWidget* field = shownWidget(kTextSettings, kTextField);
    auto* words = dynamic_cast<TEditText*>(findWindowByIdentifier(kTextSettings)->FindSubView(kTextField));
    ASSERT_TRUE(field && words) << "the Text window has no text field";
    ASSERT_TRUE(realInput::click(*field));
    ASSERT_TRUE(vornX().runUntil([&] { return field->hasFocus(); }, kBound));

    const OSType designer = view->GetWindow()->GetIdentifier();
    ASSERT_TRUE(chooseByClicks(designer, "Layout", "Save Layout")) << "Layout > Save Layout could not be chosen";
    ASSERT_TRUE(vornX().runUntil([&] { return !view->IsChanged(); }, kBound)) << "the layout was not saved";
    // A template's closes as its thumbnail is drawn: a click on the text opens it again.
    if (!vornX().isShown(kTextSettings)) {
        ASSERT_TRUE(realInput::click(*page, view->ViewRect(text->Bounds()).center()));
        ASSERT_TRUE(vornX().waitForWindow(kTextSettings, kBound));
        field = shownWidget(kTextSettings, kTextField);
        words = dynamic_cast<TEditText*>(findWindowByIdentifier(kTextSettings)->FindSubView(kTextField));
        ASSERT_TRUE(field && words) << "the Text window has no text field";
    }

    const std::string before = words->GetText();
    ASSERT_TRUE(realInput::click(*field));
    // The window manager gives the keys as it handles the click, late on a loaded machine: a key
    // sent before goes to the window that had them, as the operator's would. The fault left them
    // there for good.
    EXPECT_TRUE(vornX().runUntil(
        [&] { return vornX().activeWindow() == kTextSettings && field->hasFocus(); }, kBound))
        << "the click gave the keys to '" << fourCCToString(vornX().activeWindow()) << "'";
    ASSERT_TRUE(realInput::type("xyz"));
    const bool typed = vornX().runUntil([&] { return words->GetText().ends_with("xyz"); }, kBound);
    vorn::test::screenshotOfVirtualDisplay(shot("text-window-after-saving-" + name));
    EXPECT_TRUE(typed) << "the letters went to '" << fourCCToString(vornX().activeWindow()) << "'; the field shows '"
                       << words->GetText() << "', was '" << before << "'";
    ASSERT_TRUE(realInput::pressKeys("ctrl+w"));
    EXPECT_TRUE(vornX().runUntil([&] { return !vornX().isShown(kTextSettings); }, kBound))
        << "Ctrl+W left the Text window open";
    vornX().settle();
    EXPECT_TRUE(vornX().isShown(designer)) << "Ctrl+W closed the designer";
}

TEST_P(WindowsAfterTheDesignerOnDisplay, AfterSaveLayoutFromTheMenuAClickIntoTheTextWindowTakesTheKeys) {
    // A node of one slot, in the nodes folder.
    const std::filesystem::path node = folderFormPath(gNodeFSSpec) / "Inch Node";
    ASSERT_TRUE(vorn::test::saveOneSlotNode(node, 216));
    expectTheTextWindowTakesTheKeysAfterSaveLayout(openInTheDesigner(fourCC("pop7"), "Open Node", node), "a-node");
}

TEST_P(WindowsAfterTheDesignerOnDisplay, AfterSaveLayoutOfATemplateAClickIntoTheTextWindowTakesTheKeys) {
    expectTheTextWindowTakesTheKeysAfterSaveLayout(openTheTwoUpInTheDesigner(), "a-template");
}

TEST_P(WindowsAfterTheDesignerOnDisplay, AfterSaveLayoutThroughTheSaveDialogAClickIntoTheTextWindowTakesTheKeys) {
    vornX().answerFileDialogBy([&] {
        QPointer<QWidget> box = QApplication::activeModalWidget();
        if (!vornX().runUntil([&] { return box && QApplication::activeWindow() == box; }, kBound))
            return;
        if (realInput::type("Typed Node") && realInput::pressKeys("Return"))
            vornX().runUntil([&] { return !box || !box->isVisible(); }, kBound);
    });
    // A new node asks its size first: as offered.
    constexpr OSType size = fourCC("lsiz");
    vornX().whenPosed(size, [&] { vornX().click(size, fourCC("ok  ")); });
    TLayoutView* view = openInTheDesigner(fourCC("pop7"), "New Node", {});
    // A slot, so that saving warns of none.
    if (view)
        view->AddObject(TImageObject::New({0, 0, IntToFixed(72), IntToFixed(72)}));
    expectTheTextWindowTakesTheKeysAfterSaveLayout(view, "a-new-node");
}

INSTANTIATE_TEST_SUITE_P(WindowManager, WindowsAfterTheDesignerOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace windows_after_the_designer
