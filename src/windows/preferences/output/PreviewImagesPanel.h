#pragma once
// The preview-images panel ("Preview Images", view resource 1067): what the main window's
// Preview Images button does ('pich', item = action), one explanation 'txt1' to 'txt4' shown
// for the item chosen, and two buttons that move the window to neighbouring panels ('buta' the
// thumbnail window's row, 'butb' Prompt For Images).

#include "preferences/general/PreviewImageSettings.h"
#include "windows/preferences/SwitchPanel.h"

class TPreviewImagePrefs : public TSwitchPanel<tPreviewImagePrefStruct> {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

protected:
    tPreviewImagePrefStruct& Record() override { return *getMyPreviewImagePrefs(); }
    void SetFactoryValues(tPreviewImagePrefStruct& record) override { setMyPreviewImagePrefToFactoryDefaults(&record); }
    std::span<const tSwitchWord<tPreviewImagePrefStruct>> Switches() const override { return {}; }
    std::span<const tPopupWord<tPreviewImagePrefStruct>> Popups() const override;

private:
    void ShowExplanation();
    // Shows the panel of that built-in index in the window.
    void GoToPanel(short index);
};
