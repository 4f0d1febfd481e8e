/*
 * Opens and closes the colour values window and feeds it the pixel under the mouse.
 * followMouseForRGBValues puts an event filter on a widget, and the filter passes each mouse move
 * to showRGBValuesAt, which looks the window up by identifier and does nothing while it is missing
 * or hidden.
 */
#include "windows/review/RGBValuesUnderMouse.h"

#include "windows/droppage/RGBValuesWindow.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

namespace {

std::unique_ptr<TWindow>& valuesWindowSlot() {
    static std::unique_ptr<TWindow> window;
    return keptWindow(window);
}

class CFollowMouse : public QObject {
public:
    explicit CFollowMouse(QWidget& widget) : fWidget(widget) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &fWidget && event->type() == QEvent::MouseMove)
            showRGBValuesAt(fWidget, static_cast<QMouseEvent*>(event)->position().toPoint());
        // False lets the move go on to the widget, which still handles it as usual.
        return false;
    }

private:
    QWidget& fWidget;
};

} // namespace

TWindow* openRGBValuesWindow() {
    std::unique_ptr<TWindow>& slot = valuesWindowSlot();
    // A window already open under this identifier is used before the slot is filled, so no second
    // one is made.
    TWindow* window = findWindowByIdentifier(kRGBValuesWindowID);
    if (!window) {
        if (!slot)
            slot = NewTemplateWindowOrNull(kRGBValuesViewID);
        window = slot.get();
    }
    if (!window)
        return nullptr;
    window->Show(true);
    window->Select();
    return window;
}

void closeRGBValuesWindow() { valuesWindowSlot().reset(); }

void showRGBValuesAt(QWidget& widget, QPoint where) {
    auto* window = dynamic_cast<TRGBValuesWindow*>(findWindowByIdentifier(kRGBValuesWindowID));
    TRGBValuesView* values = window && window->IsShown() ? window->GetValuesView() : nullptr;
    // While a button is held Qt also reports moves outside the widget, where there is no pixel to
    // grab.
    if (!values || !widget.rect().contains(where))
        return;
    // The colour as drawn on the screen: the picture with its colour, frame and placeholder.
    const QImage pixel = widget.grab(QRect(where, QSize(1, 1))).toImage();
    if (pixel.isNull())
        return;
    const QColor colour = pixel.pixelColor(0, 0);
    // Point takes the vertical value first: x 30, y 12 goes in as {12, 30}.
    values->SetRGBValues(Point{SInt16(where.y()), SInt16(where.x())}, colour.red(), colour.green(), colour.blue());
}

std::unique_ptr<QObject> followMouseForRGBValues(QWidget& widget) {
    // Without tracking Qt sends moves only while a button is down.
    widget.setMouseTracking(true);
    auto follow = std::make_unique<CFollowMouse>(widget);
    widget.installEventFilter(follow.get());
    return follow;
}
