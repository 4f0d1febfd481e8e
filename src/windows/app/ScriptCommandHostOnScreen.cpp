/*
 * Carries out on the real windows what script commands ask for, passing each request on to the
 * window code and keeping no state of its own.
 */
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

void TScriptCommandHostOnScreen::BringStationToFront() { bringProgramToFront(); }

void TScriptCommandHostOnScreen::BringQuestionsToFront() { raiseQuestionsAsStacked(); }

void TScriptCommandHostOnScreen::RefreshReviewCounter() {
    // The review window may not be open; then there is no counter to update and the call does
    // nothing.
    if (TPreviewImageWindow* review = findPreviewImageWindow())
        review->UpdateCounterValue();
}

void TScriptCommandHostOnScreen::DismissBarcodeWaitWindow() {
    TWindow* wait = findWindowByIdentifier(kBarcodeWaitWindowID);
    // Window, button and button widget are each looked up in turn, and if one is missing nothing
    // is pressed.
    TView* button = wait ? wait->FindSubView(kBarcodeWaitButtonID) : nullptr;
    // Pressed as the operator would press it, so the window ends its pose as it does then.
    if (auto* widget = button ? widgetOf<QAbstractButton>(*button) : nullptr)
        widget->click();
}

// Asks Qt, so a modal widget counts whether or not it is a TWindow.
bool TScriptCommandHostOnScreen::ModalWindowIsUp() { return QApplication::activeModalWidget() != nullptr; }

void TScriptCommandHostOnScreen::PointOfSaleReply(const std::string& command) { pointOfSaleReplyOnScreen(command); }
