/*
 * Poses the barcode sitting's start and wait windows, each centred on its display, and turns how
 * they end into an answer or into gAbortOperation.
 */
#include "windows/app/BarcodeApplicationOnScreen.h"

#include "windows/framework/Grids.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "windows/shared/SharedWindows.h"
#include "sittings/CompanionMessages.h"
#include "utilities/operator/LogFile.h"

#include <QWidget>

namespace {

// Centred on the display that holds the largest part of the window.
void centreOnItsDisplay(TWindow& window) {
    QWidget* widget = widgetOf(window);
    if (!widget)
        return;
    // Sized first, since the centring needs the final frame size.
    widget->adjustSize();
    const tGlobalRect display = fullDisplayOf(*widget);
    // The offset counts from the display's own corner: with the display's left at 1920 and an
    // offset of 400 the window goes to 2320.
    const QPoint offset = centredOnDisplay(QSize(display.width(), display.height()), widget->frameGeometry().size());
    widget->move(display.left + offset.x(), display.top + offset.y());
}

} // namespace

bool TBarcodeApplicationOnScreen::ConfirmStart() {
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(kBarcodeStartViewID);
    if (!window)
        return false;
    centreOnItsDisplay(*window);
    return PoseModally(*window) == kOKIdentifier;
}

void TBarcodeApplicationOnScreen::WaitUntilDone() {
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(kBarcodeWaitViewID);
    if (!window) {
        // With no window there is no wait, so the sitting is aborted.
        gAbortOperation = true;
        return;
    }
    centreOnItsDisplay(*window);
    if (auto* arrows = findSubViewAs<TChasingArrows>(*window, fourCC("carw")))
        arrows->Start();
    const OSType answer = PoseModally(*window);
    if (answer == kCancelIdentifier) {
        writeToLogFile("The operator stopped the wait for the barcode program.");
        gAbortOperation = true;
        mySendDummyEvent(fourCC("quit"));
    }
    // Also reached when the window was dismissed by something other than Stop.
    if (!gBarcodeAppDone)
        gAbortOperation = true;
}
