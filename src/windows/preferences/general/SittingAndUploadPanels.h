#pragma once
// The combine-sitting panel (on "  Camera Station", view resource 1080): whether the start of a
// direct-connect sitting asks for a combination of configurations ('prom'), and the input and
// start-sitting configurations chosen ('inpt', 'sitt', listed by their names by the enclosing
// TCombineSittingPopupView). The upload panel ("Internet Prefs", 1060): the station's location
// number 'locn' that names files and folders, whether images saved for upload are cut to a size
// ('rsiz', 'uplh' by 'uplw' pixels) and the upload folder ('chg1'; 'fol1', 'vol1', 'ser1'),
// taken at once with its alias.

#include "preferences/general/CombineSittingSettings.h"
#include "preferences/general/InternetUploadSettings.h"
#include "windows/preferences/SwitchPanel.h"

class TCombineSittingPopupView : public TView {
public:
    void DoPostCreate() override;
};

class TCombineSittingPrefs : public TSwitchPanel<tCombineSittingPrefs> {
protected:
    tCombineSittingPrefs& Record() override { return *getMyCombineSittingPrefs(); }
    void SetFactoryValues(tCombineSittingPrefs& record) override { setMyCombineSittingPrefToFactoryDefaults(&record); }
    std::span<const tSwitchWord<tCombineSittingPrefs>> Switches() const override;
    std::span<const tPopupWord<tCombineSittingPrefs>> Popups() const override;
};

class TInternetUploadPrefs : public TSwitchPanel<tInternetUploadPrefs> {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetSettings(const tInternetUploadPrefs& record) override;
    bool IsChanged() override;
    void ViewsEnable(bool enable) override;
    void StoreSettings() override;
    void ShowFolders() override;

protected:
    tInternetUploadPrefs& Record() override { return *getMyInternetUploadPrefs(); }
    void SetFactoryValues(tInternetUploadPrefs& record) override;
    std::span<const tSwitchWord<tInternetUploadPrefs>> Switches() const override { return {}; }
    std::span<const tNumberWord<tInternetUploadPrefs>> Numbers() const override;
};
