/*
 * Turns an alert number into a request for the installed presenter and returns the item it
 * answers. The entry points differ in the icon they ask for and share runAlert, which finds the
 * template, adds the parameter texts and chooses the thread to present on. The texts are
 * process-wide and are not cleared after an alert, so they must be set before the alert that needs
 * them.
 */
#include "platform/framework/Alerts.h"

#include "platform/framework/EventThread.h"

#include "platform/toolbox/Diagnostics.h"
#include "platform/toolbox/PascalString.h"

#include <cstdio>
#include <optional>
#include <set>

namespace {

std::array<std::string, 4> gParamTexts; // UTF-8

short runAlert(short alertID, std::optional<AlertIcon> icon) {
    const tAlertTemplate* alert = findAlertTemplate(alertID);
    if (!alert) {
        // Report each missing alert once; callers treat -1 as "no answer", as the toolbox did.
        static std::set<short> reported;
        if (reported.insert(alertID).second)
            reportDiagnosticf(eDiagnosticCategory::framework, "Alert %d is missing from the application's resources",
                              alertID);
        return -1;
    }
    tAlertRequest request;
    request.alertID = alertID;
    request.alertTemplate = alert;
    request.icon = icon.value_or(alert->icon);
    // A copy, so setting new parameter texts while this alert is up does not change its request.
    request.paramTexts = gParamTexts;

    MAlertPresenter* presenter = gAlertPresenter.get();
    if (!presenter) {
        reportDiagnosticf(eDiagnosticCategory::framework, "Alert %d shown with no presenter: default item %d taken",
                          alertID, alert->defaultItem);
        return alert->defaultItem;
    }
    // Work running off the event thread has its alert shown by the event thread.
    if (vorn::inWorkOffEventThread()) {
        // The lambda writes to this local by reference, so the call below must not return before
        // the lambda is finished with it. The default item stands if no answer is written.
        short answer = alert->defaultItem;
        vorn::runOnEventThread([&] { answer = presenter->PresentAlert(request); });
        return answer;
    }
    return presenter->PresentAlert(request);
}

} // namespace

void ParamText(ConstStr255Param text0, ConstStr255Param text1, ConstStr255Param text2, ConstStr255Param text3) {
    const ConstStr255Param texts[] = {text0, text1, text2, text3};
    for (size_t i = 0; i < gParamTexts.size(); ++i)
        gParamTexts[i] = Str255::fromPascal(texts[i]).toUtf8();
}

void ParamTextUtf8(const std::array<std::string, 4>& texts) { gParamTexts = texts; }

short Alert(short alertID) { return runAlert(alertID, std::nullopt); }

short StopAlert(short alertID) { return runAlert(alertID, AlertIcon::stop); }

short NoteAlert(short alertID) { return runAlert(alertID, AlertIcon::note); }

short CautionAlert(short alertID) { return runAlert(alertID, AlertIcon::caution); }

// Constant initialization makes the slot usable even by constructors of static objects in other
// files.
constinit vorn::Installed<MAlertPresenter*> gAlertPresenter;
