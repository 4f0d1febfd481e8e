// The review window's floating windows keep off what the operator works on, as the display shows
// and stacks them, at both screen sizes: the colour tuning window opens beside the node it tunes,
// clear of the other floating windows; after a posed window none covers the node or another
// floating window's controls, and the posed window changes no window's place in the stack. At
// 1366 x 768 the chroma-key page leaves no room beside its node for its template list, All Tools
// and the package buttons off one another: there the cases ask only what the display has room
// for.

#include "StationOnDisplay.h"

#include "windows/app/ChromaKeyPageSession.h"

#include "platform/framework/Views.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/framework/Widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace floating_windows_keep_off {

using vorn::test::COperatorSession;
using namespace vorn::test::station;
using namespace vorn::test::chroma_page;

constexpr OSType kTuning = fourCC("cotu");
constexpr OSType kStrip = fourCC("tnwd");
constexpr OSType kAllTools = fourCC("natw");
constexpr OSType kJunkMasks = fourCC("jmsk");

std::string sizeName(QSize display) { return std::to_string(display.width()) + "x" + std::to_string(display.height()); }

std::string describe(const QRect& area) {
    return std::to_string(area.x()) + ", " + std::to_string(area.y()) + " " + std::to_string(area.width()) + " x " +
           std::to_string(area.height());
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

// No shown floating window covers the node (when there is one) or another one's controls.
void expectNoneOverTheNodeOrAnothersControls(const std::string& when) {
    const TDropPreviewImage* node = chromaPageNode();
    const QRect nodeArea = node ? node->AreaOnScreen() : QRect();
    const std::vector<QWidget*> windows = shownFloatingWindows();
    for (const QWidget* window : windows) {
        const QRect cover = coverOf(*window);
        EXPECT_FALSE(cover.intersects(nodeArea))
            << nameOf(*window) << " at " << describe(cover) << " covers the node at " << describe(nodeArea) << " ("
            << when << ")";
        for (const QWidget* other : windows)
            if (other != window)
                for (const QRect& control : controlsOf(*other))
                    if (cover.intersects(control)) {
                        ADD_FAILURE() << nameOf(*window) << " at " << describe(cover) << " covers a control of "
                                      << nameOf(*other) << " at " << describe(control) << " (" << when << ")";
                        break;
                    }
    }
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

// On the chroma-key page with the package buttons and All Tools open, the junk masks asked for and
// answered OK: the floating windows come back stacked as they stood and, where the display leaves
// room, none over the node or another one's controls.
TEST_P(FloatingWindowsOnDisplay, AfterTheJunkMasksTheFloatingWindowsStandAndStackAsBefore) {
    COperatorSession& vornX = StationOnDisplay::vornX();
    TDropPreviewImage& node = greenScreenOnPage(vornX, "Chroma-Key Page");
    vornX.chooseMenu("Review", "Package Buttons");
    keyTheNode(vornX, node, kAllTools);
    if (HasFatalFailure())
        return;
    vornX.settle();
    if (roomForAll())
        expectNoneOverTheNodeOrAnothersControls("before the junk masks");
    const std::vector<OSType> before = floatingWindowsAsStacked(vornX);
    shot("on-display-junk-masks-before");
    bool asked = false;
    vornX.whenPosed(kJunkMasks, [&] {
        asked = true;
        vornX.click(kJunkMasks, fourCC("ok  "));
    });
    vornX.click(kAllTools, fourCC("rdrw"));
    ASSERT_TRUE(vornX.runUntil([&] { return asked && !vornX.isShown(kJunkMasks); }, kBound));
    vornX.settle();
    shot("on-display-junk-masks-after");
    EXPECT_EQ(names(floatingWindowsAsStacked(vornX)), names(before)) << "the junk masks changed the stacking";
    if (roomForAll())
        expectNoneOverTheNodeOrAnothersControls("after the junk masks");
}

INSTANTIATE_TEST_SUITE_P(BothSizes, FloatingWindowsOnDisplay, ::testing::Values(QSize(1366, 768), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& size) { return sizeName(size.param); });

} // namespace floating_windows_keep_off
