#pragma once
// The Shinko panel ("  Shinko", view resource 1058): the settings of one of the three Shinko
// printers at a time, chosen in 'prtr' (1 CHC-S1245, 2 CHC-S9045, 3 CHC-S2145): the colour
// values and the quantity, the print mode 'prmd' (in '1245', not for the CHC-S9045) and the
// matte value 'matt' (in 'wuma', the CHC-S1245 only). Choosing another printer stores the shown
// one's controls into its record first; nothing to revert.

#include "windows/preferences/PreferencesView.h"
#include "settings/PrinterSettingsRecords.h"

class TShinkoPrinterPrefs : public TPreferencesView {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetFactorySettings() override;
    bool IsChanged() override { return false; }
    void ViewsEnable(bool enable) override;
    void StoreSettings() override { GetSettings(); }

    void SetSettings();
    void GetSettings();
    short ShownPrinter() const { return fPrinterIndex; }

private:
    tShinkoPrinterSettings& Record();

    short fPrinterIndex = 1;
};
