#pragma once
// The Mitsubishi panel ("  Mitsubishi", view resource 1077): the settings of one of the seven
// Mitsubishi models at a time, chosen in 'prtr' (1 9550, 2 3020 DAU, 3 3020, 4 9000, 5 generic,
// 6 9800, 7 3800). The colour values and the quantity are the same for every model; the other
// choices sit in the group of the model's family ('9000' for the 9550, 9000 and 9800, '8000',
// '3020', '3dau', '3800'), of which only the model's own shows. Choosing another model stores
// the shown one's controls into its record first; the records take the controls when the panel
// is stored. Nothing to revert: what is stored stays until the window's Cancel.

#include "windows/preferences/PreferencesView.h"
#include "settings/PrinterSettingsRecords.h"

#include <memory>

class TMitsubishiPrinterPrefs : public TPreferencesView {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetFactorySettings() override;
    void Revert() override;
    bool IsChanged() override { return false; }
    void ViewsEnable(bool enable) override;
    void StoreSettings() override { GetSettings(); }

    // Shows a record as the model of fPrinterIndex.
    void SetSettings(const tMitsubishiSettings& record);
    // Stores the controls into the record of fPrinterIndex.
    void GetSettings();
    short ShownModel() const { return fPrinterIndex; }

private:
    TView* ModelGroup();
    void PlaceGroups();
    void FollowSharpness();
    void FollowColourMode();
    void ShowColorSyncPanel();

    std::unique_ptr<tMitsubishiSettings> fSavedSettings; // 10 KB: not on the panel's stack frame
    short fPrinterIndex = 1;
};
