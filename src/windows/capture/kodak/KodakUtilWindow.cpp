/*
 * Poses the Kodak utilities window and, from it, a clock dialog that shows the computer's time and
 * date. Only the dialog's 'ok  ' answer leads on to setKodakCameraClocks; a window that cannot be
 * made gives one beep and ends there.
 */
#include "windows/capture/kodak/KodakUtilWindow.h"

#include "capture/kodak/KodakCameraHandler.h"
#include "windows/capture/kodak/ColourBalanceWindows.h"
#include "platform/framework/DateTimeTexts.h"
#include "platform/framework/KeyEvents.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"

#include <QDateTime>

void TKodakUtilWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    if (view && view->GetIdentifier() == fourCC("clok"))
        setCameraClocks();
    else
        TWindow::DoEvent(eventNumber, source);
}

void TKodakUtilWindow::setCameraClocks() {
    std::unique_ptr<TWindow> dialog = NewTemplateWindow(kKodakClockDialogViewID);
    if (!dialog) {
        SysBeep(1);
        return;
    }
    // Read once for both texts: two readings on either side of midnight could pair 23:59:59 with
    // the next day's date.
    const QDateTime now = QDateTime::currentDateTime();
    const ClassicDateTime shown = classicDateTime(now.date(), now.time());
    if (auto* time = findSubViewAs<TStaticText>(*dialog, fourCC("time")))
        time->SetText(formatTime(shown, true));
    if (auto* date = findSubViewAs<TStaticText>(*dialog, fourCC("date")))
        date->SetText(formatDate(shown, DateForm::longDate));
    const OSType answer = PoseModally(*dialog);
    // The answer is already copied out, so the dialog is destroyed before the cameras are set
    // instead of lasting through that call.
    dialog.reset();
    // Each camera takes the time as it is when set, not as it was when the dialog opened.
    if (answer == fourCC("ok  "))
        (void)setKodakCameraClocks();
}

void runKodakUtilWindow() {
    std::unique_ptr<TWindow> made = NewTemplateWindow(kKodakUtilViewID);
    if (!made) {
        SysBeep(1);
        return;
    }
    (void)PoseModally(*made);
}

void registerKodakViewClasses() {
    registerViewClass<TKodakUtilWindow>("TKodakUtilWindow");
    registerColourBalanceViewClasses();
}
