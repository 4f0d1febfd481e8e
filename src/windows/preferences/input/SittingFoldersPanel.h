#pragma once
// The sitting-folder panel ("Sitting Folders", view resource 1044): the main images folder
// ('daim' chooses it, 'dfol' and 'dvol' show it), the special images folder ('spim', 'sfol',
// 'svol') and whether start-up finds or creates each ('crmf', 'crsf'). A chosen folder shows at
// once and is stored with its alias by the window's OK (Cancel and Revert give it back); the
// switches when the panel is stored.

#include "preferences/general/SittingFolderSettings.h"
#include "windows/preferences/SwitchPanel.h"

class TSittingPreferences : public TSwitchPanel<tSittingDirectoryStruct> {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void ViewsEnable(bool enable) override;
    // Shows both folders and their volumes.
    void ShowFolders() override;

protected:
    tSittingDirectoryStruct& Record() override { return *getMySittingDirectoryPrefs(); }
    void SetFactoryValues(tSittingDirectoryStruct& record) override {
        setMySittingDirectoryPrefToFactoryDefaults(&record);
    }
    std::span<const tSwitchWord<tSittingDirectoryStruct>> Switches() const override;
};
