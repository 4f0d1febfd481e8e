#pragma once
// The spooler's windows as its commands reach them (MSpoolerWindows): the preferences window
// over the spooler's store. The about box and the print count window of the spooler are not
// built yet: asking for one says so.

#include "spooler/app/SpoolerCommands.h"

class CSpoolerWindowsOnScreen final : public MSpoolerWindows {
public:
    void ShowAboutBox() override;
    void ShowSettingsWindow() override;
    void ShowPrintCountWindow() override;
};
