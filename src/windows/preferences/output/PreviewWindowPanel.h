#pragma once
// The operations-window panel ("Operations Window", view resource 1042) of the preview-window
// settings: the review window's start, print toolbar and packages, thumbnails, the thumbnail
// tools' buttons, printing resolution and orientation, and the sitting-folder clean-up, all
// named in tables. Its buttons open the crop-mark window ('setc'), the colour picker for the
// crop marks ('clor') and the drag-and-drop page window ('drdr'); what they answer goes into the
// record at once, so Revert leaves it. The drag-and-drop mode takes away "packages chosen by
// hand"; 'hiex' shows only with 'shfl', and 'prom' counts only with 'rmfl'.

#include "preferences/general/PreviewWindowSettings.h"
#include "windows/preferences/SwitchPanel.h"

class TPreviewWindowPrefs : public TSwitchPanel<tPreviewPrefStruct> {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetSettings(const tPreviewPrefStruct& record) override;
    void SetFactorySettings() override;
    void ViewsEnable(bool enable) override;

    void ChangeCropping();
    void GotoDragAndDropSettings();

protected:
    tPreviewPrefStruct& Record() override { return *getMyPreviewPrefs(); }
    void SetFactoryValues(tPreviewPrefStruct& record) override { setMyPreviewPrefToFactoryDefaults(&record); }
    std::span<const tSwitchWord<tPreviewPrefStruct>> Switches() const override;
    std::span<const tNumberWord<tPreviewPrefStruct>> Numbers() const override;
    std::span<const tPopupWord<tPreviewPrefStruct>> Popups() const override;

private:
    void FollowMode();
    void FollowFileNames();
    void FollowRemoval();
};
