#pragma once
// The Sony panel ("  Sony", view resource 1051): the colour-adjust record of one Sony printer at
// a time, chosen in 'prtr' (the Sony printers by name): red, green, blue, dark, light, gamma,
// sharpness and quantity in number fields with their arrows, the use flag 'uses' and the
// lamination type 'type'. Each model sets the fields' bounds and what it offers (the 5500 and
// 1500 take no lamination, the UP-GR700 hides it). The older models share one lamination choice
// for the run (gSonyLaminationType), carried from one to the next. Choosing another model
// stores the shown one first; the record shown takes the controls when the panel is stored.

#include "windows/preferences/PreferencesView.h"
#include "settings/ColorAdjustRecords.h"

#include <array>
#include <vector>

// The lamination choice the older Sony models share for the run; 1 at start.
extern SInt16 gSonyLaminationType;

class TSonyPrinterPrefs : public TPreferencesView {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetFactorySettings() override;
    void Revert() override { SetSettings(); }
    bool IsChanged() override;
    void ViewsEnable(bool enable) override;
    void StoreSettings() override { GetSettings(); }

    void SetSettings();
    void GetSettings();
    SInt16 ShownPrinterType() const { return fPrinterType; }

private:
    void SetupForModel(SInt16 printerType);
    void EnableForModel(bool enable);
    void ApplyBounds();
    bool ChoosePrinter(SInt16 printerType);

    myUpdColorAdjustInfo2* fRecord = nullptr;
    SInt16 fPrinterType = 1;
    bool fUseReference = false;
    SInt16 fLaminationReference = 1;
    std::vector<SInt16> fPrinterTypes; // the type of each 'prtr' item
    struct tBounds {
        long minimum;
        long maximum;
    };
    std::array<tBounds, 8> fBounds{}; // of 'num1' to 'num8'
};
