// The station's own questions, posed as the operator meets them, open as alerts do: over the window
// they belong to, within its frame, and over none of the controls in use (the strip, the toolbar,
// the menu bar, a window's bar of buttons), at both screen sizes the station runs on.

#include "platform/framework/Views.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/framework/ClearPlacement.h"
#include "windows/framework/Widgets.h"
#include "support/OperatorSession.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

using vorn::test::COperatorSession;
using vorn::test::tSessionStart;
namespace station = vorn::test::station;

namespace posed_placement {

QWidget* shownWidget(OSType identifier) {
    TWindow* window = findWindowByIdentifier(identifier);
    QWidget* widget = window ? widgetOf(*window) : nullptr;
    return widget && widget->isVisible() ? widget : nullptr;
}

QRect areaOnScreen(const QWidget& widget) {
    return widget.isWindow() ? widget.geometry() : QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// Its inside and its title bar.
QRect coverOf(const QWidget& top) {
    return QRect(QPoint(top.geometry().left(), top.frameGeometry().top()), top.geometry().bottomRight());
}

struct tControlArea {
    std::string name;
    QRect area;
};

// The controls in use outside the posed window: windows and controls marked to be kept clear
// (the strip, the toolbar, bars of buttons) and every shown menu bar.
std::vector<tControlArea> controlsInUse(const QWidget& posed) {
    std::vector<tControlArea> controls;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == &posed || !top->isVisible())
            continue;
        if (top->property(kKeepClearProperty).toBool()) {
            controls.push_back({"window '" + top->objectName().toStdString() + "'", top->geometry()});
            continue;
        }
        for (QWidget* widget : top->findChildren<QWidget*>())
            if (widget->isVisible() && (widget->property(kKeepClearProperty).toBool() || qobject_cast<QMenuBar*>(widget)))
                controls.push_back({"'" + widget->objectName().toStdString() + "' of '" + top->objectName().toStdString() + "'",
                                    areaOnScreen(*widget)});
    }
    return controls;
}

void expectOverItsWindow(OSType posed, OSType over, QSize display, const std::string& name) {
    const QWidget* window = shownWidget(posed);
    const QWidget* parent = shownWidget(over);
    ASSERT_TRUE(window && parent) << name << ": the window or the one it belongs to is not shown";
    const QRect cover = coverOf(*window);
    const QRect where = parent->frameGeometry() & QRect(QPoint(0, 0), display);
    const auto rect = [](const QRect& r) {
        return std::to_string(r.x()) + ", " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " x " +
               std::to_string(r.height());
    };
    EXPECT_TRUE(where.contains(cover)) << name << " at " << rect(cover) << " is not within its window at " << rect(where);
    for (const tControlArea& control : controlsInUse(*window))
        EXPECT_FALSE(cover.intersects(control.area)) << name << " at " << rect(cover) << " covers " << control.name;
}

std::string sizeName(QSize display) { return std::to_string(display.width()) + "x" + std::to_string(display.height()); }

// One posed window: how the operator opens it, the window it belongs to and how it is left.
struct tPosedCase {
    const char* name;
    OSType window;
    OSType over;
    OSType leave; // the button that answers it
};

class PosedWindowsPlacementAsOperator : public testing::TestWithParam<QSize> {};

// The review window's questions from its menus, the end of the sitting with its two
// confirmations as the operator returns to the main window.
TEST_P(PosedWindowsPlacementAsOperator, QuestionsOpenOverTheirWindowClearOfItsControls) {
    const QSize display = GetParam();
    tSessionStart start;
    start.display = display;
    COperatorSession vornX(start);
    ASSERT_TRUE(vornX.waitForWindow(station::kReview));
    vornX.feedCaptures();
    int checked = 0;
    const auto check = [&](const tPosedCase& c, std::function<void()> after = {}) {
        vornX.whenPosed(c.window, [&vornX, &checked, c, display, after] {
            ++checked;
            expectOverItsWindow(c.window, c.over, display, c.name);
            vornX.screenshotOfDisplay(std::string("posed-") + fourCCToString(c.window) + "-" + sizeName(display));
            if (after)
                after();
            vornX.click(c.window, c.leave);
        });
    };
    const struct {
        tPosedCase posed;
        const char* menu;
        const char* item;
    } fromMenus[] = {
        {{"Jump to Image", fourCC("jmpw"), station::kReview, fourCC("canc")}, "Thumbnails", "Jump to Image"},
        // Its category's previews are taller than the room under the review's bar at 1366 x 768.
        {{"Graphics for the Print Spooler", fourCC("cpgr"), station::kReview, fourCC("ok  ")}, "Tools",
         "Copy Graphics to the Spool Folder…"},
    };
    for (const auto& opening : fromMenus) {
        SCOPED_TRACE(opening.posed.name);
        const int before = checked;
        check(opening.posed);
        vornX.chooseMenu(opening.menu, opening.item);
        vornX.settle();
        EXPECT_EQ(checked, before + 1) << opening.posed.name << " was not posed";
    }
    // Delete, Delete, then Keep at the last confirmation: all three over the review window.
    const tPosedCase keepAtLast{"the second confirmation", fourCC("cdl2"), station::kReview, fourCC("main")};
    const tPosedCase deleteFirst{"the first confirmation", fourCC("cdl1"), station::kReview, fourCC("ok  ")};
    check({"End of Sitting", station::kEndOfSittingWindow, station::kReview, fourCC("dele")},
          [&] { check(deleteFirst, [&] { check(keepAtLast); }); });
    const int before = checked;
    vornX.key(Qt::Key_Escape);
    vornX.settle();
    EXPECT_EQ(checked, before + 3) << "the end of the sitting and its two confirmations were not all posed";
}

INSTANTIATE_TEST_SUITE_P(Displays, PosedWindowsPlacementAsOperator,
                         testing::Values(QSize(1366, 768), QSize(1920, 1080)),
                         [](const testing::TestParamInfo<QSize>& info) { return sizeName(info.param); });

} // namespace posed_placement
