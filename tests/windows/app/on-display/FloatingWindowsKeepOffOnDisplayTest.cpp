// The review window's floating windows keep off what the operator works on, as the display shows
// and stacks them: the colour tuning window opens beside the node it tunes, clear of the other
// floating windows; after the junk masks, an order cell's Adjust and the order summary the floating
// windows stack as they stood, those that stood clear where they stood, none newly over the node
// or another one's controls, under a window manager and without one; after a mode change and after
// Reset Floating Windows none covers the new mode's node or picture more than its least size must
// where the display has no room beside it; hidden by Tab while a question and the customer's
// e-mail entry come and go, they come back by the next Tab where they stood, under a window
// manager too, and stacked over the review. At 1366 x 768 the chroma-key page leaves no room beside
// its node for its template list, All Tools and the package buttons off one another: there the
// cases ask only what the display has room for.

#include "StationOnDisplay.h"

#include "windows/app/ChromaKeyPageSession.h"
#include "windows/app/SchoolSittingAsOperator.h"

#include "support/KeptRecord.h"
#include "support/TempDir.h"

#include "platform/framework/FloatWindows.h"
#include "platform/framework/Views.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/CustomerOrderSettings.h"
#include "preferences/general/InputSettings.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/review/PreviewImageView.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/school/PackageButtonsWindow.h"
#include "windows/school/SchoolPhotographyWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace floating_windows_keep_off {

using vorn::test::COperatorSession;
using namespace vorn::test::station;
using namespace vorn::test::chroma_page;
namespace realInput = vorn::test::realInput;

constexpr OSType kTuning = fourCC("cotu");
constexpr OSType kStrip = fourCC("tnwd");
constexpr OSType kAllTools = fourCC("natw");
constexpr OSType kJunkMasks = fourCC("jmsk");

std::string sizeName(QSize display) { return std::to_string(display.width()) + "x" + std::to_string(display.height()); }

std::string describe(const QRect& area) {
    return std::to_string(area.x()) + ", " + std::to_string(area.y()) + " " + std::to_string(area.width()) + " x " +
           std::to_string(area.height());
}

// Opens a posed window by `open` and answers it OK: whether it was posed and is gone again within
// `bound`.
bool answeredOK(COperatorSession& vornX, OSType posed, const std::function<void()>& open, std::chrono::seconds bound) {
    bool asked = false;
    vornX.whenPosed(posed, [&asked, &vornX, posed] {
        asked = true;
        vornX.click(posed, fourCC("ok  "));
    });
    open();
    return vornX.runUntil([&] { return asked && !vornX.isShown(posed); }, bound);
}

QWidget* shownWidget(OSType identifier) {
    TWindow* window = findWindowByIdentifier(identifier);
    QWidget* widget = window ? widgetOf(*window) : nullptr;
    return widget && widget->isVisible() ? widget : nullptr;
}

// What a window covers as the operator sees it: its inside and its title bar.
QRect coverOf(const QWidget& top) {
    return QRect(QPoint(top.geometry().left(), top.frameGeometry().top()), top.geometry().bottomRight());
}

// The shown floating windows the rule places (the strip and the print toolbar are controls).
std::vector<QWidget*> shownFloatingWindows() {
    std::vector<QWidget*> windows;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowType() == Qt::Tool && top != shownWidget(kStrip) &&
            top != shownWidget(kToolbar))
            windows.push_back(top);
    return windows;
}

std::string nameOf(const QWidget& top) { return "'" + top.objectName().toStdString() + "'"; }

// What the operator clicks or reads in a window: its buttons, sliders, popups, fields and lists.
std::vector<QRect> controlsOf(const QWidget& top) {
    std::vector<QRect> controls;
    for (const QWidget* child : top.findChildren<QWidget*>())
        if (child->isVisible() && (qobject_cast<const QAbstractButton*>(child) ||
                                   qobject_cast<const QAbstractSlider*>(child) ||
                                   qobject_cast<const QComboBox*>(child) || qobject_cast<const QLineEdit*>(child) ||
                                   qobject_cast<const QAbstractItemView*>(child)))
            controls.emplace_back(child->mapToGlobal(QPoint(0, 0)), child->size());
    return controls;
}

// What the operator works on in the review window's mode (the cases' modes: the single image and
// the chroma-key page): the page's node, or the picture as its view fits it.
QRect workArea() {
    if (const TDropPreviewImage* node = chromaPageNode())
        return node->AreaOnScreen();
    TPreviewImageWindow* review = findPreviewImageWindow();
    TView* main = review ? review->GetPreviewMainView(review->GetMode()) : nullptr;
    const auto* picture = main ? findSubViewAs<TPreviewImageView>(*main, fourCC("cpic")) : nullptr;
    const QWidget* widget = picture ? widgetOf(*picture) : nullptr;
    if (!widget || !widget->isVisible())
        return QRect();
    const QRect fitted = picture->FittedPictureArea();
    return QRect(widget->mapToGlobal(fitted.topLeft()), fitted.size());
}

// Which shown floating window covers a control of which other one.
std::set<std::string> windowsOverAnothersControls() {
    std::set<std::string> over;
    const std::vector<QWidget*> windows = shownFloatingWindows();
    for (const QWidget* window : windows)
        for (const QWidget* other : windows)
            if (other != window)
                for (const QRect& control : controlsOf(*other))
                    if (coverOf(*window).intersects(control)) {
                        over.insert(nameOf(*window) + " over " + nameOf(*other));
                        break;
                    }
    return over;
}

std::string listed(const std::set<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += "\n  " + item;
    return text;
}

// What is in the set now and was not before.
std::set<std::string> newlyIn(const std::set<std::string>& now, const std::set<std::string>& before) {
    std::set<std::string> newly;
    std::ranges::set_difference(now, before, std::inserter(newly, newly.end()));
    return newly;
}

// The shown floating windows as the display stacks them, front first.
std::vector<OSType> floatingWindowsAsStacked(COperatorSession& vornX) {
    std::vector<OSType> stacked;
    const std::vector<QWidget*> floating = shownFloatingWindows();
    for (const OSType identifier : vornX.stackedWindows())
        if (QWidget* top = shownWidget(identifier); top && std::ranges::find(floating, top) != floating.end())
            stacked.push_back(identifier);
    return stacked;
}

std::string names(const std::vector<OSType>& identifiers) {
    std::string text;
    for (const OSType identifier : identifiers)
        text += " '" + fourCCToString(identifier) + "'";
    return text;
}

// A frame and stacking report of the shown floating windows, for a failure's message.
std::string floatingFrames() {
    std::string text;
    for (const QWidget* window : shownFloatingWindows())
        text += "\n  " + nameOf(*window) + " " + describe(coverOf(*window));
    return text;
}

class FloatingWindowsOnDisplay : public StationOnDisplay, public ::testing::WithParamInterface<QSize> {
protected:
    QSize displaySize() const override { return GetParam(); }

    // Whether the display leaves the page's floating windows room beside the node and one another.
    bool roomForAll() const { return GetParam().width() >= 1920; }

    void shot(const std::string& name) { vorn::test::screenshotOfVirtualDisplay(name + "-" + sizeName(GetParam())); }

    // Fine Tune in the keying window of the page's mode, then a click on the node's picture.
    void expectTuningBesideTheNode(const char* mode, OSType tools, const std::string& shotName) {
        COperatorSession& vornX = StationOnDisplay::vornX();
        TDropPreviewImage& node = greenScreenOnPage(vornX, mode);
        keyTheNode(vornX, node, tools);
        if (HasFatalFailure())
            return;
        vornX.click(tools, fourCC("rad4"));
        vornX.clickAt(kReview, kPageView, onChromaNode(node, QPoint(40, 200)));
        ASSERT_TRUE(vornX.waitForWindow(kTuning)) << "no colour tuning window";
        vornX.settle();
        shot(shotName);
        const auto expectClear = [&](const std::string& when) {
            const QWidget* tuning = shownWidget(kTuning);
            ASSERT_NE(tuning, nullptr);
            const QRect cover = coverOf(*tuning);
            EXPECT_FALSE(cover.intersects(node.AreaOnScreen()))
                << "the tuning window at " << describe(cover) << " covers its node at "
                << describe(node.AreaOnScreen()) << " (" << when << ")";
            // At 1366 x 768 the chroma-key page leaves no place beside its node for the tuning
            // window off the template list and All Tools.
            for (const QWidget* other : roomForAll() ? shownFloatingWindows() : std::vector<QWidget*>{})
                if (other != tuning)
                    EXPECT_FALSE(cover.intersects(coverOf(*other)))
                        << "the tuning window at " << describe(cover) << " covers " << nameOf(*other) << " at "
                        << describe(coverOf(*other)) << " (" << when << ")";
        };
        expectClear("as it opened");
        vornX.chooseMenu("Print", "Reset Floating Windows");
        vornX.settle();
        shot(shotName + "-after-reset");
        expectClear("after Reset Floating Windows");
        vornX.click(kTuning, fourCC("rvrt"));
    }
};

TEST_P(FloatingWindowsOnDisplay, TheColourTuningWindowOpensBesideTheNodeItTunesOnTheNewOneUpPage) {
    expectTuningBesideTheNode("New One-Up", fourCC("ckto"), "on-display-tuning-mode-5");
}

TEST_P(FloatingWindowsOnDisplay, TheColourTuningWindowOpensBesideTheNodeItTunesOnTheChromaKeyPage) {
    expectTuningBesideTheNode("Chroma-Key Page", kAllTools, "on-display-tuning-mode-6");
}

// The floating windows over the node or picture by more than they must: a window whose least size
// fits beside it (left or right, above or below, on the display) covers none of it, one that
// fits nowhere beside it covers no more than it is too wide or too tall for the room.
std::set<std::string> windowsOverTheWork(QSize displaySize) {
    const QRect work = workArea();
    std::set<std::string> over;
    if (work.isEmpty())
        return over;
    const QRect display(QPoint(0, 0), displaySize);
    const int besideWidth = std::max(work.left() - display.left(), display.right() - work.right());
    const int besideHeight = std::max(work.top() - display.top(), display.bottom() - work.bottom());
    for (const QWidget* window : shownFloatingWindows()) {
        const QRect covered = coverOf(*window).intersected(work);
        const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
        if (!covered.isEmpty() && covered.width() > std::max(0, least.width() - besideWidth) &&
            covered.height() > std::max(0, least.height() - besideHeight))
            over.insert(nameOf(*window));
    }
    return over;
}

// Floating windows opened in one mode of the review window, then another mode chosen from the
// toolbar: they are placed again off the new mode's node or picture and, where the display leaves
// room for them all, off one another's controls; Reset Floating Windows leaves them so. Each case
// runs at the sizes that leave room beside the node or picture for the windows it opens.
struct tModeChange {
    const char* name;
    const char* from;
    std::vector<std::pair<const char*, const char*>> opened;
    const char* to;
    QSize display;
    // Whether the display leaves room for them off one another's controls as well.
    bool roomOffOneAnother;
};
const tModeChange kModeChanges[] = {
    {"PackageButtonsFromTheChromaKeyPageToTheSingleImage1366", "Chroma-Key Page", {{"Review", "Package Buttons"}},
     "Single Image", QSize(1366, 768), true},
    {"PackageButtonsFromTheChromaKeyPageToTheSingleImage1920", "Chroma-Key Page", {{"Review", "Package Buttons"}},
     "Single Image", QSize(1920, 1080), true},
    {"PrintQueueAndOrdersFromTheSingleImageToTheChromaKeyPage1920",
     "Single Image",
     {{"Print", "Print Queue"}, {"Review", "Chroma-Key Orders"}},
     "Chroma-Key Page",
     QSize(1920, 1080),
     false},
    {"BothPrintQueuesAndOrdersFromTheSingleImageToTheChromaKeyPage1920",
     "Single Image",
     {{"Print", "Print Queue"}, {"Print", "Session Print Queue"}, {"Review", "Chroma-Key Orders"}},
     "Chroma-Key Page",
     QSize(1920, 1080),
     false},
    {"PackageButtonsAndPrintQueueFromTheDropPageToTheChromaKeyPage1920",
     "Drag & Drop Page",
     {{"Review", "Package Buttons"}, {"Print", "Print Queue"}},
     "Chroma-Key Page",
     QSize(1920, 1080),
     true},
};

class ModeChangesOnDisplay : public StationOnDisplay, public ::testing::WithParamInterface<tModeChange> {
protected:
    QSize displaySize() const override { return GetParam().display; }
};

TEST_P(ModeChangesOnDisplay, TheFloatingWindowsKeepOffTheNewModesWork) {
    COperatorSession& vornX = StationOnDisplay::vornX();
    const tModeChange& change = GetParam();
    const std::string shotName = std::string("on-display-mode-change-") + change.name;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    vornX.feedCaptures();
    vornX.choose(kToolbar, fourCC("mode"), change.from);
    for (const auto& [menu, item] : change.opened)
        vornX.chooseMenu(menu, item);
    vornX.settle();
    vornX.choose(kToolbar, fourCC("mode"), change.to);
    vornX.settle();
    const auto expectClear = [&](const std::string& when) {
        EXPECT_TRUE(windowsOverTheWork(change.display).empty())
            << "over the work at " << describe(workArea()) << " (" << when << "):"
            << listed(windowsOverTheWork(change.display))
            << "\nthe windows:" << floatingFrames();
        if (change.roomOffOneAnother)
            EXPECT_TRUE(windowsOverAnothersControls().empty())
                << "over another window's controls (" << when << "):" << listed(windowsOverAnothersControls());
    };
    vorn::test::screenshotOfVirtualDisplay(shotName);
    expectClear("after the mode change");
    vornX.chooseMenu("Print", "Reset Floating Windows");
    vornX.settle();
    vorn::test::screenshotOfVirtualDisplay(shotName + "-after-reset");
    expectClear("after Reset Floating Windows");
}

INSTANTIATE_TEST_SUITE_P(Cases, ModeChangesOnDisplay, ::testing::ValuesIn(kModeChanges),
                         [](const ::testing::TestParamInfo<tModeChange>& change) { return change.param.name; });

// The shown floating windows by name, each with what it covers.
std::map<std::string, QRect> floatingWindowCovers() {
    std::map<std::string, QRect> covers;
    for (const QWidget* window : shownFloatingWindows())
        covers[nameOf(*window)] = coverOf(*window);
    return covers;
}

// Whether the window stood over the work or another window's controls.
bool stoodOverSomething(const std::string& window, const std::set<std::string>& overTheWork,
                        const std::set<std::string>& overControls) {
    return overTheWork.contains(window) || std::ranges::any_of(overControls, [&](const std::string& over) {
               return over.starts_with(window + " over ");
           });
}

// A point of the area (global) that no shown floating window covers.
std::optional<QPoint> uncoveredPointOf(const QRect& area) {
    for (int y = area.top() + 10; y < area.bottom(); y += 20)
        for (int x = area.left() + 10; x < area.right(); x += 20)
            if (std::ranges::none_of(QApplication::topLevelWidgets(), [&](const QWidget* top) {
                    return top->isVisible() && top->windowType() == Qt::Tool && coverOf(*top).contains(QPoint(x, y));
                }))
                return QPoint(x, y);
    return std::nullopt;
}

constexpr OSType kSlideControls = fourCC("slid");
constexpr OSType kMarkRange = fourCC("mrng");
constexpr OSType kEmailEntry = fourCC("emen");
constexpr OSType kEmailConfirmed = fourCC("emcf");
constexpr OSType kAnotherEmail = fourCC("emmo");
constexpr short kDeleteAllQuestion = 1075;

// What is asked while the floating windows are hidden: a posed window answered OK, or an alert.
enum class tQuestion { markRangeOK, deleteAllCancelled };

// In a single-image mode, with the chroma-key orders and the slide-show controls opened from the
// Review menu, Tab hides the floating windows; a question is answered and the customer enters two
// e-mail addresses with the entry's follow-ups; Tab shows them again.
struct tTabOverQuestions {
    const char* name;
    QSize display;
    const char* mode;
    tQuestion question;
    // The Review menu's items that open the windows, in order.
    std::vector<const char*> opened;
    // Where the slide-show controls were last seen (their remembered place); none: their own.
    std::optional<QPoint> slideControlsAt;
};
const std::vector<const char*> kOrdersThenSlideShow{"Chroma-Key Orders", "Slide Show"};
const tTabOverQuestions kTabOverQuestions[] = {
    {"MarkARange1366", QSize(1366, 768), "Single Image", tQuestion::markRangeOK, kOrdersThenSlideShow, std::nullopt},
    {"MarkARange1920", QSize(1920, 1080), "Single Image", tQuestion::markRangeOK, kOrdersThenSlideShow, std::nullopt},
    {"DeleteAllCancelledWithTheSlideControlsRememberedMidDisplay1366",
     QSize(1366, 768),
     "Single Image",
     tQuestion::deleteAllCancelled,
     {"Slide Show", "Chroma-Key Orders"},
     QPoint(318, 372)},
    {"DeleteAllCancelled1920", QSize(1920, 1080), "Single Image", tQuestion::deleteAllCancelled, kOrdersThenSlideShow,
     std::nullopt},
    {"MarkARangeInOneUpWithTheSlideControlsRememberedMidDisplay1366", QSize(1366, 768), "One-Up",
     tQuestion::markRangeOK, kOrdersThenSlideShow, QPoint(318, 372)},
    {"DeleteAllCancelledInOneUp1920", QSize(1920, 1080), "One-Up", tQuestion::deleteAllCancelled, kOrdersThenSlideShow,
     std::nullopt},
};

class TabOverQuestionsOnDisplay : public StationOnDisplay, public ::testing::WithParamInterface<tTabOverQuestions> {
protected:
    QSize displaySize() const override { return GetParam().display; }

    // Tab typed on the keyboard once a click on the picture, where no other window covers it,
    // gave the review the keys.
    void tabInTheReview() {
        COperatorSession& vornX = StationOnDisplay::vornX();
        QWidget* review = shownWidget(kReview);
        ASSERT_NE(review, nullptr);
        const std::optional<QPoint> open = uncoveredPointOf(workArea());
        ASSERT_TRUE(open) << "every point of the picture is covered:" << floatingFrames();
        ASSERT_TRUE(realInput::click(*review, review->mapFromGlobal(*open)));
        ASSERT_TRUE(vornX.runUntil([&] { return vornX.activeWindow() == kReview; }, kBound))
            << "the keys are with '" << fourCCToString(vornX.activeWindow()) << "'";
        ASSERT_TRUE(realInput::pressKeys("Tab"));
    }

    void ask(tQuestion question) {
        COperatorSession& vornX = StationOnDisplay::vornX();
        if (question == tQuestion::deleteAllCancelled) {
            const size_t asked = vornX.alertsShown().size();
            vornX.answerAlert(kDeleteAllQuestion, "Cancel");
            vornX.chooseMenu("Review", "Delete All and Restart the Sitting");
            ASSERT_TRUE(vornX.runUntil([&] { return vornX.alertsShown().size() > asked; }, kBound));
            return;
        }
        ASSERT_TRUE(answeredOK(vornX, kMarkRange, [&] { vornX.chooseMenu("Review", "Mark a Range"); }, kBound));
    }

    // The customer types an address, takes Change It at its confirmation, sends it again,
    // confirms it, adds a second one and sends both.
    void enterEmailAddresses() {
        COperatorSession& vornX = StationOnDisplay::vornX();
        const auto typeAndSend = [&](const char* address) {
            return [&vornX, address] {
                vornX.click(kEmailEntry, fourCC("emai"));
                vornX.type(address);
                vornX.click(kEmailEntry, fourCC("ok  "));
            };
        };
        const auto press = [&](OSType window, OSType button) {
            return [&vornX, window, button] { vornX.click(window, button); };
        };
        const std::vector<std::pair<OSType, std::function<void()>>> steps{
            {kEmailEntry, typeAndSend("anna@example.org")},
            {kEmailConfirmed, press(kEmailConfirmed, fourCC("canc"))},
            {kEmailEntry, press(kEmailEntry, fourCC("ok  "))},
            {kEmailConfirmed, press(kEmailConfirmed, fourCC("ok  "))},
            {kAnotherEmail, press(kAnotherEmail, fourCC("more"))},
            {kEmailEntry, typeAndSend("bert@example.org")},
            {kEmailConfirmed, press(kEmailConfirmed, fourCC("ok  "))},
            {kAnotherEmail, press(kAnotherEmail, fourCC("ok  "))},
        };
        // Each window's act waits for the step before it to have posed it.
        size_t done = 0;
        std::function<void()> expectStep = [&] {
            if (done == steps.size())
                return;
            vornX.whenPosed(steps[done].first, [&] {
                const std::function<void()>& act = steps[done++].second;
                expectStep();
                act();
            });
        };
        expectStep();
        vornX.chooseMenu("Review", "E-mail Addresses for This Image");
        ASSERT_TRUE(vornX.runUntil([&] { return done == steps.size() && !vornX.isShown(kEmailEntry); }, kBound))
            << done << " of the entry's " << steps.size() << " steps taken";
    }

    // The path: the windows opened, Tab, the question and the e-mail entry, Tab; each window that
    // stood clear stands where it stood.
    void tabOverTheQuestions();
};

// Under a window manager, which frames each window only once it has mapped it and stacks them itself.
class TabOverQuestionsUnderAWindowManagerOnDisplay : public TabOverQuestionsOnDisplay {
protected:
    bool withWindowManager() const override { return true; }
};

// Whether the window manager has framed every shown floating window (a title bar above its inside)
// and shows it: it maps a window some time after the program asked.
bool floatingWindowsFramed() {
    return std::ranges::all_of(shownFloatingWindows(), [](const QWidget* top) {
        return top->frameGeometry().top() < top->geometry().top() && top->windowHandle() &&
               top->windowHandle()->isExposed();
    });
}

// For a failure's message: how each shown floating window stands for the window manager.
std::string framingOfFloatingWindows() {
    std::string text;
    for (const QWidget* top : shownFloatingWindows())
        text += "\n  " + nameOf(*top) + " inside " + describe(top->geometry()) + " frame " +
                describe(top->frameGeometry()) + " platform frame " +
                describe(top->windowHandle() ? top->windowHandle()->frameGeometry() : QRect()) + " window 0x" +
                QString::number(top->winId(), 16).toStdString() +
                (top->windowHandle() && top->windowHandle()->isExposed() ? " exposed" : " not exposed");
    return text;
}

// The shown floating windows over none of the others, with their places. Where the display leaves
// no room beside the picture they stand over it (at 1366 x 768): clear of one another, they stand
// clear all the same.
std::map<std::string, QRect> standingClear() {
    const std::vector<QWidget*> shown = shownFloatingWindows();
    std::map<std::string, QRect> places;
    for (const QWidget* window : shown)
        if (std::ranges::none_of(shown, [window](const QWidget* other) {
                return other != window && coverOf(*other).intersects(coverOf(*window));
            }))
            places[nameOf(*window)] = window->geometry();
    return places;
}

// Those of the windows that stood clear that stand elsewhere now.
std::string movedSince(const std::map<std::string, QRect>& stoodClear) {
    std::string moved;
    const std::vector<QWidget*> shown = shownFloatingWindows();
    for (const auto& [name, place] : stoodClear) {
        const auto found = std::ranges::find(shown, name, [](const QWidget* window) { return nameOf(*window); });
        if (found == shown.end())
            moved += "\n  " + name + " is no longer shown";
        else if ((*found)->geometry() != place)
            moved +=
                "\n  " + name + " stood clear at " + describe(place) + ", now at " + describe((*found)->geometry());
    }
    return moved;
}

// A posed window opened over the review's page and answered, under a window manager (true) or
// without one, at both sizes: every floating window that stood clear stands where it stood.
class PosesOnDisplay : public StationOnDisplay, public ::testing::WithParamInterface<std::tuple<QSize, bool>> {
protected:
    QSize displaySize() const override { return std::get<0>(GetParam()); }
    bool withWindowManager() const override { return std::get<1>(GetParam()); }

    void shot(const std::string& name) {
        vorn::test::screenshotOfVirtualDisplay((withWindowManager() ? "on-display-wm-" : "on-display-") + name + "-" +
                                               sizeName(displaySize()));
    }
    // Once the window manager, if any, has framed and shown each of them and each stands where the
    // program placed it last, as the operator sees them at rest: it frames and moves a window some
    // time after it is asked, and the rule may place it again once framed.
    void settleFramed() {
        COperatorSession& vornX = StationOnDisplay::vornX();
        const auto atRest = [&] {
            vornX.settle();
            return std::ranges::all_of(shownFloatingWindows(), [](const QWidget* top) {
                return vorn::test::standsWherePlaced(*top);
            });
        };
        if (withWindowManager())
            ASSERT_TRUE(vornX.runUntil(floatingWindowsFramed, kBound)) << "not framed:" << floatingFrames();
        ASSERT_TRUE(vornX.runUntil(atRest, kBound)) << "not where placed:" << framingOfFloatingWindows();
        vornX.settle();
    }

    // School photography from the main window, a student's sitting started by a scanned name, the
    // demo's captures taken, the school window shown.
    void startASchoolSitting() {
        COperatorSession& vornX = StationOnDisplay::vornX();
        ASSERT_TRUE(vornX.waitForWindow(kReview));
        vornX.chooseMenu("File", "Return to Main Window");
        ASSERT_TRUE(vornX.waitForWindow(kMain));
        fInput->schoolPhotographyMode = 1;
        fInput->askPackageQuantities = 0;
        fOrders->showImagesWithoutOrders = 1;
        vorn::test::startStudentSitting(vornX, "FIRST", 2);
        if (HasFatalFailure())
            return;
        if (!vornX.isShown(kSchoolPhotographyWindowID))
            vornX.chooseMenu("Review", "School Photography Window");
        ASSERT_TRUE(vornX.waitForWindow(kSchoolPhotographyWindowID));
    }

    // The school sitting started, with Review > Package Buttons open over it.
    void startASchoolSittingWithThePackageButtons() {
        startASchoolSitting();
        if (HasFatalFailure())
            return;
        COperatorSession& vornX = StationOnDisplay::vornX();
        vornX.chooseMenu("Review", "Package Buttons");
        ASSERT_TRUE(vornX.waitForWindow(kPackageButtonsWindowID));
    }

    // The order summary opened from the review and closed.
    void openAndCloseTheOrderSummary() {
        COperatorSession& vornX = StationOnDisplay::vornX();
        ASSERT_TRUE(answeredOK(vornX, fourCC("osum"), [&] { vornX.chooseMenu("Review", "Order Summary"); }, kBound));
        settleFramed();
    }

    // Settings the school sitting changes, put back after the session.
    vorn::test::CKeptRecord<tInputPrefs> fInput{getMyInputPrefs()};
    vorn::test::CKeptRecord<tCustomerOrderPref> fOrders{getMyCustomerOrderPrefs()};
};

// On the chroma-key page with Colour Values, the package buttons, the chroma-key orders and All
// Tools open, the junk masks and then an order cell's Adjust editor answered OK: the floating
// windows come back stacked as they stood, none newly over the node or another one's controls,
// those that stood clear where they stood, the orders at their place and size
// (at neither size does the page leave room for all six off one another).
TEST_P(PosesOnDisplay, AfterTheJunkMasksAndAdjustTheFloatingWindowsStandAndStackAsBefore) {
    COperatorSession& vornX = StationOnDisplay::vornX();
    TDropPreviewImage& node = greenScreenOnPage(vornX, "Chroma-Key Page");
    vornX.chooseMenu("Review", "Colour Values");
    vornX.chooseMenu("Review", "Package Buttons");
    vornX.chooseMenu("Review", "Chroma-Key Orders");
    ASSERT_TRUE(vornX.waitForWindow(kOrderWindow));
    keyTheNode(vornX, node, kAllTools);
    if (HasFatalFailure())
        return;
    settleFramed();
    shot("posed-windows-before");
    struct tPosed {
        const char* name;
        OSType window, opener, control;
    };
    for (const tPosed& posed : {tPosed{"the junk masks", kJunkMasks, kAllTools, fourCC("rdrw")},
                                tPosed{"Adjust", kAdjustEditor, kOrderWindow, fourCC("edit")}}) {
        SCOPED_TRACE(posed.name);
        const std::vector<OSType> stacked = floatingWindowsAsStacked(vornX);
        const std::set<std::string> over = windowsOverAnothersControls(),
                                    overTheNode = windowsOverTheWork(displaySize());
        const std::map<std::string, QRect> stoodClear = standingClear();
        const QRect ordersBefore = shownWidget(kOrderWindow) ? shownWidget(kOrderWindow)->geometry() : QRect();
        ASSERT_TRUE(answeredOK(vornX, posed.window, [&] { vornX.click(posed.opener, posed.control); }, kBound));
        settleFramed();
        shot(std::string("posed-windows-after-") + (posed.window == kJunkMasks ? "junk-masks" : "adjust"));
        EXPECT_EQ(names(floatingWindowsAsStacked(vornX)), names(stacked)) << "the stacking changed";
        const std::set<std::string> newlyOver = newlyIn(windowsOverAnothersControls(), over);
        EXPECT_TRUE(newlyOver.empty()) << "newly over another window's controls:" << listed(newlyOver)
                                       << "\nthe windows:" << floatingFrames();
        const std::set<std::string> newlyOverTheNode = newlyIn(windowsOverTheWork(displaySize()), overTheNode);
        EXPECT_TRUE(newlyOverTheNode.empty())
            << "newly over the node:" << listed(newlyOverTheNode) << "\nthe windows:" << floatingFrames();
        const std::string moved = movedSince(stoodClear);
        EXPECT_TRUE(moved.empty()) << "moved:" << moved;
        // The orders window keeps its size too: each cell shows the packages it showed.
        const QWidget* orders = shownWidget(kOrderWindow);
        ASSERT_NE(orders, nullptr);
        EXPECT_EQ(describe(orders->geometry()), describe(ordersBefore)) << "the chroma-key orders moved";
    }
}

// The buttons of the shown window `holder` that `counts` picks and a floating window other than
// it covers, by window and button.
std::set<std::string> buttonsCovered(const QWidget* holder, bool (*counts)(const QAbstractButton&)) {
    std::set<std::string> covered;
    if (!holder)
        return covered;
    for (const QWidget* window : shownFloatingWindows())
        if (window != holder)
            for (const QAbstractButton* button : holder->findChildren<QAbstractButton*>())
                if (button->isVisible() && counts(*button) &&
                    coverOf(*window).intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                    covered.insert(nameOf(*window) + " over \"" + button->text().toStdString() + "\"");
    return covered;
}

std::set<std::string> packageButtonsCovered() {
    return buttonsCovered(shownWidget(kPackageButtonsWindowID), [](const QAbstractButton&) { return true; });
}

// The review's own working buttons (its bar: Fine Adjustment…, Main Window) a floating window covers.
std::set<std::string> reviewButtonsCovered() {
    return buttonsCovered(shownWidget(kReview),
                          [](const QAbstractButton& button) { return button.property("keepClear").toBool(); });
}

// At each sale the photographer opens the order summary over the school sitting's review and
// closes it: the school window, the package buttons and the capture status, each that stood clear
// of the others, stand where they stood; the second sale as the first. The package buttons, once
// framed, stand clear of the review's own buttons.
TEST_P(PosesOnDisplay, TheOrderSummaryOpenedAndClosedMovesNoFloatingWindowThatStoodClear) {
    startASchoolSittingWithThePackageButtons();
    if (HasFatalFailure())
        return;
    settleFramed();
    shot("before-the-order-summary");
    EXPECT_TRUE(reviewButtonsCovered().empty())
        << "the review's buttons covered:" << listed(reviewButtonsCovered()) << "\nthe windows:" << floatingFrames();
    const std::map<std::string, QRect> stoodClear = standingClear();
    ASSERT_TRUE(stoodClear.contains("'spho'")) << "the school window stands over another:" << floatingFrames();
    for (const char* sale : {"first", "second"}) {
        SCOPED_TRACE(std::string("the ") + sale + " sale");
        openAndCloseTheOrderSummary();
        if (HasFatalFailure())
            return;
        shot(std::string("after-the-order-summary-") + sale);
        const std::string moved = movedSince(stoodClear);
        EXPECT_TRUE(moved.empty()) << "moved:" << moved;
    }
}

// Selling with session printing: the school window, the package buttons and the Session Print
// Queue open over the school sitting's review, then the order summary opened and closed, then
// Reset Floating Windows and the summary again. The queue opens clear of the package buttons; no
// summary leaves a package button under another window, nor moves a window that stood clear.
TEST_P(PosesOnDisplay, SellingWithTheSessionQueueLeavesEveryPackageButtonUncovered) {
    COperatorSession& vornX = StationOnDisplay::vornX();
    startASchoolSittingWithThePackageButtons();
    if (HasFatalFailure())
        return;
    vornX.chooseMenu("Print", "Session Print Queue");
    ASSERT_TRUE(vornX.waitForWindow(fourCC("sssn")));
    settleFramed();
    shot("selling-queue-opened");
    const auto expectUncovered = [&](const std::string& when) {
        EXPECT_TRUE(packageButtonsCovered().empty())
            << "package buttons covered " << when << ":" << listed(packageButtonsCovered())
            << "\nthe windows:" << floatingFrames();
    };
    expectUncovered("as the queue opened");
    // The order summary opened and closed: no package button covered, no window that stood clear moved.
    const auto sellWithTheSummary = [&](const std::string& after, const std::string& when) {
        const std::map<std::string, QRect> stoodClear = standingClear();
        openAndCloseTheOrderSummary();
        if (HasFatalFailure())
            return;
        shot("selling-after-" + after);
        expectUncovered("after " + when);
        EXPECT_TRUE(movedSince(stoodClear).empty()) << "moved by " << when << ":" << movedSince(stoodClear);
    };
    sellWithTheSummary("the-order-summary", "the order summary");
    if (HasFatalFailure())
        return;
    vornX.chooseMenu("Print", "Reset Floating Windows");
    settleFramed();
    shot("selling-after-reset");
    expectUncovered("after Reset Floating Windows");
    sellWithTheSummary("reset-and-the-order-summary", "Reset Floating Windows and the order summary");
}

INSTANTIATE_TEST_SUITE_P(BothSizes, PosesOnDisplay,
                         ::testing::Combine(::testing::Values(QSize(1366, 768), QSize(1920, 1080)), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<QSize, bool>>& with) {
                             return sizeName(std::get<0>(with.param)) +
                                    (std::get<1>(with.param) ? "WithAWindowManager" : "WithoutOne");
                         });

void TabOverQuestionsOnDisplay::tabOverTheQuestions() {
    COperatorSession& vornX = StationOnDisplay::vornX();
    const tTabOverQuestions& path = GetParam();
    const std::string shotName =
        std::string(withWindowManager() ? "on-display-wm-tab-over-questions-" : "on-display-tab-over-questions-") +
        path.name;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    ASSERT_GE(vornX.feedCaptures(), 1);
    vornX.choose(kToolbar, fourCC("mode"), path.mode);
    // Only the remembered place comes back; the size stays the window's own.
    if (path.slideControlsAt)
        getFloatWindowHandler()->SetFrame4Window(kSlideControls,
                                                 {path.slideControlsAt->y(), path.slideControlsAt->x(),
                                                  path.slideControlsAt->y() + 100, path.slideControlsAt->x() + 400});
    for (const char* item : path.opened)
        vornX.chooseMenu("Review", item);
    ASSERT_TRUE(vornX.waitForWindow(kOrderWindow));
    ASSERT_TRUE(vornX.waitForWindow(kSlideControls));
    if (withWindowManager())
        ASSERT_TRUE(vornX.runUntil(floatingWindowsFramed, kBound))
            << "not framed:" << framingOfFloatingWindows() << "\n" << windowManagerState();
    vornX.settle();
    vorn::test::screenshotOfVirtualDisplay(shotName + "-before");
    const std::map<std::string, QRect> before = floatingWindowCovers();
    const std::set<std::string> overTheWork = windowsOverTheWork(path.display),
                                overControls = windowsOverAnothersControls();

    tabInTheReview();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(vornX.runUntil([] { return shownFloatingWindows().empty(); }, kBound))
        << "Tab left shown:" << floatingFrames();
    ask(path.question);
    if (HasFatalFailure())
        return;
    enterEmailAddresses();
    if (HasFatalFailure())
        return;
    vornX.settle();
    tabInTheReview();
    if (HasFatalFailure())
        return;
    const bool back = vornX.runUntil(
        [&] {
            return floatingWindowCovers().size() >= before.size() && (!withWindowManager() || floatingWindowsFramed());
        },
        kBound);
    vornX.settle();
    vorn::test::screenshotOfVirtualDisplay(shotName + "-after");
    ASSERT_TRUE(back) << "not all came back:" << floatingFrames();
    EXPECT_TRUE(vornX.isShown(kToolbar)) << "the print toolbar did not come back";

    const std::map<std::string, QRect> after = floatingWindowCovers();
    for (const auto& [window, stood] : before) {
        const auto found = after.find(window);
        ASSERT_NE(found, after.end()) << window << " did not come back:" << floatingFrames();
        if (!stoodOverSomething(window, overTheWork, overControls))
            EXPECT_EQ(describe(found->second), describe(stood)) << window << " stood clear and moved";
    }
    const std::set<std::string> newlyOver = newlyIn(windowsOverAnothersControls(), overControls);
    EXPECT_TRUE(newlyOver.empty()) << "newly over another window's controls:" << listed(newlyOver)
                                   << "\nthe windows:" << floatingFrames();
    const std::set<std::string> newlyOverTheWork = newlyIn(windowsOverTheWork(path.display), overTheWork);
    EXPECT_TRUE(newlyOverTheWork.empty()) << "newly over the picture at " << describe(workArea()) << ":"
                                          << listed(newlyOverTheWork) << "\nthe windows:" << floatingFrames();
    if (withWindowManager()) {
        // The window manager shows them over the review, whose picture the click gave the keys.
        const std::vector<unsigned long> stacking = vorn::test::CWindowManagerOnDisplay::stacking();
        const auto levelOf = [&](const QWidget& top) {
            return std::ranges::find(stacking, top.winId()) - stacking.begin();
        };
        for (const QWidget* floating : shownFloatingWindows())
            EXPECT_GT(levelOf(*floating), levelOf(*shownWidget(kReview)))
                << nameOf(*floating) << " is stacked under the review";
    }
}

TEST_P(TabOverQuestionsOnDisplay, TheFloatingWindowsComeBackWhereTheyStood) { tabOverTheQuestions(); }
TEST_P(TabOverQuestionsUnderAWindowManagerOnDisplay, TheFloatingWindowsComeBackWhereTheyStood) {
    tabOverTheQuestions();
}

INSTANTIATE_TEST_SUITE_P(Paths, TabOverQuestionsOnDisplay, ::testing::ValuesIn(kTabOverQuestions),
                         [](const ::testing::TestParamInfo<tTabOverQuestions>& path) { return path.param.name; });
// Where the frame the window manager adds after the first placement matters: at 1366 the slide-show
// controls, remembered mid-display, go right under the strip, which their title bar would cover; at
// 1920 the orders go to the display's left edge, past which their left edge would stand.
const tTabOverQuestions kTabOverQuestionsUnderAWindowManager[] = {kTabOverQuestions[2], kTabOverQuestions[3]};
INSTANTIATE_TEST_SUITE_P(Paths, TabOverQuestionsUnderAWindowManagerOnDisplay,
                         ::testing::ValuesIn(kTabOverQuestionsUnderAWindowManager),
                         [](const ::testing::TestParamInfo<tTabOverQuestions>& path) { return path.param.name; });

constexpr OSType kPrintQueue = fourCC("pque");

// The operator drags the Print Queue's title bar at 1920 x 1080 under a window manager until the
// queue stands over the middle of the picture, where the rule would never put it. Closed by its
// close box and opened again, it opens there; so after the station quits and starts again, under
// the window manager or without one (a kiosk's).
class OperatorsPlaceOnDisplay : public StationOnDisplay, public ::testing::WithParamInterface<bool> {
protected:
    QSize displaySize() const override { return QSize(1920, 1080); }
    bool withWindowManager() const override { return true; }
    std::filesystem::path settingsFolder() const override { return fSettings.path(); }

    // Print > Print Queue in the single image, shown (and framed, under a window manager).
    QWidget* openTheQueue(bool framed) {
        COperatorSession& vornX = StationOnDisplay::vornX();
        vornX.choose(kToolbar, fourCC("mode"), "Single Image");
        vornX.chooseMenu("Print", "Print Queue");
        if (!vornX.waitForWindow(kPrintQueue) || (framed && !vornX.runUntil(floatingWindowsFramed, kBound)))
            return nullptr;
        vornX.settle();
        return shownWidget(kPrintQueue);
    }

private:
    TempDir fSettings;
};

TEST_P(OperatorsPlaceOnDisplay, AFloatingWindowDraggedOverThePictureOpensThereAgain) {
    COperatorSession& vornX = StationOnDisplay::vornX();
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    ASSERT_GE(vornX.feedCaptures(), 1);
    QWidget* queue = openTheQueue(true);
    QWidget* review = shownWidget(kReview);
    ASSERT_TRUE(queue && review) << "no print queue or review";
    const QRect picture = workArea();
    ASSERT_FALSE(picture.isEmpty());
    // Held by the middle of its title bar and let go when its middle is over the picture's. The
    // hand finds the title bar where the window stands once Qt has heard so (the window manager
    // moves it late, placed again for its frame): Qt's place of it may lag meanwhile.
    const QPoint grip(queue->width() / 2, (queue->frameGeometry().top() - queue->geometry().top()) / 2);
    ASSERT_TRUE(realInput::restPointer(*queue, grip));
    const QPoint from = queue->mapToGlobal(grip), to = from + picture.center() - queue->geometry().center();
    const QPoint target = queue->geometry().topLeft() + to - from;
    ASSERT_TRUE(realInput::pressAndHold(*queue, grip));
    // A first short move starts the window manager's drag, as a hand's does.
    ASSERT_TRUE(realInput::moveHeldTo(*review, review->mapFromGlobal(from + QPoint(12, 12))));
    ASSERT_TRUE(realInput::moveHeldTo(*review, review->mapFromGlobal(to)));
    ASSERT_TRUE(realInput::letGo());
    const bool moved = vornX.runUntil(
        [&] {
            return (queue->geometry().topLeft() - target).manhattanLength() < 40 && coverOf(*queue).intersects(picture);
        },
        kBound);
    vornX.settle();
    vorn::test::screenshotOfVirtualDisplay("on-display-wm-print-queue-dragged-over-the-picture");
    ASSERT_TRUE(moved) << "the drag left the queue at " << describe(coverOf(*queue)) << ", off the picture at "
                       << describe(picture);
    const QRect given = queue->geometry();

    vornX.closeBox(kPrintQueue);
    ASSERT_TRUE(vornX.runUntil([&] { return !vornX.isShown(kPrintQueue); }, kBound));
    queue = openTheQueue(true);
    ASSERT_NE(queue, nullptr);
    vorn::test::screenshotOfVirtualDisplay("on-display-wm-print-queue-opened-again");
    EXPECT_EQ(describe(queue->geometry()), describe(given)) << "opened again in this run";

    const bool underAWindowManager = GetParam();
    restartStation(underAWindowManager);
    ASSERT_TRUE(StationOnDisplay::vornX().waitForWindow(kReview));
    ASSERT_GE(StationOnDisplay::vornX().feedCaptures(), 1);
    queue = openTheQueue(underAWindowManager);
    ASSERT_FALSE(workArea().isEmpty()) << "no picture after the restart";
    ASSERT_NE(queue, nullptr);
    vorn::test::screenshotOfVirtualDisplay(std::string("on-display-print-queue-after-a-restart-") +
                                           (underAWindowManager ? "under-a-window-manager" : "without-one"));
    EXPECT_EQ(describe(queue->geometry()), describe(given)) << "opened after a restart";
}

INSTANTIATE_TEST_SUITE_P(AfterARestart, OperatorsPlaceOnDisplay, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& wm) {
                             return wm.param ? "UnderAWindowManager" : "WithoutOne";
                         });

INSTANTIATE_TEST_SUITE_P(BothSizes, FloatingWindowsOnDisplay, ::testing::Values(QSize(1366, 768), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& size) { return sizeName(size.param); });

} // namespace floating_windows_keep_off
