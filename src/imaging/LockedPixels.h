#pragma once
// Direct access to the pixels of a 32-bit offscreen for the length of a scope: the pixel
// access record is filled (pixels locked) on construction and the saved pixel state handed
// back on destruction, on every path out of the routine.

#include "imaging/Offscreen.h"
#include "imaging/PixelView.h"

namespace vorn {

class CLockedPixels {
public:
    // A null offscreen is not locked and shows nothing; a failed lock shows what
    // `getMyGworldInfo` shows; an offscreen of another depth shows 4101/9.
    explicit CLockedPixels(GWorldPtr world);
    ~CLockedPixels();
    CLockedPixels(const CLockedPixels&) = delete;
    CLockedPixels& operator=(const CLockedPixels&) = delete;

    bool isLocked() const { return fLocked; }
    // The pixels; empty unless locked.
    const tPixelView& view() const { return fView; }
    const theGworldInfoStruct& info() const { return fInfo; }

private:
    theGworldInfoStruct fInfo;
    tPixelView fView;
    bool fLocked = false;
};

} // namespace vorn
