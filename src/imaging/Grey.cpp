/*
 * Turns single colours and whole offscreens grey, reporting 0 for success and -1 for failure. The
 * offscreen is changed in place.
 */
#include "imaging/Grey.h"

#include "imaging/LockedPixels.h"
#include "imaging/TransformMessages.h"
#include "imaging/TransformPixels.h"
#include "utilities/operator/UserMessages.h"

short convertToGrayScaleByte(unsigned char red, unsigned char green, unsigned char blue, unsigned char* grey) {
    if (!grey)
        return -1;
    *grey = vorn::greyValue(red, green, blue);
    return 0;
}

short doGrayScaleTheImageInGWorld(GWorldPtr world) {
    if (!world) {
        DisplayNormalMessage(kWholeImageMessages, kWholeImageMissingEntry);
        return -1;
    }
    // Held until the function returns, because the view passed to the grey conversion refers to
    // these pixels.
    vorn::CLockedPixels pixels(world);
    if (!pixels.isLocked())
        return -1;
    vorn::greyPixels(pixels.view());
    return 0;
}
