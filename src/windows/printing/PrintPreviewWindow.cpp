/*
 * Shows one offscreen page in a window that is not modal. showInPrintPreviewWindow closes the
 * window the caller still holds, makes a new one, hands it the page and gives it the keys. Enter,
 * Return, Escape and a click on the framed picture all lead to DoCloseThisWindow. Close brings
 * back the floating windows that DoPostCreate hid and disposes of the page.
 */
#include "windows/printing/PrintPreviewWindow.h"

#include "platform/framework/KeyEvents.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"

#include <QPainter>
#include <QTimer>

namespace {

constexpr OSType kPicture = fourCC("view");

} // namespace

void TPrintPreviewWindow::DoPostCreate() {
    TAlignWindow::DoPostCreate();
    fHiddenFloatWindows.Hide();
}

void TPrintPreviewWindow::DoKeyEvent(const tKeyEvent& event) {
    switch (event.character) {
    case 3:  // Enter
    case 13: // Return
    case 27: // Escape
        DoCloseThisWindow();
        return;
    default:
        TAlignWindow::DoKeyEvent(event);
    }
}

void TPrintPreviewWindow::Close() {
    fHiddenFloatWindows.ShowAgain();
    // The caller's unique_ptr can keep the closed window object alive, so the page is given up
    // here and not left to the destructor.
    if (auto* picture = findSubViewAs<TOffscreenPicture>(*this, kPicture))
        picture->DisposeOffscreen();
    TAlignWindow::Close();
}

void TPrintPreviewWindow::SetDrawOffscreen(vorn::tOwnedOffscreen offscreen) {
    if (auto* picture = findSubViewAs<TOffscreenPicture>(*this, kPicture))
        picture->SetOffscreen(std::move(offscreen));
}

GWorldPtr TPrintPreviewWindow::GetDrawOffscreen() const {
    // The cast is there because the search takes a view that is not const; nothing is changed. The
    // picture keeps ownership of the pointer returned.
    auto* picture = findSubViewAs<TOffscreenPicture>(const_cast<TPrintPreviewWindow&>(*this), kPicture);
    return picture ? picture->GetOffscreen() : nullptr;
}

void TFramedPagePicture::Draw(QPainter& painter, const QRect& area) {
    (void)area;
    if (!GetOffscreen())
        return;
    const tPlacement placement = PlacePicture(painter);
    DrawPicture(painter, placement, true);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom lines just outside the rectangle's size, so both
    // are pulled in by one: a picture 100 wide gets its lines in columns 0 and 99.
    painter.drawRect(placement.inView.adjusted(0, 0, -1, -1));
}

void TFramedPagePicture::DoMouseCommand(const tMouseDown&) {
    // The close waits for the next pass of the event loop, so the view is not torn down while it
    // still handles the click. If the view has gone by then, the reference gives null and nothing
    // happens.
    QTimer::singleShot(0, [ref = Reference()] {
        runAsEvent([&] {
            if (auto* view = static_cast<TView*>(ref.get()))
                if (auto* window = dynamic_cast<TPrintPreviewWindow*>(view->GetWindow()))
                    window->DoCloseThisWindow();
        });
    });
}

// Overridden so that a copy keeps the frame; the base fields come over through CopyInto.
std::unique_ptr<TOffscreenPicture> TFramedPagePicture::Clone() const {
    auto clone = std::make_unique<TFramedPagePicture>();
    CopyInto(*clone);
    return clone;
}

TPrintPreviewWindow* showInPrintPreviewWindow(std::unique_ptr<TPrintPreviewWindow>& window,
                                              vorn::tOwnedOffscreen offscreen) {
    // The old window goes first: its Close shows the floating windows again, and the new window's
    // DoPostCreate then hides them. The other order would leave them showing over the new preview.
    if (window) {
        window->DoCloseThisWindow();
        window.reset();
    }
    try {
        std::unique_ptr<TWindow> made = NewTemplateWindow(kPrintPreviewWindowViewID);
        if (auto* preview = dynamic_cast<TPrintPreviewWindow*>(made.get())) {
            // Ownership passes on only after the cast succeeds; a window of another class stays
            // with made and is destroyed.
            made.release();
            window.reset(preview);
        }
    } catch (const TFailure&) {
    }
    if (!window)
        return nullptr;
    window->SetDrawOffscreen(std::move(offscreen));
    window->Show(true);
    window->Select();
    // A floating window shows without taking the keys; this one must, for Return and Escape.
    if (QWidget* widget = widgetOf(*window)) {
        widget->activateWindow();
        widget->setFocus();
    }
    return window.get();
}

void registerPrintPreviewWindowClasses() {
    registerViewClass<TPrintPreviewWindow>("TPrintPreviewWindow");
    registerViewClass<TFramedPagePicture>("TFramedPagePicture");
}
