#pragma once
// While one lives, every alert is answered with its first item (or `fAnswer`), and the id and
// the first parameter text of each (the message the alert shows) are kept.

#include "platform/framework/Alerts.h"

#include <string>
#include <vector>

class CRecordingAlerts final : public MAlertPresenter {
public:
    CRecordingAlerts() : fPrevious(gAlertPresenter.install(this)) {}
    ~CRecordingAlerts() override { gAlertPresenter.install(fPrevious); }
    CRecordingAlerts(const CRecordingAlerts&) = delete;
    CRecordingAlerts& operator=(const CRecordingAlerts&) = delete;

    short PresentAlert(const tAlertRequest& request) override {
        fMessages.push_back(request.paramTexts[0]);
        fAlertIDs.push_back(request.alertID);
        return fAnswer;
    }

    short fAnswer = 1;
    std::vector<std::string> fMessages;
    std::vector<short> fAlertIDs;

private:
    MAlertPresenter* fPrevious;
};
