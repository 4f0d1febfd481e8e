/*
 * Only the settings command opens a window, through the preferences window's own function; the
 * other two commands answer with a message to the operator.
 */
#include "spooler/views/SpoolerWindowsOnScreen.h"

#include "spooler/views/SpoolerPreferencesWindow.h"
#include "utilities/operator/UserMessages.h"

void CSpoolerWindowsOnScreen::ShowAboutBox() { DisplayNormalMessage("The spooler's about box is not available yet."); }

void CSpoolerWindowsOnScreen::ShowSettingsWindow() { runSpoolerPreferencesWindow(); }

void CSpoolerWindowsOnScreen::ShowPrintCountWindow() {
    DisplayNormalMessage("The spooler's print count window is not available yet.");
}
