#pragma once
// The CD-write panel ("CD-Write Prefs", view resource 1072): the CD's name 'cdnm' (also the name
// of the folder the pages are collected in) and, for the canvas slot chosen in 'size', how its
// pages become files, edited in the save-file window that 'edit' opens. The window's changes go
// into the record at once; Cancel of the preferences window gives them back with the rest.
// Revert shows the opening name only; nothing else is compared.

#include "preferences/general/SaveFileSettings.h"
#include "windows/preferences/PreferencesView.h"

class TCDWritePreferences : public TPreferencesView {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetFactorySettings() override;
    void Revert() override;
    bool IsChanged() override { return false; }
    void ViewsEnable(bool enable) override;
    void StoreSettings() override;

    void SetSettings(const tCDWritePrefs& record);
    // 'size' lists the CD-write printer's canvas slots.
    void SetupCanvasMenu();

private:
    Str31 fOpeningName;
};
