#include "spooler/views/SpoolerWindowsOnScreen.h"

#include "platform/toolbox/Version.h"
#include "printing/views/PrintCountWindows.h"
#include "printing/views/PrintingViewClasses.h"
#include "spooler/views/SpoolerPreferencesWindow.h"
#include "utilities/operator/UserMessages.h"

#include <string>

void CSpoolerWindowsOnScreen::ShowAboutBox() {
    DisplayNormalMessage((std::string("Vorn-Processor ") + vornVersionString()).c_str());
}

void CSpoolerWindowsOnScreen::ShowSettingsWindow() { runSpoolerPreferencesWindow(); }

void CSpoolerWindowsOnScreen::ShowPrintCountWindow() {
    registerPrintingViewClasses();
    runPrintCountWindow();
}
