/*
 * Stands in for the operator: PresentAlert picks an item from the queued answers or the template's
 * default, keeps a record of the alert and returns the item. Callers queue answers beforehand and
 * read the record afterwards. One mutex guards both the queues and the record, so alerts and
 * queries may come from different threads; the accessors return copies for the same reason.
 */
#include "utilities/operator/HeadlessAlerts.h"

#include "utilities/operator/LogFile.h"

namespace {

std::string oneLine(std::string text) {
    // The search resumes at the replaced spot, which holds no newline any more: "a\nb" becomes "a
    // / b".
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
        text.replace(at, 1, " / ");
    return text;
}

std::string itemText(const tAlertTemplate& alert, short item) {
    const tAlertButton* button = alert.findButton(item);
    return std::to_string(item) + (button ? " \"" + button->text + "\"" : std::string());
}

} // namespace

THeadlessAlerts& THeadlessAlerts::shared() {
    // Never destroyed: alerts may still come while static objects are torn down at exit.
    static THeadlessAlerts* const presenter = new THeadlessAlerts;
    return *presenter;
}

// Expects the caller to hold fMutex, and removes the answer it returns.
std::optional<short> THeadlessAlerts::takeAnswer(short alertID) {
    auto byAlert = fAnswersByAlert.find(alertID);
    // A queue that has been used up stays in the map empty, so finding the id is not enough; the
    // general answers then come next.
    if (byAlert != fAnswersByAlert.end() && !byAlert->second.empty()) {
        const short item = byAlert->second.front();
        byAlert->second.pop_front();
        return item;
    }
    if (fAnswers.empty())
        return std::nullopt;
    const short item = fAnswers.front();
    fAnswers.pop_front();
    return item;
}

short THeadlessAlerts::PresentAlert(const tAlertRequest& request) {
    const tAlertTemplate& alert = *request.alertTemplate;
    tShownAlert shown;
    shown.alertID = request.alertID;
    shown.icon = request.icon;
    shown.paramTexts = request.paramTexts;
    shown.message = expandAlertMessage(alert.message, request.paramTexts);

    // Filled under the lock but written after it, so that no other thread waits here on the log
    // file.
    std::string logText;
    {
        std::lock_guard lock(fMutex);
        const std::optional<short> answer = takeAnswer(request.alertID);
        // An answer that names no button is already off its queue by now; it is logged and
        // dropped, not kept for a later alert.
        if (answer && alert.findButton(*answer)) {
            shown.itemHit = *answer;
            shown.scripted = true;
        } else {
            shown.itemHit = alert.defaultItem;
            logText = "Alert " + std::to_string(request.alertID) + ": " +
                      (answer ? "the scripted answer " + std::to_string(*answer) + " is not one of its items"
                              : std::string("no scripted answer")) +
                      ", default item " + itemText(alert, alert.defaultItem) + " taken. " + oneLine(shown.message);
        }
        fShown.push_back(shown);
        // Each call adds one entry, so removing one keeps the limit.
        if (fShown.size() > kRecordLimit)
            fShown.pop_front();
    }
    if (!logText.empty())
        writeToLogFile(logText.c_str());
    return shown.itemHit;
}

void THeadlessAlerts::queueAnswer(short item) {
    std::lock_guard lock(fMutex);
    fAnswers.push_back(item);
}

void THeadlessAlerts::queueAnswer(short alertID, short item) {
    std::lock_guard lock(fMutex);
    fAnswersByAlert[alertID].push_back(item);
}

void THeadlessAlerts::clearAnswers() {
    std::lock_guard lock(fMutex);
    fAnswers.clear();
    fAnswersByAlert.clear();
}

size_t THeadlessAlerts::pendingAnswerCount() const {
    std::lock_guard lock(fMutex);
    size_t count = fAnswers.size();
    for (const auto& [id, answers] : fAnswersByAlert)
        count += answers.size();
    return count;
}

std::vector<tShownAlert> THeadlessAlerts::shown() const {
    std::lock_guard lock(fMutex);
    return {fShown.begin(), fShown.end()};
}

size_t THeadlessAlerts::shownCount() const {
    std::lock_guard lock(fMutex);
    return fShown.size();
}

std::optional<tShownAlert> THeadlessAlerts::lastShown() const {
    std::lock_guard lock(fMutex);
    if (fShown.empty())
        return std::nullopt;
    return fShown.back();
}

void THeadlessAlerts::clearShown() {
    std::lock_guard lock(fMutex);
    fShown.clear();
}

void THeadlessAlerts::reset() {
    // Both calls lock for themselves; fMutex is not recursive, so it must not be held here.
    clearAnswers();
    clearShown();
}
