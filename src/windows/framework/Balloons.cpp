/*
 * Shows a view's balloons in place of the platform's tooltips. Making a balloon behaviour on a
 * view with a widget installs a watcher on that widget, which catches the tooltip event and goes
 * through the view's behaviours for the one under the mouse. That behaviour supplies the hot area,
 * the text and the placement choice; balloonTextBox turns them into a box in window coordinates,
 * whose top left corner, made global, is where the tip is put. The subclasses change only where
 * the text comes from, which area is hot and when the balloon may show.
 */
#include "windows/framework/Balloons.h"

#include "windows/framework/ChildObjects.h"
#include "windows/framework/Tracker.h"
#include "windows/framework/Widgets.h"
#include "platform/resources/AppResources.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPalette>
#include <QToolTip>

namespace {

constexpr OSType kGridBalloonBehavior = 0x20202020; // four spaces

// The right and bottom edges are exclusive, unlike QRect's own right() and bottom(), which name
// the last column and row.
QRect fromEdges(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// Shows the balloon of the view's first enabled balloon behaviour whose hot area holds the point
// where the platform asks for the widget's tooltip; one watcher a widget.
class CBalloonWatcher : public QObject {
public:
    // The watcher is a child of the widget and is freed with it; further behaviours on the same
    // view share it, as it reads the view's list at each event.
    static void watch(TView& view, QWidget& widget) {
        if (!findOwnChild<CBalloonWatcher>(widget))
            new CBalloonWatcher(view, widget);
    }

    // The first enabled balloon under the mouse decides: if it may not show now, the tip is hidden
    // and later behaviours are not tried. Once the view and widget are found, the event is
    // consumed even without a balloon, so the widget's own tooltip does not appear.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* view = static_cast<TView*>(fView.get());
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!view || !widget)
            return false;
        const QPoint mouse = static_cast<QHelpEvent&>(*event).pos();
        for (TBehavior* behavior : view->GetBehaviors()) {
            auto* balloon = dynamic_cast<TShowBalloonBehavior*>(behavior);
            if (balloon && balloon->IsEnabled() && balloon->GetHotArea().contains(mouse)) {
                if (balloon->MayShow())
                    show(*balloon, *widget, mouse);
                else
                    QToolTip::hideText();
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }

private:
    CBalloonWatcher(TView& view, QWidget& widget) : QObject(&widget), fView(view.Reference()) {
        widget.installEventFilter(this);
        watchMouseButtons();
        // The tooltip palette belongs to the whole program, so it is set once, with the first
        // watcher.
        static const bool balloonLook = [] {
            // Light yellow with black text: the program's tooltips are all balloons.
            QPalette palette = QToolTip::palette();
            palette.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0x7F));
            palette.setColor(QPalette::ToolTipText, Qt::black);
            QToolTip::setPalette(palette);
            return true;
        }();
        (void)balloonLook;
    }

    static void show(TShowBalloonBehavior& balloon, QWidget& widget, QPoint mouse) {
        const QString text = QString::fromStdString(balloon.GetInfoString());
        const QFontMetrics metrics(QToolTip::font());
        QWidget* window = widget.window();
        const QPoint offset = widget.mapTo(window, QPoint(0, 0));
        const QRect hot = balloon.GetHotArea();
        // Placement works in window coordinates, so the hot area and the mouse, both in the
        // widget's, are moved by the widget's offset first.
        const QRect box = balloonTextBox(balloon.GetWhere(), metrics.height(), metrics.horizontalAdvance(text),
                                         hot.translated(offset), mouse + offset, window->width());
        // An unknown placement gives an empty box. Empty text needs its own test, because its box
        // is still five pixels wide.
        if (box.isEmpty() || text.isEmpty()) {
            QToolTip::hideText();
            return;
        }
        const QPoint corner = window->mapToGlobal(box.topLeft());
        // The hot area goes in the widget's own coordinates here; Qt hides the tip once the mouse
        // leaves it.
        QToolTip::showText(corner, text, &widget, hot);
        // The platform puts its tip beside the cursor, by the cursor's size: the balloon goes
        // where it was placed.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("QTipLabel") && top->isVisible())
                top->move(corner);
    }

    CHandlerRef fView;
};

} // namespace

// Places 1 to 3 line up with the left edge of the hot area and 4 to 6 with the right edge, each at
// the top, middle and bottom; 7 and 8 sit above the mouse, to its left and right. With h 16, w 60
// and a hot area at (100, 200) of 80 by 20, place 1 spans 100 to 165 across and 190 to 208 down.
QRect balloonTextBox(short where, int h, int w, const QRect& e, QPoint m, int windowWidth) {
    const int left = e.left(), top = e.top(), right = e.left() + e.width(), bottom = e.top() + e.height();
    const int middle = top + e.height() / 2;
    switch (where) {
    case 1:
        return fromEdges(left, top - 10, left + w + 5, top + h - 8);
    case 2:
        return fromEdges(left, middle - h / 2, left + w + 5, middle + h / 2);
    case 3:
        return fromEdges(left, bottom - 4, left + w + 5, bottom + h - 2);
    case 4:
        return fromEdges(right - w - 5, top - 10, right, top + h - 8);
    case 5:
        return fromEdges(right - w - 5, middle - h / 2, right, middle + h / 2);
    case 6:
        return fromEdges(right - w - 5, bottom - 4, right, bottom + h - 2);
    case 7:
        return fromEdges(m.x() - w - 5, m.y() - h, m.x(), m.y());
    case 8:
        return fromEdges(m.x(), m.y() - h, m.x() + w + 5, m.y());
    case kBalloonBelowCentred: {
        // With w 60 under an area at 100 that is 80 wide, the box runs from 107 to 172; in a
        // window 160 wide it is shifted to 95 to 160. The right edge is corrected last, so a box
        // wider than the window ends at the right edge and starts left of 0.
        int boxLeft = left + (e.width() - w) / 2 - 3, boxRight = boxLeft + w + 5;
        if (boxLeft < 0) {
            boxRight -= boxLeft;
            boxLeft = 0;
        }
        if (boxRight > windowWidth) {
            boxLeft -= boxRight - windowWidth;
            boxRight = windowWidth;
        }
        return fromEdges(boxLeft, bottom, boxRight, bottom + h + 2);
    }
    default:
        return {};
    }
}

QPoint findOffsetinWindow(const TView& view) {
    const QWidget* widget = widgetOf(view);
    return widget ? widget->mapTo(widget->window(), QPoint(0, 0)) : QPoint();
}

TShowBalloonBehavior::TShowBalloonBehavior(TView* view, short stringListID, short stringIndex, short where)
    : TShowBalloonBehavior(kBalloonBehavior, view, stringListID, stringIndex, where) {}

TShowBalloonBehavior::TShowBalloonBehavior(OSType identifier, TView* view, short stringListID, short stringIndex,
                                           short where)
    : TBehavior(identifier), fStringListID(stringListID), fStringIndex(stringIndex),
      fView(view ? view->Reference() : CHandlerRef()), fWhere(where) {
    // The widget must exist by now: without one no watcher is installed here, and nothing later in
    // this class installs it.
    if (QWidget* widget = view ? widgetOf(*view) : nullptr)
        CBalloonWatcher::watch(*view, *widget);
}

TView* TShowBalloonBehavior::GetView() const { return static_cast<TView*>(fView.get()); }

std::string TShowBalloonBehavior::GetInfoString() {
    Str255 text;
    GetIndString(text, fStringListID, fStringIndex);
    return text.toUtf8();
}

// Without a widget the area is empty and holds no point, so the balloon never comes up.
QRect TShowBalloonBehavior::GetHotArea() const {
    const QWidget* widget = GetView() ? widgetOf(*GetView()) : nullptr;
    return widget ? widget->rect() : QRect();
}

// The image position travels as the string index, which GetInfoString hands to the naming
// function; without a function the text is empty and no balloon shows.
TShowThumbnailBalloonBehavior::TShowThumbnailBalloonBehavior(TView* view, short stringListID, short imagePosition,
                                                             short where, BalloonImageName nameOf)
    : TShowBalloonBehavior(view, stringListID, imagePosition, where), fNameOf(std::move(nameOf)) {}

std::string TShowThumbnailBalloonBehavior::GetInfoString() { return fNameOf ? fNameOf(fStringIndex) : std::string(); }

TShowBCImageBalloonBehavior::TShowBCImageBalloonBehavior(TView* view, short where, std::string text)
    : TShowBalloonBehavior(view, 0, 0, where), fText(std::move(text)) {}

THGridViewBalloonBehavior::THGridViewBalloonBehavior(TView* gridView, const MBalloonGrid& grid, unsigned short,
                                                     QPoint cell)
    : TShowBalloonBehavior(kGridBalloonBehavior, gridView, 0, 0, kBalloonBelowCentred), fGrid(grid), fCell(cell) {}

// The text comes from the cell at y 2 with the same x, whatever the behaviour's own y: cell (5, 7)
// shows the text of (5, 2).
std::string THGridViewBalloonBehavior::GetInfoString() { return fGrid.GetCellText(QPoint(fCell.x(), 2)); }

// Only the one cell is hot, so a grid view can carry a behaviour for each of several cells.
QRect THGridViewBalloonBehavior::GetHotArea() const { return fGrid.CellRect(fCell); }

// While a mouse button is down, as in a drag over the grid, the watcher hides the tip instead.
bool THGridViewBalloonBehavior::MayShow() const { return !isMouseButtonDown(); }
