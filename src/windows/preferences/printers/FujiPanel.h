#pragma once
// The Fuji panel ("  Fuji", view resource 1053): the colour-adjust record of one Fuji printer at
// a time, chosen in 'prtr' (the Pictrography 3000, 4000 and 3500 and the Fuji NC600 by name).
// Each model brings its own controls view (1500 3000, 1501 4000, 1502 NC600, 1503 3500) into
// 'fmod', with the values it has and their bounds; the use flag 'uses', and for the NC600 the
// flags 'nois' and 'imap'. Choosing another model stores the shown one's controls first.

#include "windows/preferences/PreferencesView.h"
#include "settings/ColorAdjustRecords.h"

#include <vector>

// Whether the view resource is one of the models' controls views, which go into the panel and
// are no windows.
bool isFujiModelView(short viewResourceID);

class TFujiPrinterPrefs : public TPreferencesView {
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
    void ShowModel(SInt16 printerType);

    myFujiColorAdjustInfo* fRecord = nullptr;
    SInt16 fPrinterType = 12;
    TView* fModelView = nullptr; // owned by its host 'fmod'
    std::vector<SInt16> fPrinterTypes;
};
