#pragma once
// The alert presenter of headless runs and tests: it records every alert shown and answers from
// a script of answers; an alert with no scripted answer takes its default item, and a main-log
// line says so. The programs without windows install it in their wiring, as do the tests.

#include "platform/framework/Alerts.h"

#include <array>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct tShownAlert {
    short alertID = 0;
    AlertIcon icon = AlertIcon::note;
    std::array<std::string, 4> paramTexts; // UTF-8
    std::string message;                   // the template's message with the texts put in
    short itemHit = 0;
    bool scripted = false; // answered from the script rather than by the default item
};

class THeadlessAlerts : public MAlertPresenter {
public:
    // The one headless presenter.
    static THeadlessAlerts& shared();

    short PresentAlert(const tAlertRequest& request) override;

    // Queues the answer (an item number) to the next alert of any id.
    void queueAnswer(short item);
    // Queues the answer to the next alert of that id; such answers go before the general ones.
    void queueAnswer(short alertID, short item);
    void clearAnswers();
    size_t pendingAnswerCount() const;

    // The alerts shown, oldest first (the latest kRecordLimit of them).
    std::vector<tShownAlert> shown() const;
    size_t shownCount() const;
    std::optional<tShownAlert> lastShown() const;
    void clearShown();
    // Clears the script and the record.
    void reset();

    static constexpr size_t kRecordLimit = 10000;

private:
    THeadlessAlerts() = default;
    std::optional<short> takeAnswer(short alertID);

    mutable std::mutex fMutex;
    std::deque<short> fAnswers;
    std::map<short, std::deque<short>> fAnswersByAlert;
    std::deque<tShownAlert> fShown;
};
