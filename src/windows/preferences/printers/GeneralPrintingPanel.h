#pragma once
// The general printing panel ("Setup Printing", view resource 1050): the switches around every
// print. Deleting printed files needs removing them from the list, so 'depr' is off and dimmed
// while 'aurm' is off.

#include "preferences/printers/GeneralPrintingSettings.h"
#include "windows/preferences/SwitchPanel.h"

class TPrintingPrefs : public TSwitchPanel<tPrintingPrefs> {
public:
    void SetSettings(const tPrintingPrefs& record) override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void ViewsEnable(bool enable) override;

protected:
    tPrintingPrefs& Record() override { return *getMyPrintingPrefs(); }
    void SetFactoryValues(tPrintingPrefs& record) override { setMyPrintingPrefToFactoryDefaults(&record); }
    std::span<const tSwitchWord<tPrintingPrefs>> Switches() const override;

private:
    void FollowRemoval();
};
