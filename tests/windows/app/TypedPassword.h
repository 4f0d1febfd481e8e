#pragma once
// The settings password for a test: set in a memory store of the user defaults, asked through a
// dialog that answers the text the test puts in `typed`, as if the operator typed it. The store,
// the factory password and the dialog go back when it ends.

#include "platform/defaults/UserDefaults.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/PascalString.h"
#include "windows/preferences/PasswordDialog.h"
#include "settings/SettingsPassword.h"

#include <gtest/gtest.h>

#include <string>

class TTypedPassword final : public MPasswordDialog {
public:
    bool runPasswordDialog(short, Str255& typed) override {
        ++asked;
        typed.assign(answer);
        return true;
    }
    std::string answer;
    int asked = 0;
};

class CTestSettingsPassword {
public:
    CTestSettingsPassword(vorn::CInstallations& installations, const char* password)
        : fPrevious(setUserDefaultsBackend(&fBackend)) {
        installations.Install(gPasswordDialog, static_cast<MPasswordDialog*>(&dialog));
        Str255 secret(password);
        EXPECT_EQ(LSetPassword(secret.bytes), 0);
    }
    ~CTestSettingsPassword() {
        resetSettingsPasswordToFactory();
        setUserDefaultsBackend(fPrevious);
    }
    CTestSettingsPassword(const CTestSettingsPassword&) = delete;
    CTestSettingsPassword& operator=(const CTestSettingsPassword&) = delete;

    TTypedPassword dialog;

private:
    CMemoryUserDefaultsBackend fBackend;
    MUserDefaultsBackend* fPrevious;
};
