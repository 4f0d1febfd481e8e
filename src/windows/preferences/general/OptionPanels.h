#pragma once
// The "General Options" panel (view resource 1055): speed or memory ('clu2': 'spee', 'memo'),
// whether the settings password is asked ('enpw', changed only with the password) and the
// password itself ('chpw'). The "Advanced Options" panel (1056): orientation ('clu1': 'horz',
// 'vert'), the switch 'shst' and the offsets 'xoff' and 'yoff'. A locked panel keeps the
// password controls and 'shst' usable: each is guarded on its own.

#include "preferences/general/GeneralAndAdvancedOptions.h"
#include "windows/preferences/PreferencesView.h"
#include "windows/preferences/SwitchPanel.h"

class TGeneralPreferences : public TPreferencesView {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetFactorySettings() override;
    void Revert() override;
    bool IsChanged() override;
    void ViewsEnable(bool enable) override;
    void StoreSettings() override;

    void SetSettings(const tGeneralPrefs& record);

private:
    bool SpeedChosen();
    // The operator asked to change whether the password is asked: only with the password.
    void TogglePasswordAsked();

    tGeneralPrefs fOpening{};
};

class TAdvancedPreferences : public TSwitchPanel<tAdvancedPrefs> {
public:
    void SetSettings(const tAdvancedPrefs& record) override;
    bool IsChanged() override;
    void StoreSettings() override;

protected:
    tAdvancedPrefs& Record() override { return *getMyAdvancedPrefs(); }
    void SetFactoryValues(tAdvancedPrefs& record) override { setMyAdvancedPrefToFactoryDefaults(&record); }
    std::span<const tSwitchWord<tAdvancedPrefs>> Switches() const override { return {}; }
    std::span<const tNumberWord<tAdvancedPrefs>> Numbers() const override;
    std::span<const tChoiceWord<tAdvancedPrefs>> Choices() const override;
};
