#pragma once
// Routes the message path to the headless alert record for one test, so that the messages
// a call shows can be checked. The log lines of the headless alerts go to a temporary folder.

#include "platform/framework/Alerts.h"
#include "platform/resources/AppResources.h"
#include "support/TempDir.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/program/ApplicationFolder.h"

#include <string>
#include <vector>

class ShownMessages {
public:
    ShownMessages() {
        setApplicationFolder(fFolder.path());
        fInstallations.Install(gAlertPresenter, &THeadlessAlerts::shared());
        THeadlessAlerts::shared().reset();
        fInstallations.Install(gMessageSettingSource, [] { return short(1); });
    }
    ~ShownMessages() {
        THeadlessAlerts::shared().reset();
        fInstallations.Restore();
        setApplicationFolder({});
    }
    ShownMessages(const ShownMessages&) = delete;
    ShownMessages& operator=(const ShownMessages&) = delete;

    // The texts of the messages shown so far, oldest first (UTF-8).
    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const tShownAlert& alert : THeadlessAlerts::shared().shown())
            result.push_back(alert.paramTexts[0]);
        return result;
    }

    // The texts of string-list entries, for comparison with texts().
    static std::vector<std::string> entries(short listID, const std::vector<short>& indexes) {
        std::vector<std::string> result;
        for (short index : indexes) {
            Str255 text;
            GetIndString(text, listID, index);
            result.push_back(text.toUtf8());
        }
        return result;
    }

private:
    TempDir fFolder;
    vorn::CInstallations fInstallations;
};
