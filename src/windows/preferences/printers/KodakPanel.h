#pragma once
// The Kodak panel ("  Kodak", view resource 1052): the colour-adjust record of one Kodak model
// at a time, chosen in 'prtr' (1 86xx, 2 6800, 3 8500, 4 9810), and for the 86xx its general
// record (sharpening, rotation, lamination and quantity). The 86xx and 9810 show sharpening and
// lamination ('shl2'), the 8500 its lamination choice and two more values ('shla'). Revert and
// the revert button follow the 86xx's general record as it was when the panel was made.

#include "windows/preferences/PreferencesView.h"
#include "settings/PrinterSettingsRecords.h"

class TKodakPrinterPrefs : public TPreferencesView {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetFactorySettings() override;
    void Revert() override;
    bool IsChanged() override;
    void ViewsEnable(bool enable) override;
    void StoreSettings() override { GetSettings(); }

    void SetSettings();
    void GetSettings();
    short ShownModel() const { return fModel; }

private:
    myUpdColorAdjustInfo2& Record();

    KodakSettings fSavedKodakSettings{};
    short fModel = 1;
    // The popup items SetSettings showed for the record's values: OK stores a popup only when
    // the operator changed it, so a slot that holds no choice keeps holding none.
    SInt16 fShownSharpening = 0;
    SInt16 fShownLaminate = 0;
    SInt16 fShownLaminationChoice = 0;
};
