#pragma once
// The start-sitting panel ("Start Sitting", view resource 1043): how the sitting folder is made
// ('stsi'; its folder-name options, 'nmop', only for the named mode), how a card sitting starts
// ('ssch'), the card's volume ('vlnm') and image folder ('pcim' chooses it, 'pfol' shows it), the
// clean-up switches, the start-sitting configuration ('crst', 'edit') and the copy settings
// ('alin'). The record is repaired once the panel shows it, so a repaired value shows as a change
// the operator can store or revert.

#include "preferences/general/StartSittingSettings.h"
#include "windows/preferences/SwitchPanel.h"

class TPopup;

class TStartSittingPrefs : public TSwitchPanel<tStartSittingPrefStruct> {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    bool IsChanged() override;
    void ViewsEnable(bool enable) override;
    void StoreSettings() override;
    void SetSettings(const tStartSittingPrefStruct& record) override;

protected:
    tStartSittingPrefStruct& Record() override { return *getMyStartSittingPrefs(); }
    void SetFactoryValues(tStartSittingPrefStruct& record) override;
    std::span<const tSwitchWord<tStartSittingPrefStruct>> Switches() const override;

private:
    TPopup* Popup(OSType identifier);
    std::string ShownVolumeName();
    void EnableNameOptions();
    void ShowConfigurations();
    void RenameConfiguration();
    void ChooseCardFolder();
    void RunFolderNameOptions();
};
