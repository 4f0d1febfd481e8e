#pragma once
// The CD-burn panel ("CD-Burn Prefs", view resource 1084): the customer CD folder ('chg1', shown
// in 'fol1', 'vol1', 'ser1') and the CD burn folder ('chg2'; 'fol2', 'vol2', 'ser2'). A chosen
// folder shows at once and is stored by the window's OK: Cancel and Revert give the folder back,
// Factory Settings leaves it.

#include "preferences/general/CDBurnFolders.h"
#include "windows/preferences/PreferencesView.h"

class TCDBurnPrefs : public TPreferencesView {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    bool IsChanged() override { return false; }
    // The labels of both folders.
    void ShowFolders() override;

private:
    static tFolderFSSpec& Folder(int which);
};
