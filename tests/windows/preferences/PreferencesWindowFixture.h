#pragma once
// A preferences session on a store of its own: every record registered and at its values from
// before the test, the password dialog answered from a script, the alerts answered headless.

#include "platform/defaults/UserDefaults.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/PhotoStationSettings.h"
#include "windows/preferences/PreferencesSession.h"
#include "windows/preferences/PreferencesView.h"
#include "settings/SettingsPasses.h"
#include "settings/SettingsPassword.h"
#include "settings/SettingsRegistry.h"
#include "support/WindowTestKit.h"

#include <QItemSelectionModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace vorn::test {

// Answers the password dialog from a script: a text to confirm, or nothing for a cancel.
class CScriptedPasswordDialog final : public MPasswordDialog {
public:
    std::deque<std::optional<std::string>> answers;
    int asked = 0;

    bool runPasswordDialog(short, Str255& typed) override {
        ++asked;
        if (answers.empty())
            return false;
        const std::optional<std::string> answer = answers.front();
        answers.pop_front();
        typed.assign(answer.value_or(""));
        return answer.has_value();
    }
};

inline constexpr const char* kTestPassword = "Studio 42";

class PreferencesWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ensureWidgetApplication();
        fOldBackend = setUserDefaultsBackend(&fBackend);
        fOldDialog = gPasswordDialog.install(&fDialog);
        clearSettingsRegistry();
        addPreferenceRecordRegistrars();
        registerAllSettingsRecords();
        ReadPreferences();
        Str255 password(kTestPassword);
        LSetPassword(password.bytes);
        SavePreferences();
        fSavesBefore = fBackend.saveCount();
        fOldRow = gLastSelectedPreference;
        gLastSelectedPreference = 1;
        unlockAllPanels();
    }
    void TearDown() override {
        fKit.reset();
        unlockAllPanels();
        gLastSelectedPreference = fOldRow;
        ReadPreferences();
        gPasswordDialog.install(fOldDialog);
        setUserDefaultsBackend(fOldBackend);
    }

    // Opens the window as the station does, on the row `row`.
    TPreferencesWindow& open(short row = 1, tPanelAvailability now = {true, false, true}) {
        gLastSelectedPreference = row;
        fKit = std::make_unique<CWindowKit>(fSession.MakeWindow(now));
        return window();
    }
    TPreferencesWindow& window() { return static_cast<TPreferencesWindow&>(fKit->window()); }
    CWindowKit& kit() { return *fKit; }
    // Poses the window, runs `whileShown` and ends the session by what the pose answered.
    bool pose(const std::function<void(CWindowKit&)>& whileShown) {
        const OSType answer = fKit->poseModally(whileShown);
        return fSession.Finish(window(), answer);
    }
    // Chooses the row as a click in the list would.
    void chooseRow(short row) {
        QTableView* table = fKit->viewAs<TPreferencesListView>(fourCC("cate")).GetTable();
        table->selectionModel()->setCurrentIndex(table->model()->index(row - 1, 0),
                                                 QItemSelectionModel::ClearAndSelect);
        processEvents();
    }
    std::optional<tDefaultsValue> stored(std::string_view key) const {
        const auto found = fBackend.saved().find(key);
        return found == fBackend.saved().end() ? std::nullopt : std::optional<tDefaultsValue>(found->second);
    }
    int savesSinceOpen() const { return fBackend.saveCount() - fSavesBefore; }

    CMemoryUserDefaultsBackend fBackend;
    CScriptedPasswordDialog fDialog;
    CPreferencesSession fSession;

private:
    MUserDefaultsBackend* fOldBackend = nullptr;
    MPasswordDialog* fOldDialog = nullptr;
    std::unique_ptr<CWindowKit> fKit;
    int fSavesBefore = 0;
    SInt16 fOldRow = 1;
};

} // namespace vorn::test
