#pragma once
// The spool folder panel ("Vorn-Processor", view resource 1049): the folder through which print
// jobs reach Vorn-Processor ('chps' chooses it, 'psfl' and 'psvl' show it and its volume), the
// switches for spooling, starting the spooler after each job and finding or creating the folder
// at start-up, and 'stsp', which starts the spooler now. A chosen folder is taken at once, its
// tree made and its alias kept, as the start-up check would.

#include "preferences/printers/SpoolFolderSettings.h"
#include "windows/preferences/SwitchPanel.h"

class TPrintServerPrefs : public TSwitchPanel<tPrintServerPrefs> {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void ViewsEnable(bool enable) override;
    // Shows the spool folder and its volume.
    void ShowFolders() override;

protected:
    tPrintServerPrefs& Record() override { return *getMyPrintServerPrefs(); }
    void SetFactoryValues(tPrintServerPrefs& record) override { setMyPrintServerPrefToFactoryDefaults(&record); }
    std::span<const tSwitchWord<tPrintServerPrefs>> Switches() const override;

private:
    void ChooseFolder();
};
