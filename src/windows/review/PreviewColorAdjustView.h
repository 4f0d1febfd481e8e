#pragma once
// The colour panel of the camera view's colour window ('clad' of view resource 1225): the shared
// six-slider panel bound to one preview image view, whose shown picture it adjusts.

#include "windows/droppage/ColorAdjustView.h"
#include "platform/framework/EventHandler.h"

class TPreviewImageView;

class TPreviewColorAdjustView : public TColorAdjustView {
public:
    void SetPreviewImageView(TPreviewImageView* view);
    TPreviewImageView* GetPreviewImageView() const;

    GWorldPtr GetOffscreenAndColorSettings(myImageColorAdjustInfo* out) override;
    GWorldPtr GetOriginalImage() override;
    void DrawWithNewSettings() override;
    void ResetValuesForOffscreen() override;

private:
    CHandlerRef fPreviewView;
};
