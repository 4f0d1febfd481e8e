#pragma once
// The external-display panel ("External Video Monitors", view resource 1059): whether images go
// to the external displays ('useA', which opens 'clsA', 'cls1' and 'cls2'), turning them to the
// display ('useB', 'rota': item 1 90 degrees, 2 270, 3 not turned), where the newest image goes
// ('mode'), print previews on the displays only ('prex'), the names of displays 1 to 4, the
// stamps 1 to 4 on or off ('use1' to 'use4', titled by their caption; 'stp1' to 'stp4' edit them
// in the stamp window) and the background colour ('clor', 'swat').

#include "platform/toolbox/Geometry.h"
#include "preferences/general/ExternalDisplaySettings.h"
#include "windows/preferences/SwitchPanel.h"

class TExternalVideoPrefs : public TSwitchPanel<tExternalVideoPrefStruct> {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetSettings(const tExternalVideoPrefStruct& record) override;
    bool IsChanged() override;
    void StoreSettings() override;
    void ViewsEnable(bool enable) override;

protected:
    tExternalVideoPrefStruct& Record() override { return *getMyExternalVideoPref(); }
    void SetFactoryValues(tExternalVideoPrefStruct& record) override {
        setMyExternalVideoPrefToFactoryDefaults(&record);
    }
    std::span<const tSwitchWord<tExternalVideoPrefStruct>> Switches() const override;
    std::span<const tPopupWord<tExternalVideoPrefStruct>> Popups() const override;

private:
    void FollowUse();
    void ShowColor();
    void ShownValues(tExternalVideoPrefStruct& record);

    RGBColor fColor{};
};
