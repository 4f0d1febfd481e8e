#include "windows/app/ScriptCommandHostOnScreen.h"

#include "windows/framework/Widgets.h"
#include "windows/framework/WindowStacking.h"
#include "windows/framework/FrontMenuWindow.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/school/SessionPrintWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

void TScriptCommandHostOnScreen::BringStationToFront() {
    // Every window comes up where the operator left it among the others: a backdrop stays behind
    // the window it serves, the floating windows over it.
    raiseWindowsAsStacked();
    // A modal question waits for the operator's answer; else the window last active, else the
    // front shown window that takes the keys (no floating palette, no backdrop).
    QWidget* keys = QApplication::activeModalWidget();
    if (!keys)
        keys = QApplication::activeWindow();
    if (!keys)
        if (TWindow* front = frontMenuWindow())
            keys = widgetOf(*front);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!keys && window->isVisible() && !window->isMinimized() && window->windowType() == Qt::Window &&
            !window->testAttribute(Qt::WA_ShowWithoutActivating))
            keys = window;
    if (keys)
        keys->activateWindow();
}

void TScriptCommandHostOnScreen::RefreshReviewCounter() {
    if (TPreviewImageWindow* review = findPreviewImageWindow())
        review->UpdateCounterValue();
}

void TScriptCommandHostOnScreen::DismissBarcodeWaitWindow() {
    TWindow* wait = findWindowByIdentifier(kBarcodeWaitWindowID);
    TView* button = wait ? wait->FindSubView(kBarcodeWaitButtonID) : nullptr;
    // Pressed as the operator would press it, so the window ends its pose as it does then.
    if (auto* widget = button ? widgetOf<QAbstractButton>(*button) : nullptr)
        widget->click();
}

bool TScriptCommandHostOnScreen::ModalWindowIsUp() { return QApplication::activeModalWidget() != nullptr; }

void TScriptCommandHostOnScreen::PointOfSaleReply(const std::string& command) { pointOfSaleReplyOnScreen(command); }
