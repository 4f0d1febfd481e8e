#pragma once
// Toning values of a job set far apart from the spooler's own settings, which a test changes
// for its life and gives back, and the page those values make, for pixel probes.

#include "imaging/ColorAdjust.h"
#include "imaging/LockedPixels.h"
#include "imaging/OwnedOffscreen.h"
#include "preferences/general/SepiaToneSettings.h"
#include "spooler/files/SpoolerImageUtils.h"

namespace jobtoning {

struct tToning {
    myImageColorAdjustInfo sepia;
    tOldTimePhotoPrefs oldTime;
};

inline tToning jobValues() {
    tToning t;
    t.sepia = {40, 5, -30, 0, 0, 0};
    t.oldTime.oldTimeColor = {45, -10, -35, 0, 0, 0};
    t.oldTime.oldTimeOpacity = 20;
    return t;
}

inline tToning spoolerValues() {
    tToning t;
    t.sepia = {-30, 10, 40, 0, 0, 0};
    t.oldTime.oldTimeColor = {-35, 15, 40, 0, 0, 0};
    t.oldTime.oldTimeOpacity = 60;
    return t;
}

// The spooler's own sepia and old-time settings set to `values` until the end of the scope.
class CSpoolerToningSettings {
public:
    explicit CSpoolerToningSettings(const tToning& values) {
        getMySepiatonePrefs()->sepiaColor = values.sepia;
        *getMyOldTimePhotoPrefs() = values.oldTime;
    }
    ~CSpoolerToningSettings() {
        getMySepiatonePrefs()->sepiaColor = fSepia;
        *getMyOldTimePhotoPrefs() = fOldTime;
    }
    CSpoolerToningSettings(const CSpoolerToningSettings&) = delete;
    CSpoolerToningSettings& operator=(const CSpoolerToningSettings&) = delete;

private:
    myImageColorAdjustInfo fSepia = getMySepiatonePrefs()->sepiaColor;
    tOldTimePhotoPrefs fOldTime = *getMyOldTimePhotoPrefs();
};

// A copy of `world` toned by `mode` (98 old-time, 99 sepia) with `values`.
inline vorn::tOwnedOffscreen tonedCopy(GWorldPtr world, short mode, const tToning& values) {
    vorn::tOwnedOffscreen copy(myDuplicateGWorld(world));
    if (copy && !ConvertOffscreenToSepiaSpooler(copy.get(), values.sepia, copy.get(), mode, values.oldTime))
        copy.reset();
    return copy;
}

// The colour at (x, y) as 0xRRGGBB.
inline UInt32 colourAt(GWorldPtr world, int x, int y) {
    vorn::CLockedPixels pixels(world);
    const UInt8* p = pixels.view().pixel(y, x);
    return UInt32(p[vorn::kRedByte]) << 16 | UInt32(p[vorn::kGreenByte]) << 8 | p[vorn::kBlueByte];
}

inline constexpr short kToningModes[] = {kSepiaToneMode, kOldTimePhotoMode};

} // namespace jobtoning
