#pragma once
// The slide-show panel ("Slide Show Prefs", view resource 1062): the seconds a page stays
// ('dlay', item n = n seconds, kept in ticks), the images loaded ('size': item 1 full size, 2
// previews, 3 thumbnails), starting with the review window or by itself after idle seconds,
// marked images only, and the kind ('clus': 'rad1' simple, 'rad2' expert; 'conf' opens the expert
// configuration window on the record, and is on only with 'rad2').

#include "preferences/general/SlideShowSettings.h"
#include "windows/preferences/SwitchPanel.h"

class TSlideShowPrefs : public TSwitchPanel<tSlideShowPrefStruct> {
public:
    void SetSettings(const tSlideShowPrefStruct& record) override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void ViewsEnable(bool enable) override;

protected:
    tSlideShowPrefStruct& Record() override { return *getMySlideShowPrefs(); }
    void SetFactoryValues(tSlideShowPrefStruct& record) override { setMySlideShowPrefToFactoryDefaults(&record); }
    std::span<const tSwitchWord<tSlideShowPrefStruct>> Switches() const override;
    std::span<const tNumberWord<tSlideShowPrefStruct>> Numbers() const override;
    std::span<const tPopupWord<tSlideShowPrefStruct>> Popups() const override;
    std::span<const tChoiceWord<tSlideShowPrefStruct>> Choices() const override;

private:
    void FollowKind();
};
