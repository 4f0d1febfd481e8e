// The settings password as the operator types it (support/OperatorSession.h): the lock of the
// preferences window opens the password window with the keys already in its entry, so the
// password is typed and Return pressed without a click; a space in it stays in the password and
// presses nothing behind the window.

#include "support/OperatorSession.h"

#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/PascalString.h"
#include "settings/SettingsPassword.h"

#include <gtest/gtest.h>

#include <Qt>

#include <string>

namespace {

using vorn::test::COperatorSession;
using namespace vorn::test::station;

constexpr OSType kPreferencesWindowToLock = fourCC("pref");
constexpr OSType kPasswordEntryWindow = fourCC("pwrd");

TEST(SettingsPasswordAsOperator, TheLockTakesThePasswordTypedAtOnceAndItsSpacePressesNothingBehind) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    const std::string password = "Lock Me 7";
    Str255 secret(password);
    ASSERT_EQ(LSetPassword(secret.bytes), 0);

    int asked = 0;
    std::string titleAfter;
    vornX.whenPosed(kPreferencesWindowToLock, [&] {
        EXPECT_EQ(vornX.textOf(kPreferencesWindowToLock, fourCC("lock")), "&Lock…");
        vornX.whenPosed(kPasswordEntryWindow, [&] {
            ++asked;
            EXPECT_EQ(vornX.activeWindow(), kPasswordEntryWindow) << "the password window is in front";
            vornX.type(password); // no click into the entry first
            EXPECT_EQ(vornX.textOf(kPasswordEntryWindow, fourCC("text")).size(), password.size() * 3)
                << "one bullet (three bytes) per character typed";
            vornX.screenshot(kPasswordEntryWindow, "operator-lock-password-typed");
            vornX.key(Qt::Key_Return);
        });
        vornX.click(kPreferencesWindowToLock, fourCC("lock"));
        titleAfter = vornX.textOf(kPreferencesWindowToLock, fourCC("lock"));
        vornX.screenshot(kPreferencesWindowToLock, "operator-lock-panel-locked");
        vornX.click(kPreferencesWindowToLock, fourCC("canc"));
    });
    vornX.chooseMenu("Edit", "Preferences");
    EXPECT_EQ(asked, 1) << "one password window, however many spaces were typed";
    EXPECT_EQ(titleAfter, "Un&lock…") << "the panel is locked by the password typed";
    EXPECT_TRUE(vornX.alertsShown().empty()) << "no refusal of the password";
    resetSettingsPasswordToFactory();
}

} // namespace
