/*
 * Sets up the full-screen preview windows and lays out the one-page window's strip and picture.
 * DoPostCreate makes the widget frameless and black and installs an event filter; from then on
 * Resize and Show events lead to Place, as SetPage does. Place measures the strip, lets
 * placePreview work out the rectangles and applies them.
 */
#include "windows/printing/PreviewWindows.h"

#include "windows/framework/ViewClasses.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"

#include <QEvent>
#include <QPalette>

namespace {

constexpr OSType kStrip = fourCC("buts");
constexpr OSType kPicture = fourCC("view");

// The window owns its watcher through fResizeWatcher, so the reference held here lasts as long as
// the watcher does.
class CResizeWatcher : public QObject {
public:
    explicit CResizeWatcher(TPagePreviewWindow& window) : fWindow(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            fWindow.Place();
        // The base answers false, so the event still reaches the widget after the views are
        // placed.
        return QObject::eventFilter(watched, event);
    }

private:
    TPagePreviewWindow& fWindow;
};

QWidget* subWidget(TView& window, OSType identifier) {
    const TView* view = window.FindSubView(identifier);
    return view ? widgetOf(*view) : nullptr;
}

} // namespace

tPreviewPlacement placePreview(QSize window, QSize strip, QSize page, bool fitSmall) {
    tPreviewPlacement placement;
    placement.strip =
        QRect((window.width() - strip.width()) / 2, window.height() - strip.height(), strip.width(), strip.height());
    const QRect area(0, 0, window.width(), window.height() - strip.height());
    placement.picture = area;
    // Both sides must be strictly smaller. A 1000 by 800 window with a 400 by 100 strip leaves an
    // area of 1000 by 700; a 600 by 500 page then sits at (200, 100), while a page 1000 wide gets
    // the whole area.
    if (fitSmall && page.width() < area.width() && page.height() < area.height()) {
        placement.picture = QRect(QPoint(0, 0), page);
        placement.picture.moveCenter(area.center());
    }
    return placement;
}

void TFullScreenPreviewWindow::DoPostCreate() {
    TResizeToScreenWindow::DoPostCreate();
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    widget->setWindowFlag(Qt::FramelessWindowHint);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

TPagePreviewWindow::TPagePreviewWindow() = default;
// Defined here because the header only declares QObject, and the unique_ptr needs the full type to
// delete it.
TPagePreviewWindow::~TPagePreviewWindow() = default;

void TPagePreviewWindow::DoPostCreate() {
    TFullScreenPreviewWindow::DoPostCreate();
    if (QWidget* widget = widgetOf(*this)) {
        fResizeWatcher = std::make_unique<CResizeWatcher>(*this);
        widget->installEventFilter(fResizeWatcher.get());
    }
    Place();
}

void TPagePreviewWindow::SetPage(QSize page, bool fitSmall) {
    fPage = page;
    fFitSmall = fitSmall;
    Place();
}

void TPagePreviewWindow::Place() {
    QWidget* widget = widgetOf(*this);
    QWidget* strip = subWidget(*this, kStrip);
    QWidget* picture = subWidget(*this, kPicture);
    if (!widget || !strip)
        return;
    // A strip wider than the window is cut to its width, so the centred left edge cannot turn
    // negative.
    const QSize stripSize(std::min(strip->sizeHint().width(), widget->width()), strip->sizeHint().height());
    const tPreviewPlacement placement = placePreview(widget->size(), stripSize, fPage, fFitSmall);
    strip->setGeometry(placement.strip);
    if (picture)
        picture->setGeometry(placement.picture);
}

void registerPreviewWindowClasses() {
    registerViewClass<TFullScreenPreviewWindow>("TFullScreenPreviewWindow");
    registerViewClass<TPagePreviewWindow>("TPagePreviewWindow");
    registerViewClass<TShowPreviewWindow>("TShowPreviewWindow");
}
