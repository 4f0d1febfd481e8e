/*
 * Shows a document measured in real units in a widget sized by the zoom scale. By default a new
 * real size or zoom level leads to AdjustFrame, which resizes the widget. DoZoom changes the
 * level, resizes, scrolls, and then starts a timer that steps fOutlineFrame through fOutlines,
 * while Draw paints the current outline over the content. The animation is over once the index
 * reaches the list's end, which also holds at the start, when the list is empty.
 */
#include "windows/layout/ScalableView.h"

#include "platform/framework/KeyEvents.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace {

QWidget* widgetOf(const TView& view) { return qobject_cast<QWidget*>(view.GetWidgetObject()); }

// The scroller around the view's widget, when it lies in one.
QScrollArea* scrollerOf(QWidget* widget) {
    // Qt places a scrolled widget inside the scroll area's viewport, so the scroll area is the
    // widget's grandparent.
    QWidget* viewport = widget ? widget->parentWidget() : nullptr;
    return viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
}

} // namespace

QScrollArea* TScalableView::GetScroller() const { return scrollerOf(widgetOf(*this)); }

TScalableView::TScalableView() {
    fZoomTimer.setInterval(kZoomFrameMilliseconds);
    QObject::connect(&fZoomTimer, &QTimer::timeout, [this] { NextZoomFrame(); });
}

TScalableView::~TScalableView() = default;

void TScalableView::DoPostCreate() {
    TDrawnView::DoPostCreate();
    SetRealSize({IntToFixed(1000), IntToFixed(1000)});
    AdjustFrame();
}

void TScalableView::SetRealSize(const CLongPoint_AC& size) {
    // An unchanged size stops here, so RealSizeChanged and its overrides run just for real
    // changes.
    if (size == fRealSize)
        return;
    fRealSize = size;
    RealSizeChanged();
}

void TScalableView::ZoomFactorChanged() {
    AdjustFrame();
    Invalidate();
}

QSize TScalableView::ViewSize() const {
    CLongPoint_AC size = GetRealSize();
    fZoom.Real2ViewPt(size);
    return {std::max(size.h, 0), std::max(size.v, 0)};
}

void TScalableView::AdjustFrame() {
    if (QWidget* widget = widgetOf(*this)) {
        widget->setFixedSize(ViewSize());
        widget->updateGeometry();
    }
}

bool TScalableView::CanZoom(bool zoomOut) const {
    const QSize size = GetSize();
    // The zoom scale takes height before width, the reverse of QSize; DoZoom swaps its points the
    // same way.
    return CZoomScale::CanZoom(zoomOut, {size.height(), size.width()});
}

short TScalableView::GetZoomCursorID(bool optionDown) const {
    if (!CanZoom(optionDown))
        return kNoZoomCursor;
    return optionDown ? kZoomOutCursor : kZoomInCursor;
}

QRect TScalableView::VisibleRect() const {
    QWidget* widget = widgetOf(*this);
    QScrollArea* scroller = scrollerOf(widget);
    if (!scroller)
        return GetExtent();
    // The scroll bars' values are the view's offset under the viewport: scrolled 300 across with a
    // viewport 400 wide, the rectangle starts at 300 and is 400 wide. The intersection trims it
    // when the view is smaller than the viewport.
    const QPoint origin(scroller->horizontalScrollBar()->value(), scroller->verticalScrollBar()->value());
    return QRect(origin, scroller->viewport()->size()).intersected(GetExtent());
}

QSize TScalableView::ShowingRoom() const {
    QScrollArea* scroller = scrollerOf(widgetOf(*this));
    return scroller ? scroller->viewport()->size() : GetSize();
}

bool TScalableView::DoZoom(bool zoomOut, QPoint where) {
    // Taken before the zoom, because the resize and scroll below change what is visible.
    const QRect visible = VisibleRect();
    const auto reveal = zoomAt(fZoom, zoomOut, {where.y(), where.x()}, {visible.height(), visible.width()});
    if (!reveal) {
        SysBeep(1);
        return false;
    }
    // Makes the click relative to the visible area: a click at (350, 200) with the area's corner
    // at (300, 150) becomes (50, 50).
    const QPoint centre = where - visible.topLeft();
    fOutlines = zoomOutlines({centre.y(), centre.x()}, {0, 0, visible.height(), visible.width()}, zoomOut, kZoomFrames);
    fOutlineFrame = 0;
    // The widget must have its new size before ScrollTo, since scroll bars clamp a value to their
    // present range.
    ZoomFactorChanged();
    ScrollTo(*reveal);
    fZoomTimer.start();
    return true;
}

void TScalableView::ScrollTo(const CLongRect_AC& reveal) {
    if (QScrollArea* scroller = scrollerOf(widgetOf(*this))) {
        scroller->horizontalScrollBar()->setValue(reveal.left);
        scroller->verticalScrollBar()->setValue(reveal.top);
    }
}

void TScalableView::StopZoomOutlines() {
    fZoomTimer.stop();
    // An index at the end is what IsAnimatingZoom reads as finished; the repaint then removes the
    // last outline.
    fOutlineFrame = fOutlines.size();
    Invalidate();
}

void TScalableView::NextZoomFrame() {
    // The timer stops on the step that passes the last outline, and the repaint below still runs,
    // to clear it.
    if (++fOutlineFrame >= fOutlines.size())
        fZoomTimer.stop();
    Invalidate();
}

void TScalableView::DoMouseCommand(const tMouseDown& mouse) {
    const bool zoomOut = (mouse.modifiers & optionKey) != 0;
    // Tested first, so a click beyond the last level is ignored without DoZoom's beep.
    if (CanZoom(zoomOut))
        DoZoom(zoomOut, mouse.where);
}

void TScalableView::Draw(QPainter& painter, const QRect& area) {
    TDrawnView::Draw(painter, area);
    DrawZoomOutline(painter);
}

void TScalableView::DrawZoomOutline(QPainter& painter) const {
    if (!IsAnimatingZoom())
        return;
    const CLongRect_AC& outline = fOutlines[fOutlineFrame];
    const QPoint origin = VisibleRect().topLeft();
    painter.save();
    // White combined by XOR inverts the colours beneath, so the outline shows on both light and
    // dark content.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // QRect counts both corner points as inside, hence the 1 taken off right and bottom. The
    // outlines are relative to the visible area and are moved to its place in the view.
    painter.drawRect(
        QRect(QPoint(outline.left, outline.top), QPoint(outline.right - 1, outline.bottom - 1)).translated(origin));
    painter.restore();
}
