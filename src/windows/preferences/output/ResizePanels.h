#pragma once
// The resizing panel ("Resizing", view resource 1047: the resampling type of making images
// smaller, 'out1', and larger, 'out2', item = type) and the prompt-for-images panel ("Prompt For
// Images", 1063: how many images the selection window shows around the one found, cluster
// 'prim', and its three switches).

#include "preferences/general/ResizeSettings.h"
#include "windows/preferences/SwitchPanel.h"

class TResizePreferences : public TSwitchPanel<tResizePrefStruct> {
protected:
    tResizePrefStruct& Record() override { return *getMyResizePrefs(); }
    void SetFactoryValues(tResizePrefStruct& record) override { setMyResizePrefToFactoryDefaults(&record); }
    std::span<const tSwitchWord<tResizePrefStruct>> Switches() const override { return {}; }
    std::span<const tPopupWord<tResizePrefStruct>> Popups() const override;
};

class TSelectImagePrefs : public TSwitchPanel<tSelectImagePrefStruct> {
protected:
    tSelectImagePrefStruct& Record() override { return *getMySelectImagePrefs(); }
    void SetFactoryValues(tSelectImagePrefStruct& record) override { setMySelectImagePrefToFactoryDefaults(&record); }
    std::span<const tSwitchWord<tSelectImagePrefStruct>> Switches() const override;
    std::span<const tChoiceWord<tSelectImagePrefStruct>> Choices() const override;
};
