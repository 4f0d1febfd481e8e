#pragma once
// The print count panel ("Print Count Prefs", view resource 1073): whether the print count
// window shows at start-up and at quitting.

#include "preferences/printers/PrintCountSettings.h"
#include "windows/preferences/SwitchPanel.h"

class TPrintCountPrefs : public TSwitchPanel<tPrintCountPrefs> {
protected:
    tPrintCountPrefs& Record() override { return *getMyPrintCountPrefs(); }
    void SetFactoryValues(tPrintCountPrefs& record) override { setMyPrintCountPrefToFactoryDefaults(&record); }
    std::span<const tSwitchWord<tPrintCountPrefs>> Switches() const override;
};
