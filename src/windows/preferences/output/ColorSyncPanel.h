#pragma once
// The ColorSync panel ("ColorSync", view resource 1057): colour matching on or off ('use ',
// which also opens the profile groups 'clsA', 'cls1' and 'cls2'), the input, output and display
// profiles chosen through the profile chooser and taken at once, the output profile shown for
// the printer type chosen in 'prtr' with its own switch 'usep' (taken at once too), embedded
// profiles and soft proofing.

#include "preferences/general/ColorSyncSettings.h"
#include "windows/preferences/SwitchPanel.h"

class TColorSyncPreferences : public TSwitchPanel<tColorSyncPrefs> {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetSettings(const tColorSyncPrefs& record) override;
    void ViewsEnable(bool enable) override;

protected:
    tColorSyncPrefs& Record() override { return *getMyColorSyncPrefs(); }
    void SetFactoryValues(tColorSyncPrefs& record) override { setMyColorSyncPrefToFactoryDefaults(&record); }
    std::span<const tSwitchWord<tColorSyncPrefs>> Switches() const override;

private:
    void FollowMatching();
    void ShowProfiles(const tColorSyncPrefs& record);
    void ShowPrinterEntry(const tColorSyncPrefs& record, bool onlyExistingProfile);
    void ChooseProfile(OSType profileClass);

    SInt16 fPrinterType = 1;
};
