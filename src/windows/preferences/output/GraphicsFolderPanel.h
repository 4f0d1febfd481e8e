#pragma once
// The graphics panel ("  Graphics", view resource 1068): the default category of the graphics
// folder ('ovfo': "Don't Use Any Graphic", then the category folders in upper case, listed once
// when the panel opens) and two switches. A stored category shows as its item, ignoring case; one
// that is no longer there selects nothing. Leaving the panel stores the category only when the
// operator chose another item, so a stored name stays as it is while the panel is only looked at.

#include "preferences/general/GraphicsFolderSettings.h"
#include "windows/preferences/SwitchPanel.h"
#include "windows/preferences/output/PopupItems.h"

class TSelectOverlayfolderPrefs : public TSwitchPanel<tSelectOverlayfolderPrefStruct> {
public:
    void DoPostCreate() override;
    void SetSettings(const tSelectOverlayfolderPrefStruct& record) override;
    void StoreSettings() override;
    void ViewsEnable(bool enable) override;

protected:
    tSelectOverlayfolderPrefStruct& Record() override { return *getMySelectOverlayfolderPrefs(); }
    void SetFactoryValues(tSelectOverlayfolderPrefStruct& record) override {
        setMySelectOverlayfolderPrefToFactoryDefaults(&record);
    }
    std::span<const tSwitchWord<tSelectOverlayfolderPrefStruct>> Switches() const override;

private:
    CNamePopupChoice fCategory;
};
