#pragma once
// The panel of prints through the system's print dialog ("OS Print Center", view resource 1054):
// mirroring, resolution, turning to the page, when the dialog shows, the printer script and the
// spooler.

#include "preferences/printers/OSPrintingSettings.h"
#include "windows/preferences/SwitchPanel.h"

class TChooserPreferences : public TSwitchPanel<tChooserPreferences> {
protected:
    tChooserPreferences& Record() override { return *getMyChooserPrefs(); }
    void SetFactoryValues(tChooserPreferences& record) override { setMyChooserPrefToFactoryDefaults(&record); }
    std::span<const tSwitchWord<tChooserPreferences>> Switches() const override;
    std::span<const tNumberWord<tChooserPreferences>> Numbers() const override;
};
