#pragma once
// Alerts in windows: the question interface's presenter on a display. Each alert is a modal
// box with the template's icon, title, message (parameter texts filled in) and buttons; the
// answer is the item number of the button pressed. Return takes the default item, Escape and
// the close box the cancel item (the default item when the alert has none).

#include "platform/framework/Alerts.h"

//
// A window can only be shown on the event thread: an alert raised by work on another thread goes
// to the presenter given for that (the program's log-and-default one), else takes its default
// item.
class TAlertWindows : public MAlertPresenter {
public:
    explicit TAlertWindows(MAlertPresenter* offEventThread = nullptr) : fOffEventThread(offEventThread) {}
    short PresentAlert(const tAlertRequest& request) override;

private:
    MAlertPresenter* fOffEventThread;
};
