#pragma once
// For fuzz entries: while one lives, the readers' messages and alerts are answered silently, so
// that fuzzing writes no log; what it changed is put back when it goes.

#include "platform/framework/Alerts.h"
#include "utilities/operator/UserMessages.h"

class CQuietMessages {
public:
    CQuietMessages() {
        fInstallations.Install(gAlertPresenter, &fSilent);
        fInstallations.Install(gMessageSettingSource, [] { return short(1); });
    }
    CQuietMessages(const CQuietMessages&) = delete;
    CQuietMessages& operator=(const CQuietMessages&) = delete;

private:
    class CSilentAlerts : public MAlertPresenter {
    public:
        short PresentAlert(const tAlertRequest&) override { return 1; }
    };

    CSilentAlerts fSilent;
    vorn::CInstallations fInstallations;
};
