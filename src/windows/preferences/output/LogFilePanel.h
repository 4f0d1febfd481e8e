#pragma once
// The print-log panel ("Log-File Prefs", view resource 1083): whether every print is logged
// ('enlo'), the location name that starts the file names ('lcnm', up to 31 characters; 'name'
// shows today's file name as it is typed) and the log folder ('chng' chooses it, taken at once
// with its alias; 'fldr' and 'volu' show it).

#include "preferences/general/LogFileSettings.h"
#include "windows/preferences/SwitchPanel.h"

class TLogFilePrefs : public TSwitchPanel<tLogFilePrefs> {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetSettings(const tLogFilePrefs& record) override;
    bool IsChanged() override;
    void StoreSettings() override;
    void ViewsEnable(bool enable) override;
    void ShowFolders() override;

protected:
    tLogFilePrefs& Record() override { return *getMyLogFilePrefs(); }
    void SetFactoryValues(tLogFilePrefs& record) override { setMyLogFilePrefToFactoryDefaults(&record); }
    std::span<const tSwitchWord<tLogFilePrefs>> Switches() const override;

private:
    Str31 TypedLocation();
    void ShowFileName();
};
