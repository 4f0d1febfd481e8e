#include "platform/framework/windows/ClearPlacement.h"

#include "platform/framework/FloatWindows.h"
#include "platform/framework/Views.h"
#include "platform/framework/windows/ScreenDisplays.h"
#include "platform/framework/windows/Widgets.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace {

SInt64 coveredArea(const tGlobalRect& frame, const std::vector<tGlobalRect>& areas) {
    SInt64 covered = 0;
    for (const tGlobalRect& area : areas)
        covered += sharedArea(frame, area);
    return covered;
}

bool liesWithin(const tGlobalRect& frame, const tGlobalRect& display) {
    return frame.left >= display.left && frame.top >= display.top && frame.right <= display.right &&
           frame.bottom <= display.bottom;
}

// The edges a window of that length may start at along one axis: where it is, the display's two
// ends, and just past either side of every area in the way.
std::vector<SInt32> startsAlong(SInt32 current, SInt32 length, SInt32 low, SInt32 high, const tPlacementRoom& room,
                                bool horizontal) {
    std::vector<SInt32> starts{current, low, high - length};
    for (const auto* areas : {&room.keepClear, &room.others})
        for (const tGlobalRect& area : *areas) {
            starts.push_back(horizontal ? area.right : area.bottom);
            starts.push_back((horizontal ? area.left : area.top) - length);
        }
    for (SInt32& start : starts)
        start = std::clamp(start, low, std::max(low, high - length));
    return starts;
}

QRect globalAreaOf(const QWidget& widget) {
    return widget.isWindow() ? widget.frameGeometry() : QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

bool holds(const QWidget& outer, const QWidget& inner) {
    for (const QWidget* widget = &inner; widget; widget = widget->parentWidget())
        if (widget == &outer)
            return true;
    return false;
}

tGlobalRect displayFor(const QWidget& top) {
    const tGlobalRect frame = globalRectOf(top.frameGeometry());
    if (const std::optional<tDisplayDevice> display = TQDDevice().GetMaxIntersectedDevice(frame))
        return display->globalRect;
    // A window off every display comes onto the main one.
    if (const std::optional<tDisplayDevice> main = TQDDevice().GGetMainDevice())
        return main->globalRect;
    return displayHolding(top).value_or(frame);
}

// What a floating window covers: its inside and the title bar above it. The window system's
// thin side and bottom edges do not count: a palette put right beside a window would otherwise
// cover it by their width.
tGlobalRect coverOf(const QWidget& top) {
    const QRect frame = top.frameGeometry(), inside = top.geometry();
    return {std::min(frame.top(), inside.top()), inside.left(), inside.top() + inside.height(),
            inside.left() + inside.width()};
}

bool isKeepClearSource(const QWidget& top) {
    return top.property(kKeepClearProperty).toBool() || top.windowType() != Qt::Tool;
}

bool gPlacingAgain = false;

void placeShownFloatingWindowsAgain() {
    gPlacingAgain = false;
    for (TWindow* window : windowsFrontToBack())
        if (const QWidget* top = widgetOf(*window); top && top->isVisible() && isPlacedFloatingWindow(*top))
            placeFloatingWindowClear(*window);
}

} // namespace

bool standsClear(const tGlobalRect& frame, const tPlacementRoom& room) {
    return liesWithin(frame, room.display) && coveredArea(frame, room.keepClear) == 0;
}

tGlobalRect clearPlace(const tGlobalRect& frame, const tPlacementRoom& room) {
    const tGlobalRect& display = room.display;
    const SInt32 width = std::min(frame.width(), display.width());
    const SInt32 height = std::min(frame.height(), display.height());
    const std::vector<SInt32> lefts = startsAlong(frame.left, width, display.left, display.right, room, true);
    const std::vector<SInt32> tops = startsAlong(frame.top, height, display.top, display.bottom, room, false);
    tGlobalRect best;
    std::tuple<SInt64, SInt64, SInt64> bestCost{-1, 0, 0};
    for (SInt32 left : lefts)
        for (SInt32 top : tops) {
            const tGlobalRect place{top, left, top + height, left + width};
            const std::tuple<SInt64, SInt64, SInt64> cost{
                coveredArea(place, room.keepClear), coveredArea(place, room.others),
                SInt64(std::abs(left - frame.left)) + std::abs(top - frame.top)};
            if (std::get<0>(bestCost) < 0 || cost < bestCost) {
                best = place;
                bestCost = cost;
            }
        }
    return best;
}

tPlacementRoom placementRoomFor(const QWidget& placing, const tGlobalRect& display) {
    tPlacementRoom room;
    room.display = display;
    const bool placingTopBar = placing.property(kTopBarProperty).toBool();
    if (const QRect edited = placing.property(kKeepOffProperty).toRect(); edited.isValid())
        room.keepClear.push_back(globalRectOf(edited));
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == &placing || !top->isVisible() || holds(placing, *top) || top->windowType() == Qt::Popup ||
            top->windowType() == Qt::ToolTip)
            continue;
        if (top->property(kKeepClearProperty).toBool()) {
            // Top bars share the band along the top of the display.
            if (!placingTopBar || !top->property(kTopBarProperty).toBool())
                room.keepClear.push_back(globalRectOf(top->geometry()));
            continue;
        }
        if (top->windowType() == Qt::Tool) {
            room.others.push_back(coverOf(*top));
            continue;
        }
        for (QWidget* inner : top->findChildren<QWidget*>())
            if (!inner->isWindow() && inner->isVisible() &&
                (inner->property(kKeepClearProperty).toBool() || qobject_cast<QMenuBar*>(inner)))
                room.keepClear.push_back(globalRectOf(globalAreaOf(*inner)));
    }
    return room;
}

bool isPlacedFloatingWindow(const QWidget& top) {
    return top.isWindow() && top.windowType() == Qt::Tool && !top.property(kKeepClearProperty).toBool() &&
           !top.property(kCoversControlsProperty).toBool();
}

namespace {

// Moves the window's `frame` (what the rule measured of it) to `placed`, its inside with it; a
// window cut to the display keeps its least size.
void setFramePlace(QWidget& top, const tGlobalRect& frame, const tGlobalRect& placed) {
    const QRect inside = top.geometry();
    const int width = std::max(inside.width() - (frame.width() - placed.width()), top.minimumWidth());
    const int height = std::max(inside.height() - (frame.height() - placed.height()), top.minimumHeight());
    top.setGeometry(inside.left() + placed.left - frame.left, inside.top() + placed.top - frame.top, width, height);
}

// Any other window opens wholly on the display that holds most of it, as far as its least size
// allows.
void keepOnItsDisplay(QWidget& top) {
    // Its inside: a window made as large as its display keeps that size.
    const tGlobalRect frame = globalRectOf(top.geometry());
    const tPlacementRoom room{displayFor(top), {}, {}};
    if (!standsClear(frame, room))
        setFramePlace(top, frame, clearPlace(frame, room));
}

} // namespace

void placeFloatingWindowClear(TWindow& window, bool keepOffOthers) {
    QWidget* top = widgetOf(window);
    if (!top || !isPlacedFloatingWindow(*top))
        return;
    auto* aligned = dynamic_cast<MAlignedWindow*>(&window);
    const short choice = aligned && aligned->IsFloating() ? aligned->AlignmentChoice() : kAlignNone;
    if (choice == kAlignWholeDisplay)
        return;
    const auto room = [&] { return placementRoomFor(*top, displayFor(*top)); };
    // Shown, it also keeps off the floating windows already there when its alignment allows.
    const auto clear = [&] {
        const tPlacementRoom now = room();
        return standsClear(coverOf(*top), now) && (!keepOffOthers || coveredArea(coverOf(*top), now.others) == 0);
    };
    if (clear())
        return;
    if (choice >= kAlignUpperLeft && choice <= kAlignLowerRight) {
        aligned->AlignForChoice();
        if (clear())
            return;
    }
    if (keepOffOthers && standsClear(coverOf(*top), room()))
        return;
    const tGlobalRect frame = coverOf(*top);
    setFramePlace(*top, frame, clearPlace(frame, room()));
}

void noteWindowPlacementEvent(TWindow& window, int qtEventType) {
    QWidget* top = widgetOf(window);
    if (!top)
        return;
    if (qtEventType == QEvent::Show && isPlacedFloatingWindow(*top))
        placeFloatingWindowClear(window, true);
    else if (qtEventType == QEvent::Show && (top->windowType() == Qt::Window || top->windowType() == Qt::Dialog))
        keepOnItsDisplay(*top);
    if (!isKeepClearSource(*top) || !top->isVisible() || gPlacingAgain)
        return;
    // A control shown or moved inside the window (a page's buttons coming with its mode) repaints it.
    if (qtEventType != QEvent::Show && qtEventType != QEvent::Move && qtEventType != QEvent::Resize &&
        qtEventType != QEvent::UpdateRequest)
        return;
    gPlacingAgain = true;
    QTimer::singleShot(0, qApp, placeShownFloatingWindowsAgain);
}
