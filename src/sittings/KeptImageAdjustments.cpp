/*
 * Turns the colour record stored with an image into adjustment values and applies them to a
 * picture in place; an image without a usable record gets neutral values, which change nothing.
 */
#include "sittings/KeptImageAdjustments.h"

#include "imaging/AdjustmentChain.h"
#include "sittings/ImageAdjustmentDefaults.h"
#include "sittings/PerImageRecordFiles.h"

vorn::tImageAdjustments keptImageAdjustments(const FSSpec& file) {
    myCocoaImageColorAdjustInfo record;
    if (!loadColorAdjustFromFile(file, &record))
        return {};
    return adjustmentsOf(record);
}

bool adjustPicture(GWorldPtr picture, const vorn::tImageAdjustments& values) {
    if (!picture || values.isIdentity())
        return true;
    // The picture is both source and destination.
    return vorn::applyImageAdjustments(picture, vorn::AdjustmentChain(values), picture);
}

bool adjustAsImageKeeps(GWorldPtr picture, const FSSpec& file) {
    return !picture || adjustPicture(picture, keptImageAdjustments(file));
}
