#pragma once
// The barcode-application panel ("Barcode App Prefs", view resource 1088): its switches by
// table, the text 'lcnm', the capture station's two waits 'val1' and 'val2' (seconds, 0 to
// 999.99) and the packages printed for landscape and portrait images ('chc1', 'chc2': one item
// per stored package, in number order).

#include "preferences/general/BarcodeAppSettings.h"
#include "windows/preferences/SwitchPanel.h"

class TBarcodeAppPreferences : public TSwitchPanel<tBarcodeAppPrefs> {
public:
    void DoPostCreate() override;
    void SetSettings(const tBarcodeAppPrefs& record) override;
    bool IsChanged() override;
    void StoreSettings() override;
    void ViewsEnable(bool enable) override;

protected:
    tBarcodeAppPrefs& Record() override { return *getMyBarcodeAppPrefs(); }
    void SetFactoryValues(tBarcodeAppPrefs& record) override { setMyBarcodeAppPrefToFactoryDefaults(&record); }
    std::span<const tSwitchWord<tBarcodeAppPrefs>> Switches() const override;
    std::span<const tPopupWord<tBarcodeAppPrefs>> Popups() const override;

private:
    void ShownValues(tBarcodeAppPrefs& record);
};
