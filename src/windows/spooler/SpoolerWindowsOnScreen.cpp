/*
 * Opens the spooler's about text, settings and print count windows, each through the function that
 * runs it.
 */
#include "windows/spooler/SpoolerWindowsOnScreen.h"

#include "platform/toolbox/Version.h"
#include "windows/printing/PrintCountWindows.h"
#include "windows/printing/PrintingViewClasses.h"
#include "windows/spooler/SpoolerPreferencesWindow.h"
#include "utilities/operator/UserMessages.h"

#include <string>

void CSpoolerWindowsOnScreen::ShowAboutBox() {
    DisplayNormalMessage((std::string("Vorn-Processor ") + vornVersionString()).c_str());
}

void CSpoolerWindowsOnScreen::ShowSettingsWindow() { runSpoolerPreferencesWindow(); }

void CSpoolerWindowsOnScreen::ShowPrintCountWindow() {
    // The view classes are registered here, before the window that needs them; the settings window
    // does this inside runSpoolerPreferencesWindow.
    registerPrintingViewClasses();
    runPrintCountWindow();
}
