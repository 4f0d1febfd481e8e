#pragma once
// The database panel ("Database Prefs", view resource 1076): the field delimiter of the database
// files 'dlmt' (tab, comma), whether the database is used 'usdb', the look-up switches 'conf' and
// 'exct' (in 'clus', dimmed while the database is not used), the yearbook canvas 'size' (slots of
// the print-to-file printer) and how yearbook files are named: by the image name 'imnm' or from
// the fields 'spec', shown in 'view' as four field popups 'fld1'..'fld4' (the predefined
// strings' labels, item 1 "Leave Empty") each followed by its text 'txt1'..'txt4'. Ticking 'usdb'
// takes it at once and shows the record again.

#include "preferences/general/DatabaseSettings.h"
#include "windows/preferences/SwitchPanel.h"

class TDatabasePreferences : public TSwitchPanel<tDatabasePrefs> {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetSettings(const tDatabasePrefs& record) override;
    bool IsChanged() override;
    void ViewsEnable(bool enable) override;
    void StoreSettings() override;

protected:
    tDatabasePrefs& Record() override { return *getMyDatabasePrefs(); }
    void SetFactoryValues(tDatabasePrefs& record) override { setMyDatabasePrefsToFactoryDefaults(&record); }
    std::span<const tSwitchWord<tDatabasePrefs>> Switches() const override;
    std::span<const tPopupWord<tDatabasePrefs>> Popups() const override;
    std::span<const tChoiceWord<tDatabasePrefs>> Choices() const override;

private:
    void InitializeLabelPopups();
    void FollowNaming();
    void FollowUse();
    short DelimiterItem();
};
