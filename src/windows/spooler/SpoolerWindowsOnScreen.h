#pragma once
// The spooler's windows as its commands reach them (MSpoolerWindows): the preferences window
// over the spooler's store, the print count window the photo station shows too, and the about
// text with the version.

#include "spooler/app/SpoolerCommands.h"

class CSpoolerWindowsOnScreen final : public MSpoolerWindows {
public:
    void ShowAboutBox() override;
    void ShowSettingsWindow() override;
    void ShowPrintCountWindow() override;
};
