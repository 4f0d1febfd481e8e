#pragma once
// The saturation, brightness and contrast panel: three sliders ('satu' 0 to 300, 'brgh' -100 to
// 100, 'cont' 25 to 400, in hundredths) that set the station's fine image adjustment and show the
// current image adjusted by it in the window's picture 'pict'.

#include "imaging/OwnedOffscreen.h"
#include "platform/framework/Views.h"
#include "platform/toolbox/Installed.h"

// The current input's image as read, for the panel to adjust; null when there is none. The
// program reads the current input handler's current file; tests install their own.
using CurrentImageSource = vorn::tOwnedOffscreen (*)();
extern vorn::Installed<CurrentImageSource> gCIFilterImageSource;

class TMyCIFilterColorAdjustView : public TView {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // The current image adjusted by the station's adjustment, kept in fAdjustedWorld (made at
    // the image's size when missing or of another size); null when there is no image.
    GWorldPtr GetAdjustedImage();

private:
    void ShowAdjustedImage();

    vorn::tOwnedOffscreen fAdjustedWorld;
    short fSaturation = 100;
    short fContrast = 100;
    short fBrightness = 0;
};
