#pragma once
// The station's settings window as the operator opens it, for the tests that act in it.

#include "preferences/PreferencePanels.h"
#include "support/OperatorSession.h"

#include <gtest/gtest.h>

#include <functional>

namespace vorn::test {

inline constexpr OSType kSettingsWindow = fourCC("pref");

// Opens the settings window on the panel of that built-in index (Edit ▸ Preferences) and runs
// `act` in it, which ends the window.
inline void onSettingsPanel(COperatorSession& vornX, short panel, const std::function<void()>& act) {
    gLastSelectedPreference = getItemNumberFromConstant(panel);
    bool posed = false;
    vornX.whenPosed(kSettingsWindow, [&] {
        posed = true;
        act();
    });
    vornX.chooseMenu("Edit", "Preferences");
    EXPECT_TRUE(posed);
    EXPECT_FALSE(vornX.isShown(kSettingsWindow));
}

} // namespace vorn::test
