#include "windows/app/ScriptCommandHostOnScreen.h"

#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/school/SessionPrintWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

#include <vector>

void TScriptCommandHostOnScreen::BringStationToFront() {
    std::vector<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !window->isMinimized())
            shown.push_back(window);
    for (QWidget* window : shown)
        window->raise();
    // A modal question waits for the operator's answer; else the window last active, else the
    // first shown window that is not a floating palette.
    QWidget* keys = QApplication::activeModalWidget();
    if (!keys)
        keys = QApplication::activeWindow();
    for (auto window = shown.begin(); !keys && window != shown.end(); ++window)
        if ((*window)->windowType() != Qt::Tool)
            keys = *window;
    if (keys) {
        keys->raise();
        keys->activateWindow();
    }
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
