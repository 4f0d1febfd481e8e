#include "windows/framework/ClearPlacement.h"

#include "platform/framework/FloatWindows.h"
#include "platform/framework/Views.h"
#include "windows/framework/OperatorPlaces.h"
#include "windows/framework/ScreenDisplays.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowFrames.h"
#include "windows/framework/WindowWidgets.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMargins>
#include <QMenuBar>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace {

// A floating window about to be placed again with the others (Reset Floating Windows): not yet
// where it will stand, so the ones placed before it need not keep off it.
constexpr char kAwaitingPlaceProperty[] = "awaitingPlace";
// A floating window's top rows: its title and first controls, where a click brings it forward. A
// window that must lie over it covers them only where nothing else will do.
constexpr SInt32 kHeadRows = 24;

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
    for (const auto* areas : {&room.keepClear, &room.keepOff, &room.others, &room.workArea})
        for (const tGlobalRect& area : *areas) {
            starts.push_back(horizontal ? area.right : area.bottom);
            starts.push_back((horizontal ? area.left : area.top) - length);
        }
    for (SInt32& start : starts)
        start = std::clamp(start, low, std::max(low, high - length));
    return starts;
}

// While arrangements of the floating windows are tried, the places each would have: only the one
// kept is given to the windows, as a window manager reports back every place a window is moved to.
std::map<const QWidget*, QRect>* gTriedPlaces = nullptr;

} // namespace

QRect placeOf(const QWidget& top) {
    if (gTriedPlaces)
        if (const auto tried = gTriedPlaces->find(&top); tried != gTriedPlaces->end())
            return tried->second;
    return top.geometry();
}

namespace {

// Its frame around that inside.
QRect frameOf(const QWidget& top) {
    const QRect inside = placeOf(top), now = top.geometry();
    return top.frameGeometry().adjusted(inside.left() - now.left(), inside.top() - now.top(),
                                        inside.right() - now.right(), inside.bottom() - now.bottom());
}

// Lays the window's controls out as at that size, the window itself left as it is: a size only
// tried is never given the window, as a window manager would apply and report each one, late, one
// after another (and move the window to keep it on the display), after the size kept.
void layOutAt(QWidget& top, const QSize& size) {
    if (QLayout* layout = top.layout())
        layout->setGeometry(top.testAttribute(Qt::WA_LayoutOnEntireRect)
                                ? QRect(QPoint(), size)
                                : QRect(QPoint(), size).marginsRemoved(top.contentsMargins()));
}

// Puts the window's inside there, or only tries it there while an arrangement is tried. Its
// controls, which the others keep clear of, lie where its layout puts them at the size tried.
void putAt(QWidget& top, const QRect& inside) {
    if (!gTriedPlaces || !gTriedPlaces->contains(&top))
        return placeWithItsSize(top, inside);
    const QRect tried(inside.topLeft(), inside.size().expandedTo(top.minimumSize()).boundedTo(top.maximumSize()));
    layOutAt(top, tried.size());
    (*gTriedPlaces)[&top] = tried;
}

QRect globalAreaOf(const QWidget& widget) {
    if (widget.isWindow())
        return frameOf(widget);
    const QWidget& top = *widget.window();
    return QRect(widget.mapToGlobal(QPoint(0, 0)) + placeOf(top).topLeft() - top.geometry().topLeft(), widget.size());
}

bool holds(const QWidget& outer, const QWidget& inner) {
    for (const QWidget* widget = &inner; widget; widget = widget->parentWidget())
        if (widget == &outer)
            return true;
    return false;
}

tGlobalRect displayFor(const QWidget& top) {
    const tGlobalRect frame = globalRectOf(frameOf(top));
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
    const QRect frame = frameOf(top), inside = placeOf(top);
    return {std::min(frame.top(), inside.top()), inside.left(), inside.top() + inside.height(),
            inside.left() + inside.width()};
}

// The window's cover were its inside at `inside`, its title bar above it as now: a place is tried
// by its cover, and the window moved only to the place chosen.
tGlobalRect coverAt(const QWidget& top, const QRect& inside) {
    const SInt32 above = placeOf(top).top() - coverOf(top).top;
    return {inside.top() - above, inside.left(), inside.top() + inside.height(), inside.left() + inside.width()};
}

// The controls inside windows that floating windows keep clear of, as their windows were made
// (a window or a control marked `keepClear` in its view resource, a menu bar): the placement
// looks them up here rather than through every widget of every window.
std::vector<QPointer<QWidget>>& keepClearControls() {
    static std::vector<QPointer<QWidget>> controls;
    return controls;
}

bool isKeepClearControl(const QWidget& widget) {
    return !widget.isWindow() &&
           (widget.property(kKeepClearProperty).toBool() || qobject_cast<const QMenuBar*>(&widget));
}

bool holdsKeepClearControls(const QWidget& top) {
    return std::ranges::any_of(keepClearControls(),
                               [&](const QPointer<QWidget>& control) { return control && control->window() == &top; });
}

// What the operator works on, by the widget showing it (`keepFloatingWindowsOff`), in that
// widget's coordinates.
struct tWorkArea {
    QPointer<QWidget> widget;
    std::function<QRect()> area;
};
std::vector<tWorkArea>& workAreas() {
    static std::vector<tWorkArea> areas;
    return areas;
}

// Set while Reset Floating Windows tries the windows' places with no regard to the work areas.
bool gIgnoringWorkAreas = false;

// The shown work areas, on the display.
void keepOffWorkAreas(tPlacementRoom& room) {
    if (gIgnoringWorkAreas)
        return;
    for (const tWorkArea& work : workAreas())
        if (const QRect area = work.widget && work.widget->isVisible() ? work.area() : QRect(); !area.isEmpty())
            room.workArea.push_back(globalRectOf(QRect(work.widget->mapToGlobal(area.topLeft()), area.size())));
}

// The shown keep-clear controls inside the window.
void keepClearOfControlsIn(tPlacementRoom& room, const QWidget& top) {
    for (const QPointer<QWidget>& control : keepClearControls())
        if (control && control->window() == &top && control->isVisible())
            room.keepClear.push_back(globalRectOf(globalAreaOf(*control)));
}

bool gPlacingAgain = false;
bool gPlacingAgainAsShown = false;
// Set while the floating windows are placed again all together: of places equally clear, the
// topmost, then the leftmost, is taken rather than the nearest, which packs them closer.
bool gPackingFromTheTop = false;
unsigned long gPlacementPasses = 0;

void placeShownFloatingWindowsAgain() {
    gPlacingAgain = false;
    ++gPlacementPasses;
    // As Reset Floating Windows places them, which also clears them of the controls.
    if (std::exchange(gPlacingAgainAsShown, false))
        return placeShownFloatingWindowsAsShown();
    for (TWindow* window : windowsFrontToBack())
        if (const QWidget* top = widgetOf(*window); top && top->isVisible() && isPlacedFloatingWindow(*top))
            placeFloatingWindowClear(*window);
}

// Once the current event is over, and once however many controls moved meanwhile.
void placeShownFloatingWindowsLater() {
    if (gPlacingAgain)
        return;
    gPlacingAgain = true;
    QTimer::singleShot(0, qApp, placeShownFloatingWindowsAgain);
}

// A keep-clear control inside a shown window that shows, moves or resizes (a page's buttons
// coming with its mode, a bar laid out again) may now lie under a floating window.
class CKeepClearWatch final : public QObject {
public:
    explicit CKeepClearWatch(QWidget& control) : QObject(&control) { control.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) &&
            static_cast<QWidget*>(watched)->window()->isVisible())
            placeShownFloatingWindowsLater();
        return false;
    }
};

} // namespace

bool standsClear(const tGlobalRect& frame, const tPlacementRoom& room) {
    return liesWithin(frame, room.display) && coveredArea(frame, room.keepClear) == 0 &&
           coveredArea(frame, room.keepOff) == 0 && coveredArea(frame, room.workArea) == 0;
}

namespace {

// The top rows of a window's cover.
tGlobalRect headOf(const tGlobalRect& cover) {
    return {cover.top, cover.left, std::min(cover.bottom, cover.top + kHeadRows), cover.right};
}

// What a place covers of the other floating windows: how many of their top rows it hides whole,
// how much of those rows, how much of the windows.
using tOthersCovered = std::tuple<SInt64, SInt64, SInt64>;
tOthersCovered othersCovered(const tGlobalRect& place, const std::vector<tGlobalRect>& others) {
    tOthersCovered covered{0, 0, coveredArea(place, others)};
    for (const tGlobalRect& other : others) {
        const tGlobalRect head = headOf(other);
        const SInt64 hidden = sharedArea(place, head);
        std::get<0>(covered) += hidden == SInt64(head.width()) * head.height() ? 1 : 0;
        std::get<1>(covered) += hidden;
    }
    return covered;
}

// What a place costs: the controls it covers, then what the window edits, then what it covers of
// the other windows, then of what the operator works on behind them, then how far it moved.
using tPlaceCost = std::tuple<SInt64, SInt64, tOthersCovered, SInt64, SInt64>;

struct tCheapestPlace {
    tGlobalRect place;
    tPlaceCost cost{-1, 0, {}, 0, 0};
};

tCheapestPlace cheapestPlaceOfSize(const tGlobalRect& frame, SInt32 width, SInt32 height, const tPlacementRoom& room) {
    const tGlobalRect& display = room.display;
    const std::vector<SInt32> lefts = startsAlong(frame.left, width, display.left, display.right, room, true);
    const std::vector<SInt32> tops = startsAlong(frame.top, height, display.top, display.bottom, room, false);
    tCheapestPlace best;
    for (SInt32 left : lefts)
        for (SInt32 top : tops) {
            const tGlobalRect place{top, left, top + height, left + width};
            const SInt64 away = gPackingFromTheTop ? SInt64(top - display.top) * display.width() + (left - display.left)
                                                   : SInt64(std::abs(left - frame.left)) + std::abs(top - frame.top);
            const tPlaceCost cost{coveredArea(place, room.keepClear), coveredArea(place, room.keepOff),
                                  othersCovered(place, room.others), coveredArea(place, room.workArea), away};
            if (std::get<0>(best.cost) < 0 || cost < best.cost)
                best = {place, cost};
        }
    return best;
}

bool coversNoControl(const tCheapestPlace& place) {
    return std::get<0>(place.cost) == 0 && std::get<1>(place.cost) == 0;
}
bool coversNoWindow(const tCheapestPlace& place) {
    return coversNoControl(place) && std::get<2>(std::get<2>(place.cost)) == 0;
}
bool coversNothing(const tCheapestPlace& place) { return coversNoWindow(place) && std::get<3>(place.cost) == 0; }

// The largest length from `least` to `most` at which `clearAt` still finds a clear place: a
// frame that grows only covers more, so the lengths that find one run from `least` up.
template <class ClearAt> SInt32 largestClearLength(SInt32 least, SInt32 most, ClearAt clearAt) {
    while (least < most) {
        const SInt32 middle = least + (most - least + 1) / 2;
        if (clearAt(middle))
            least = middle;
        else
            most = middle - 1;
    }
    return least;
}

} // namespace

tGlobalRect clearPlace(const tGlobalRect& frame, const tPlacementRoom& room, tLeastSize least) {
    const SInt32 width = std::min(frame.width(), room.display.width());
    const SInt32 height = std::min(frame.height(), room.display.height());
    const tCheapestPlace whole = cheapestPlaceOfSize(frame, width, height, room);
    const SInt32 leastWidth = least.width > 0 ? std::min(least.width, width) : width;
    const SInt32 leastHeight = least.height > 0 ? std::min(least.height, height) : height;
    if (leastWidth == width && leastHeight == height)
        return whole.place;
    // Clear of the controls, the other windows and the work areas at its size, else at a cut size;
    // else clear of the controls and the other windows; else of the controls only, at its size or
    // cut: as large as a clear place allows.
    for (const auto clearOf : {coversNothing, coversNoWindow, coversNoControl}) {
        if (clearOf(whole))
            return whole.place;
        if (!clearOf(cheapestPlaceOfSize(frame, leastWidth, leastHeight, room)))
            continue;
        const auto clearAt = [&](SInt32 w, SInt32 h) { return clearOf(cheapestPlaceOfSize(frame, w, h, room)); };
        const SInt32 clearWidth =
            largestClearLength(leastWidth, width, [&](SInt32 w) { return clearAt(w, leastHeight); });
        const SInt32 clearHeight =
            largestClearLength(leastHeight, height, [&](SInt32 h) { return clearAt(clearWidth, h); });
        return cheapestPlaceOfSize(frame, clearWidth, clearHeight, room).place;
    }
    return whole.place;
}

namespace {

// The display as the rule measures a window on it. The rule measures a window's inside and title
// bar, but the window system keeps its thin left edge on the display: a window put at the
// display's left edge would be pushed right, onto what the rule kept it off.
tGlobalRect roomOnTheDisplay(const QWidget& placing, tGlobalRect display) {
    display.left += std::max(0, placing.geometry().left() - placing.frameGeometry().left());
    return display;
}

} // namespace

tPlacementRoom placementRoomFor(const QWidget& placing, const tGlobalRect& display) {
    tPlacementRoom room;
    room.display = roomOnTheDisplay(placing, display);
    const bool placingTopBar = placing.property(kTopBarProperty).toBool();
    if (const QRect edited = placing.property(kKeepOffProperty).toRect(); edited.isValid())
        room.keepOff.push_back(globalRectOf(edited));
    // A palette held by the modal window the operator works in (a page's tools over its Adjust
    // editor) keeps clear of that whole window; the windows behind it are out of reach meanwhile.
    const QWidget* modal = placing.property(kOverModalProperty).toBool() && placing.parentWidget()
                               ? placing.parentWidget()->window()
                               : nullptr;
    const bool overModal = modal != nullptr;
    const bool placingFloating = isPlacedFloatingWindow(placing);
    if (overModal)
        room.keepClear.push_back(globalRectOf(modal->frameGeometry()));
    else if (placingFloating)
        keepOffWorkAreas(room);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == &placing || !top->isVisible() || holds(placing, *top) || top->windowType() == Qt::Popup ||
            top->windowType() == Qt::ToolTip)
            continue;
        if (overModal && top != modal && !holds(*modal, *top))
            continue;
        // A posed window stands in front of the floating windows, with or without a window
        // manager: moved off its controls, they would come back shuffled once it is answered.
        if (placingFloating && !overModal && top->isModal())
            continue;
        if (top->property(kKeepClearProperty).toBool()) {
            // Top bars share the band along the top of the display.
            if (!placingTopBar || !top->property(kTopBarProperty).toBool())
                room.keepClear.push_back(globalRectOf(top->geometry()));
            continue;
        }
        const bool floating = top->windowType() == Qt::Tool;
        if (floating && top->property(kAwaitingPlaceProperty).toBool())
            continue;
        // A floating window's own working buttons (the template list's Apply) are controls too.
        keepClearOfControlsIn(room, *top);
        if (floating)
            room.others.push_back(coverOf(*top));
    }
    return room;
}

bool isPlacedFloatingWindow(const QWidget& top) {
    return top.isWindow() && top.windowType() == Qt::Tool && !top.property(kKeepClearProperty).toBool() &&
           !top.property(kCoversControlsProperty).toBool();
}

namespace {

// Moves the window's `frame` (what the rule measured of it with its inside at `inside`) to
// `placed`, its inside with it; a window cut to the display keeps its least size.
void setFramePlace(QWidget& top, const QRect& inside, const tGlobalRect& frame, const tGlobalRect& placed) {
    const int width = std::max(inside.width() - (frame.width() - placed.width()), top.minimumWidth());
    const int height = std::max(inside.height() - (frame.height() - placed.height()), top.minimumHeight());
    putAt(top, QRect(inside.left() + placed.left - frame.left, inside.top() + placed.top - frame.top, width, height));
}

void setFramePlace(QWidget& top, const tGlobalRect& frame, const tGlobalRect& placed) {
    setFramePlace(top, placeOf(top), frame, placed);
}

// Any other window opens wholly on the display that holds most of it, as far as its least size
// allows.
void keepOnItsDisplay(QWidget& top) {
    // Its inside: a window made as large as its display keeps that size.
    const tGlobalRect frame = globalRectOf(top.geometry());
    tPlacementRoom room;
    room.display = displayFor(top);
    if (!standsClear(frame, room))
        setFramePlace(top, frame, clearPlace(frame, room));
}

// The least size the window's layout allows.
QSize leastSizeOf(const QWidget& top) { return top.minimumSize().expandedTo(top.minimumSizeHint()); }

// The least size of what the rule measures of the window (`frame`, its inside at `inside` and its
// title bar).
tLeastSize leastSizeOf(const QWidget& top, const tGlobalRect& frame, const QRect& inside) {
    const QSize least = leastSizeOf(top);
    return {least.width(), least.height() + frame.height() - inside.height()};
}

tLeastSize leastSizeOf(const QWidget& top, const tGlobalRect& frame) { return leastSizeOf(top, frame, placeOf(top)); }

// A question that asks to be placed clear opens in the middle of its display, or the nearest place
// to it that covers no control.
void placeQuestionClear(QWidget& top) {
    const tGlobalRect display = displayFor(top);
    QRect inside = top.geometry();
    inside.moveCenter(QRect(display.left, display.top, display.width(), display.height()).center());
    const tGlobalRect frame = coverAt(top, inside);
    const tPlacementRoom room = placementRoomFor(top, display);
    if (standsClear(frame, room))
        top.setGeometry(inside);
    else
        setFramePlace(top, inside, frame, clearPlace(frame, room, leastSizeOf(top, frame)));
}

// The floating window whose click or key is being handled: floating windows keep off the
// keyboard, so they are never the active window that a question asked from them belongs to.
QPointer<QWidget> gFloatingWindowAtWork;
unsigned long gFloatingWorkEvents = 0;

bool isWorkEvent(QEvent::Type type) {
    // A button acts on the release of a click (or of Space), which on a real display comes in
    // an event of its own after the loop ran on from the press.
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           type == QEvent::MouseButtonRelease || type == QEvent::KeyPress || type == QEvent::KeyRelease;
}

class CFloatingWorkWatch final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isWorkEvent(event->type()) || !watched->isWidgetType())
            return false;
        QWidget* top = static_cast<QWidget*>(watched)->window();
        if (!isPlacedFloatingWindow(*top))
            return false;
        gFloatingWindowAtWork = top;
        // Its handling, a pose with it, is over once the event loop runs on after the last of them.
        QTimer::singleShot(0, qApp, [event = ++gFloatingWorkEvents] {
            if (event == gFloatingWorkEvents)
                gFloatingWindowAtWork = nullptr;
        });
        return false;
    }
};

void watchFloatingWindowsAtWork() {
    static CFloatingWorkWatch* watch = nullptr;
    if (watch || !qApp)
        return;
    watch = new CFloatingWorkWatch;
    watch->setParent(qApp);
    qApp->installEventFilter(watch);
}

// The shown window a posed window (or an alert, a progress window) belongs to: the floating window
// it was asked from (a queue's row double-clicked), else the one in front as it opens, floating
// windows left out.
const QWidget* windowAskedFrom(const QWidget& asked) {
    if (const QWidget* asking = gFloatingWindowAtWork.data(); asking && asking != &asked && asking->isVisible())
        return asking;
    for (TWindow* window : windowsFrontToBack()) {
        const QWidget* top = widgetOf(*window);
        if (top && top != &asked && top->isVisible() && top->windowType() != Qt::Tool)
            return top;
    }
    return nullptr;
}

// A window kept clear as a whole (the designer) still takes the questions posed over it: they
// keep clear of its controls only.
void keepClearOfItsControlsOnly(tPlacementRoom& room, const QWidget& over) {
    std::erase(room.keepClear, globalRectOf(over.geometry()));
    keepClearOfControlsIn(room, over);
}

// Where no place on the display is clear of every control, the window asked from keeps its own
// free (the summary's totals and the buttons that answer it): the other controls count as what
// the posed window may cover before those.
tPlacementRoom ownControlsFirst(const tPlacementRoom& room, const QWidget& over) {
    tPlacementRoom own;
    keepClearOfControlsIn(own, over);
    tPlacementRoom first = room;
    first.keepClear = own.keepClear;
    for (const tGlobalRect& control : room.keepClear)
        if (std::ranges::find(own.keepClear, control) == own.keepClear.end())
            first.keepOff.push_back(control);
    return first;
}

bool standsAtItsResourcePlace(const QWidget& top) {
    return top.property(kResourcePlaceProperty).toPoint() == top.geometry().topLeft();
}

// A window no code placed whose view resource lays it out at its display's top-left corner (a
// program's first window, a window of its own opened later): without a window manager it would
// stay there, over the menu bar and the corner of the window in front.
bool opensAtTheDisplaysCorner(const QWidget& top) {
    if ((top.windowType() != Qt::Window && top.windowType() != Qt::Dialog) || !standsAtItsResourcePlace(top))
        return false;
    const tGlobalRect display = displayFor(top);
    return top.geometry().topLeft() == QPoint(display.left, display.top);
}

// Its whole frame, the thin side edges too, on its display where it fits there: centred over a
// window, a wide one would put an edge past the display's.
void keepTheFrameOnItsDisplay(QWidget& top) {
    const QRect frame = top.frameGeometry();
    const tGlobalRect display = displayFor(top);
    const QRect area(display.left, display.top, display.width(), display.height());
    if (area.contains(frame) || frame.width() > area.width() || frame.height() > area.height())
        return;
    const int across = std::clamp(frame.left(), area.left(), area.left() + area.width() - frame.width()) - frame.left();
    const int down = std::clamp(frame.top(), area.top(), area.top() + area.height() - frame.height()) - frame.top();
    top.setGeometry(top.geometry().translated(across, down));
}

// Where a window placed over another looks for its place first: centred on it, or centred across
// it along its top.
enum class tFirstLook { centred, alongTheTop };

// A window posed where its view resource laid it out (the display's corner) opens as alerts do:
// centred over the window it belongs to, within that window's frame and clear of the controls in
// use; where that frame has no clear place, the nearest clear place on the display. A window as
// large as its display keeps its place.
void placeOverItsWindow(QWidget& top, const QWidget* over, tFirstLook look = tFirstLook::centred) {
    const tGlobalRect display = displayFor(over ? *over : top);
    if (top.frameGeometry().width() >= display.width() || top.frameGeometry().height() >= display.height())
        return keepOnItsDisplay(top);
    const QRect area =
        over ? over->frameGeometry() : QRect(display.left, display.top, display.width(), display.height());
    QRect inside = top.geometry();
    const int titleHeight = inside.top() - top.frameGeometry().top();
    inside.moveCenter(area.center());
    if (look == tFirstLook::alongTheTop)
        inside.moveTop(area.top() + titleHeight);
    const tGlobalRect frame = coverAt(top, inside);
    const tLeastSize least = leastSizeOf(top, frame);
    tPlacementRoom room = placementRoomFor(top, display);
    if (over && over->property(kKeepClearProperty).toBool())
        keepClearOfItsControlsOnly(room, *over);
    // A floating window asked from is where the posed window belongs, not one to keep off: too
    // small to hold it, it still has it over it rather than beside it.
    if (over)
        std::erase(room.others, coverOf(*over));
    tPlacementRoom within = room;
    within.display = {std::max(room.display.top, SInt32(area.top())), std::max(room.display.left, SInt32(area.left())),
                      std::min(room.display.bottom, SInt32(area.bottom() + 1)),
                      std::min(room.display.right, SInt32(area.right() + 1))};
    if (standsClear(frame, within))
        return top.setGeometry(inside);
    // Within that frame only at its own size: a window squeezed to fit its parent would hide
    // its own rows and controls.
    const bool fitsWithin = frame.width() <= within.display.width() && frame.height() <= within.display.height();
    if (const tGlobalRect placed = clearPlace(frame, within, {frame.width(), frame.height()});
        fitsWithin && standsClear(placed, within))
        return setFramePlace(top, inside, frame, placed);
    const tGlobalRect placed = clearPlace(frame, room, least);
    if (!over || standsClear(placed, room))
        return setFramePlace(top, inside, frame, placed);
    setFramePlace(top, inside, frame, clearPlace(frame, ownControlsFirst(room, *over), least));
}

// The place a window had before the rule moved it, and the place the rule gave it: the window
// keeps its own place for as long as it stands where the rule put it.
constexpr char kOwnPlaceProperty[] = "ownPlace";
constexpr char kRuledPlaceProperty[] = "ruledPlace";
// Where it stood when the rule last moved it aside, when that was not its own place (one the rule
// gave it before, clear then): it goes back there when its own place is taken, so a window moved
// aside for a posed window's controls stands where it stood once the pose is over.
constexpr char kStoodPlaceProperty[] = "stoodPlace";
// Where Reset Floating Windows left a window over the work, for want of room off it clear of the
// others: standing there, it is placed as though the work were not there (shown again by Tab, a
// control moved), so a second Tab leaves it where it stood.
constexpr char kOverTheWorkProperty[] = "overTheWork";

std::optional<QRect> movedFromPlace(const QWidget& top) {
    const QVariant own = top.property(kOwnPlaceProperty), ruled = top.property(kRuledPlaceProperty);
    if (!own.isValid() || !ruled.isValid() || ruled.toRect() != placeOf(top))
        return std::nullopt;
    return own.toRect();
}

// The places a window the rule moved aside goes back to, the first that is clear: its own, then
// where it stood.
std::vector<QRect> placesToGoBackTo(const QWidget& top) {
    std::vector<QRect> places;
    if (const std::optional<QRect> own = movedFromPlace(top)) {
        places.push_back(*own);
        if (const QVariant stood = top.property(kStoodPlaceProperty); stood.isValid())
            places.push_back(stood.toRect());
    }
    return places;
}

// Where the rule moves a window that does not stand clear from: back to where it was moved aside
// from, else its alignment; or, for a window framed after it was placed (its place chosen among
// the others, its title bar not counted), where it stands.
enum class tMovedFrom { itsOwnPlace, whereItStands };

// What the operator works on in the shown windows, on the display.
std::vector<tGlobalRect> shownWorkAreas();

// The rule itself, with the work areas as the caller set them.
void placeClearOfTheRest(TWindow& window, bool keepOffOthers, tMovedFrom movedFrom);

// A place the operator gave wins over every rule, but the window stays within the operator's
// reach: wholly on its display, its title bar too. Moved onto it, it stands at the operator's
// place still.
void keepTheOperatorsPlaceOnItsDisplay(QWidget& top) {
    tPlacementRoom room;
    room.display = roomOnTheDisplay(top, displayFor(top));
    const tGlobalRect cover = coverOf(top);
    if (standsClear(cover, room))
        return;
    setFramePlace(top, cover, clearPlace(cover, room));
    takeAsTheOperatorsPlace(top);
}

} // namespace

QRect ownPlaceOf(const QWidget& top) { return movedFromPlace(top).value_or(placeOf(top)); }

namespace {

void placeClearOf(TWindow& window, bool keepOffOthers, tMovedFrom movedFrom) {
    QWidget* top = widgetOf(window);
    const bool leftOverTheWork = top && top->property(kOverTheWorkProperty).toRect() == placeOf(*top);
    const bool ignoring = std::exchange(gIgnoringWorkAreas, gIgnoringWorkAreas || leftOverTheWork);
    placeClearOfTheRest(window, keepOffOthers, movedFrom);
    gIgnoringWorkAreas = ignoring;
    // Moved off a control, a window left over the work for want of room keeps standing over it
    // as its own place.
    if (leftOverTheWork && coveredArea(coverOf(*top), shownWorkAreas()) > 0)
        top->setProperty(kOverTheWorkProperty, placeOf(*top));
}

} // namespace

void placeFloatingWindowClear(TWindow& window, bool keepOffOthers) {
    placeClearOf(window, keepOffOthers, tMovedFrom::itsOwnPlace);
}

namespace {

void placeClearOfTheRest(TWindow& window, bool keepOffOthers, tMovedFrom movedFrom) {
    QWidget* top = widgetOf(window);
    if (!top || !isPlacedFloatingWindow(*top))
        return;
    auto* aligned = dynamic_cast<MAlignedWindow*>(&window);
    const short choice = aligned && aligned->IsFloating() ? aligned->AlignmentChoice() : short(kAlignNone);
    if (choice == kAlignWholeDisplay)
        return;
    if (standsWhereTheOperatorPutIt(*top))
        return keepTheOperatorsPlaceOnItsDisplay(*top);
    const auto room = [&] { return placementRoomFor(*top, displayFor(*top)); };
    // Shown, it also keeps off the floating windows already there when its alignment allows.
    const auto clearAt = [&](const tGlobalRect& cover) {
        const tPlacementRoom now = room();
        return standsClear(cover, now) && (!keepOffOthers || coveredArea(cover, now.others) == 0);
    };
    // Moved aside for controls that are gone now (another mode's), the window goes back, unless
    // another floating window stands there meanwhile (placed there by Reset Floating Windows).
    const std::optional<QRect> own = movedFromPlace(*top);
    for (const QRect& back : movedFrom == tMovedFrom::itsOwnPlace ? placesToGoBackTo(*top) : std::vector<QRect>{})
        if (clearAt(coverAt(*top, back)) && coveredArea(coverAt(*top, back), room().others) == 0) {
            putAt(*top, back);
            top->setProperty(kRuledPlaceProperty, QVariant());
            return;
        }
    if (clearAt(coverOf(*top)))
        return;
    const QRect before = own.value_or(placeOf(*top)), standing = placeOf(*top);
    // Where it stands over no control, it keeps its place unless another covers less of the others:
    // shown again where it was, it stays where the rule last left it.
    const tGlobalRect standingCover = coverOf(*top);
    const bool standsOverNoControl = keepOffOthers && standsClear(standingCover, room());
    const tOthersCovered standingOverlap =
        standsOverNoControl ? othersCovered(standingCover, room().others) : tOthersCovered{};
    const auto moved = [&] {
        top->setProperty(kOwnPlaceProperty, before);
        top->setProperty(kStoodPlaceProperty, standing != before ? QVariant(standing) : QVariant());
        top->setProperty(kRuledPlaceProperty, placeOf(*top));
    };
    // Its alignment is only tried, not moved to: a window manager would report the move back,
    // and the window would be seen standing there.
    QRect from = standing;
    if (const std::optional<tGlobalRect> alignment =
            movedFrom == tMovedFrom::itsOwnPlace && choice >= kAlignUpperLeft && choice <= kAlignLowerRight
                ? aligned->AlignedFrame()
                : std::nullopt) {
        from = QRect(alignment->left, alignment->top, alignment->width(), alignment->height());
        if (clearAt(coverAt(*top, from))) {
            putAt(*top, from);
            return moved();
        }
    }
    // Over a control, or (as it is shown) over another floating window: the least move from its
    // alignment that clears both, or, with no room for that, the place covering the least of them.
    const tGlobalRect frame = coverAt(*top, from);
    const tPlacementRoom now = room();
    const tGlobalRect placed = clearPlace(frame, now, leastSizeOf(*top, frame, from));
    if (standsOverNoControl && !(standsClear(placed, now) && othersCovered(placed, now.others) < standingOverlap))
        return;
    setFramePlace(*top, from, frame, placed);
    moved();
}

// How much the shown floating windows cover of those behind them (listed first): how many are
// left with their top rows all hidden, how much of those rows is covered, how much of the whole.
using tOverlap = std::tuple<SInt64, SInt64, SInt64>;
tOverlap overlapAmong(const std::vector<TWindow*>& backToFront) {
    tOverlap overlap{0, 0, 0};
    for (auto behind = backToFront.begin(); behind != backToFront.end(); ++behind) {
        const tGlobalRect under = coverOf(*widgetOf(**behind));
        const tGlobalRect head = headOf(under);
        QRegion inSight(head.left, head.top, head.width(), head.height());
        for (auto front = std::next(behind); front != backToFront.end(); ++front) {
            const tGlobalRect over = coverOf(*widgetOf(**front));
            inSight -= QRect(over.left, over.top, over.width(), over.height());
            std::get<1>(overlap) += sharedArea(over, head);
            std::get<2>(overlap) += sharedArea(over, under);
        }
        std::get<0>(overlap) += inSight.isEmpty() ? 1 : 0;
    }
    return overlap;
}

// Back at its alignment, as Reset Floating Windows puts it.
void realign(TWindow& window) {
    if (auto* aligned = dynamic_cast<MAlignedWindow*>(&window); aligned && aligned->IsFloating() &&
                                                                aligned->AlignmentChoice() >= kAlignUpperLeft &&
                                                                aligned->AlignmentChoice() <= kAlignLowerRight)
        if (const std::optional<tGlobalRect> frame = aligned->AlignedFrame())
            putAt(*widgetOf(window), QRect(frame->left, frame->top, frame->width(), frame->height()));
}

// Where a window stands and what the rule remembers of its own place.
struct tPlacedWindow {
    QRect place;
    QVariant own, stood, ruled, overTheWork;
};

std::vector<tPlacedWindow> placesOf(const std::vector<TWindow*>& windows) {
    std::vector<tPlacedWindow> places;
    for (TWindow* window : windows) {
        const QWidget& top = *widgetOf(*window);
        places.push_back({placeOf(top), top.property(kOwnPlaceProperty), top.property(kStoodPlaceProperty),
                          top.property(kRuledPlaceProperty), top.property(kOverTheWorkProperty)});
    }
    return places;
}

void putBack(const std::vector<TWindow*>& windows, const std::vector<tPlacedWindow>& places) {
    for (std::size_t index = 0; index < windows.size(); ++index) {
        QWidget& top = *widgetOf(*windows[index]);
        putAt(top, places[index].place);
        top.setProperty(kOwnPlaceProperty, places[index].own);
        top.setProperty(kStoodPlaceProperty, places[index].stood);
        top.setProperty(kRuledPlaceProperty, places[index].ruled);
        top.setProperty(kOverTheWorkProperty, places[index].overTheWork);
    }
}

// Their controls laid out again at the sizes the windows have: a size given them lays them out
// as it comes, the one they had already does not.
void layOutAsTheyStand(const std::vector<TWindow*>& windows) {
    for (TWindow* window : windows)
        if (QWidget* top = widgetOf(*window))
            layOutAt(*top, top->size());
}

// How much the shown floating windows cover of what the operator works on behind them.
std::vector<tGlobalRect> shownWorkAreas() {
    tPlacementRoom room;
    keepOffWorkAreas(room);
    return room.workArea;
}

SInt64 workCoveredBy(const std::vector<TWindow*>& windows) {
    const std::vector<tGlobalRect> work = shownWorkAreas();
    SInt64 covered = 0;
    for (TWindow* window : windows)
        covered += coveredArea(coverOf(*widgetOf(*window)), work);
    return covered;
}

// Marks the windows an arrangement left over the work: that place is their own from now on.
void markThoseOverTheWork(const std::vector<TWindow*>& windows) {
    const std::vector<tGlobalRect> work = shownWorkAreas();
    for (TWindow* window : windows)
        if (QWidget& top = *widgetOf(*window); coveredArea(coverOf(top), work) > 0) {
            top.setProperty(kOverTheWorkProperty, placeOf(top));
            top.setProperty(kOwnPlaceProperty, QVariant());
            top.setProperty(kRuledPlaceProperty, QVariant());
        }
}

// Places each in turn, back to front, as they would show one after another: each keeps off those
// placed before it, not off those still waiting at their alignments.
void placeInTurn(const std::vector<TWindow*>& backToFront) {
    for (TWindow* window : backToFront)
        widgetOf(*window)->setProperty(kAwaitingPlaceProperty, true);
    for (TWindow* window : backToFront) {
        widgetOf(*window)->setProperty(kAwaitingPlaceProperty, QVariant());
        placeFloatingWindowClear(*window, true);
    }
}

// The orders to try next after `order` (as the windows now stand, placed in that order): for each
// window left over the work, or over one placed before it, the order with it moved to the front,
// and the one with it moved before the first window it covers. The windows `all` holds beside
// them (at the operator's places) count as placed first.
std::vector<std::vector<TWindow*>> ordersPlacingEarlierThoseLeftOver(const std::vector<TWindow*>& order,
                                                                     const std::vector<TWindow*>& all) {
    const std::vector<tGlobalRect> work = shownWorkAreas();
    std::vector<tGlobalRect> fixed;
    for (TWindow* window : all)
        if (std::ranges::find(order, window) == order.end())
            fixed.push_back(coverOf(*widgetOf(*window)));
    std::vector<std::vector<TWindow*>> orders;
    for (auto placed = order.begin(); placed != order.end(); ++placed) {
        const tGlobalRect cover = coverOf(*widgetOf(**placed));
        const auto under = std::find_if(
            order.begin(), placed, [&](TWindow* before) { return sharedArea(cover, coverOf(*widgetOf(*before))) > 0; });
        const bool overTheWork = coveredArea(cover, work) > 0 || coveredArea(cover, fixed) > 0;
        if (!overTheWork && under == placed)
            continue;
        // Placed first, or just before the first one it covers.
        for (const auto to : {order.begin(), overTheWork ? order.begin() : under}) {
            std::vector<TWindow*>& next = orders.emplace_back(order);
            const auto at = [&](auto from) { return next.begin() + (from - order.begin()); };
            std::rotate(at(to), at(placed), at(placed) + 1);
        }
    }
    return orders;
}

// Which arrangement of the shown floating windows is given them: the one covering least, or
// (as one more window shows) only one leaving them all clear of one another.
enum class tArrangementKept { coveringLeast, allClear };

// Arranges the shown floating windows as Reset Floating Windows does (see the header); whether an
// arrangement was given them.
bool arrangeShownFloatingWindows(tArrangementKept kept);

} // namespace

void placeShownFloatingWindowsAsShown() { arrangeShownFloatingWindows(tArrangementKept::coveringLeast); }

namespace {

bool arrangeShownFloatingWindows(tArrangementKept kept) {
    // Back to front: all of them, and those to be placed.
    std::vector<TWindow*> all, shown;
    for (TWindow* window : windowsFrontToBack())
        if (const QWidget* top = widgetOf(*window); top && top->isVisible() && isPlacedFloatingWindow(*top)) {
            all.insert(all.begin(), window);
            if (!standsWhereTheOperatorPutIt(*top))
                shown.insert(shown.begin(), window);
        }
    if (shown.empty())
        return false;
    const std::vector<tPlacedWindow> asTheyStood = placesOf(shown);
    // Placed again, each keeps off the work as far as there is room now.
    for (TWindow* window : shown)
        widgetOf(*window)->setProperty(kOverTheWorkProperty, QVariant());
    // The arrangements are tried without moving the windows; the one kept is given them at the end.
    std::map<const QWidget*, QRect> triedPlaces;
    for (TWindow* window : shown)
        triedPlaces[widgetOf(*window)] = widgetOf(*window)->geometry();
    gTriedPlaces = &triedPlaces;
    const std::vector<tPlacedWindow> unplaced = placesOf(shown);
    placeInTurn(shown);
    markThoseOverTheWork(shown);
    // What an arrangement costs: how much the windows cover of one another, those at the
    // operator's places too, then of the work.
    const auto costOf = [&] { return std::pair(overlapAmong(all), workCoveredBy(shown)); };
    std::pair<tOverlap, SInt64> cost = costOf();
    std::vector<tPlacedWindow> best = placesOf(shown);
    const std::vector<std::vector<TWindow*>> nextOrders = ordersPlacingEarlierThoseLeftOver(shown, all);
    bool reordered = false;
    // Placed at their own sizes, back to front, the first ones may leave no room for the later
    // ones. Packed from the top, cut to their least sizes or the largest placed first, they may
    // all stand clear, or cover less of one another: the arrangement covering least is kept. One
    // placed in another order than Tab shows them is kept only when it leaves them all clear, so
    // that a second Tab leaves each where it stood. Kept off the work, they may find no room
    // clear of one another where they would find it over the work: only then are they tried
    // again as though the work were not there.
    std::vector<TWindow*> largestFirst = shown;
    std::ranges::stable_sort(largestFirst, std::greater<>(), [](TWindow* window) {
        const QSize least = leastSizeOf(*widgetOf(*window));
        return SInt64(least.width()) * least.height();
    });
    for (const bool overTheWork : {false, true})
        for (const bool packed : {false, true})
            for (const bool cut : {false, true})
                for (const std::vector<TWindow*>* order : {&shown, &largestFirst}) {
                    const bool clearOfOneAnother = std::get<2>(cost.first) == 0;
                    if ((clearOfOneAnother && (overTheWork || cost.second == 0)) ||
                        (!overTheWork && !packed && !cut && order == &shown))
                        continue;
                    putBack(shown, unplaced);
                    if (cut)
                        for (TWindow* window : shown) {
                            QWidget& top = *widgetOf(*window);
                            const QRect inside = placeOf(top);
                            putAt(top, QRect(inside.topLeft(), leastSizeOf(top).boundedTo(inside.size())));
                            realign(*window);
                        }
                    gPackingFromTheTop = packed;
                    gIgnoringWorkAreas = overTheWork;
                    placeInTurn(*order);
                    gPackingFromTheTop = gIgnoringWorkAreas = false;
                    markThoseOverTheWork(shown);
                    if (const auto covered = costOf();
                        covered < cost && (order == &shown || std::get<2>(covered.first) == 0)) {
                        cost = covered;
                        best = placesOf(shown);
                        reordered = order != &shown;
                    }
                }
    // A window placed late may find taken the one place clear for it (the only one its size fits,
    // as at its alignment): while no order leaves them all clear of one another and of the work,
    // one left over the work or another is placed earlier, an order not tried yet each time.
    std::vector<std::vector<TWindow*>> tried{shown};
    for (std::vector<std::vector<TWindow*>> next = nextOrders;
         tried.size() <= 2 * shown.size() && !(std::get<2>(cost.first) == 0 && cost.second == 0);) {
        const auto untried = std::ranges::find_if(
            next, [&](const std::vector<TWindow*>& order) { return std::ranges::find(tried, order) == tried.end(); });
        if (untried == next.end())
            break;
        const std::vector<TWindow*>& order = tried.emplace_back(*untried);
        putBack(shown, unplaced);
        placeInTurn(order);
        markThoseOverTheWork(shown);
        if (const auto covered = costOf(); covered < cost && std::get<2>(covered.first) == 0) {
            cost = covered;
            best = placesOf(shown);
            reordered = true;
        }
        next = ordersPlacingEarlierThoseLeftOver(order, all);
    }
    if (kept == tArrangementKept::allClear && std::get<2>(cost.first) != 0) {
        gTriedPlaces = nullptr;
        putBack(shown, asTheyStood);
        layOutAsTheyStand(shown);
        return false;
    }
    // Placed in another order, a window shown again by Tab before those it made room for would
    // go back to its alignment: the places found are the windows' own from now on.
    if (reordered)
        for (tPlacedWindow& placed : best)
            placed.own = placed.ruled = QVariant();
    // Where they stood before the arrangement is no place to go back to: it moved them off it.
    for (tPlacedWindow& placed : best)
        placed.stood = QVariant();
    gTriedPlaces = nullptr;
    putBack(shown, best);
    layOutAsTheyStand(shown);
    // Each window was placed clear of the controls of those placed before it only: one placed
    // earlier may lie over the working buttons of a floating window placed after it.
    if (std::ranges::any_of(shown, [](TWindow* window) { return holdsKeepClearControls(*widgetOf(*window)); }))
        placeShownFloatingWindowsLater();
    return true;
}

} // namespace

void placeShownFloatingWindowsAsShownLater() {
    gPlacingAgainAsShown = true;
    placeShownFloatingWindowsLater();
}

void keepShownFloatingWindowsClearLater() { placeShownFloatingWindowsLater(); }

void keepFloatingWindowsOff(QWidget& widget, std::function<QRect()> area) {
    std::vector<tWorkArea>& areas = workAreas();
    std::erase_if(areas, [&](const tWorkArea& work) { return !work.widget || work.widget == &widget; });
    if (area)
        areas.push_back({&widget, std::move(area)});
}

void keepFloatingWindowsOff(QWidget& widget, const QRect& area) {
    keepFloatingWindowsOff(
        widget, area.isEmpty() ? std::function<QRect()>() : [area] { return area; });
}

void watchKeepClearControls(QWidget& root) {
    std::vector<QPointer<QWidget>>& known = keepClearControls();
    std::erase_if(known, [](const QPointer<QWidget>& control) { return control.isNull(); });
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* widget : widgets)
        if (isKeepClearControl(*widget) && std::find(known.begin(), known.end(), widget) == known.end()) {
            new CKeepClearWatch(*widget);
            known.emplace_back(widget);
        }
}

namespace {

bool coversAnotherFloatingWindow(const QWidget& top) {
    return coveredArea(coverOf(top), placementRoomFor(top, displayFor(top)).others) > 0;
}

// The frame a floating window was placed with as it showed, as Qt knew it then.
constexpr char kShownWithFrameProperty[] = "shownWithFrame";

QVariant frameAround(const QWidget& top) {
    const QRect frame = top.frameGeometry(), inside = top.geometry();
    return QVariant::fromValue(QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                                        frame.right() - inside.right(), frame.bottom() - inside.bottom()));
}

// A window placed as it showed, before a window manager framed it, measured no title bar. A
// floating window framed otherwise than it was placed with is placed again counting the frame, so
// that its title bar keeps off the controls too and Tab, showing it again with that frame known,
// finds it standing clear where it stood. The window manager frames it again at each show, alike:
// that leaves it where the show placed it among the others. Any other window is only kept wholly
// on its display, title bar included.
void placeWindowsAgainOnceFramed() {
    static QPointer<QCoreApplication> watching;
    if (!qApp || watching == qApp)
        return;
    watching = qApp;
    watchWindowFrames([](QWidget& top) {
        // Any other window placed by its inside: a title bar put above the display's top would
        // leave the window out of the operator's reach.
        if (!isPlacedFloatingWindow(top))
            return keepTheFrameOnItsDisplay(top);
        if (top.property(kShownWithFrameProperty) == frameAround(top))
            return;
        top.setProperty(kShownWithFrameProperty, frameAround(top));
        for (TWindow* window : windowsFrontToBack())
            if (widgetOf(*window) == &top) {
                placeClearOf(*window, true, tMovedFrom::whereItStands);
                // Its title bar counted, it may find no room off the others where it was
                // arranged with them unframed: they are arranged again, as it shows.
                if (coversAnotherFloatingWindow(top))
                    arrangeShownFloatingWindows(tArrangementKept::allClear);
                return;
            }
    });
}

// Set while floating windows a window hid are shown again where they stood.
bool gShowingAgainWhereTheyStood = false;

// The place a window takes as it shows, by its kind.
void placeAsItShows(TWindow& window, QWidget& top) {
    if (isPlacedFloatingWindow(top)) {
        placeFloatingWindowClear(window, !gShowingAgainWhereTheyStood);
        // Over another window for want of room at the sizes they stand at: cut to their least
        // sizes and arranged again, they may all stand clear (the session queue beside the
        // school window and the package buttons at 1366 x 768).
        if (!gShowingAgainWhereTheyStood && coversAnotherFloatingWindow(top))
            arrangeShownFloatingWindows(tArrangementKept::allClear);
        top.setProperty(kShownWithFrameProperty, frameAround(top));
    } else if (top.property(kPlaceClearProperty).toBool()) {
        placeQuestionClear(top);
    } else if ((isPosingModally(window) && standsAtItsResourcePlace(top)) ||
               top.property(kOverItsWindowProperty).toBool()) {
        placeOverItsWindow(top, windowAskedFrom(top));
    } else if (opensAtTheDisplaysCorner(top)) {
        // Along the top, not centred down as well: a task window (Utilities) leaves room below it
        // for the windows it opens in turn.
        placeOverItsWindow(top, windowAskedFrom(top), tFirstLook::alongTheTop);
        keepTheFrameOnItsDisplay(top);
    } else if (top.windowType() == Qt::Window || top.windowType() == Qt::Dialog) {
        keepOnItsDisplay(top);
    }
}

} // namespace

void noteWindowPlacementEvent(TWindow& window, int qtEventType) {
    QWidget* top = widgetOf(window);
    if (!top)
        return;
    watchFloatingWindowsAtWork();
    placeWindowsAgainOnceFramed();
    if (qtEventType == QEvent::Show)
        placeAsItShows(window, *top);
    // A window that is a control in use, or holds some, now stands somewhere else.
    if (top->isVisible() && (top->property(kKeepClearProperty).toBool() || holdsKeepClearControls(*top)))
        placeShownFloatingWindowsLater();
}

void showAgainWhereTheyStood(const std::function<void()>& show) {
    const bool showing = std::exchange(gShowingAgainWhereTheyStood, true);
    show();
    gShowingAgainWhereTheyStood = showing;
}

void placeOverTheWindowAsking(QWidget& top) {
    watchFloatingWindowsAtWork();
    placeOverItsWindow(top, windowAskedFrom(top));
}

std::vector<tGlobalRect> areasInUseOnScreen() {
    tPlacementRoom room;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip)
            continue;
        if (top->property(kKeepClearProperty).toBool() || top->isModal())
            room.keepClear.push_back(globalRectOf(top->frameGeometry()));
        else
            keepClearOfControlsIn(room, *top);
    }
    return room.keepClear;
}

std::vector<tGlobalRect> workAreasOnScreen() { return shownWorkAreas(); }

bool placeClearOfAreas(QWidget& top, const std::vector<tGlobalRect>& areas) {
    tPlacementRoom room = placementRoomFor(top, displayFor(top));
    room.keepClear = areas;
    room.others.clear();
    room.keepOff.clear();
    const tGlobalRect frame = coverOf(top);
    if (standsClear(frame, room))
        return true;
    const tGlobalRect placed = clearPlace(frame, room, leastSizeOf(top, frame));
    setFramePlace(top, frame, placed);
    return standsClear(placed, room);
}

unsigned long placementPassesSoFar() { return gPlacementPasses; }
