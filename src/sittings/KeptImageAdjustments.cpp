#include "sittings/KeptImageAdjustments.h"

#include "imaging/AdjustmentChain.h"
#include "platform/framework/EventThread.h"
#include "sittings/ImageAdjustmentDefaults.h"
#include "sittings/PerImageRecordFiles.h"

namespace {

vorn::tImageAdjustments readKept(const FSSpec& file) {
    myCocoaImageColorAdjustInfo record;
    if (!loadColorAdjustFromFile(file, &record))
        return {};
    return adjustmentsOf(record);
}

} // namespace

vorn::tImageAdjustments keptImageAdjustments(const FSSpec& file) {
    // The records are read through the resource chain, which belongs to the event thread.
    if (!vorn::inWorkOffEventThread())
        return readKept(file);
    vorn::tImageAdjustments values;
    vorn::runOnEventThread([&] { values = readKept(file); });
    return values;
}

bool adjustPicture(GWorldPtr picture, const vorn::tImageAdjustments& values) {
    if (!picture || values.isIdentity())
        return true;
    return vorn::applyImageAdjustments(picture, vorn::AdjustmentChain(values), picture);
}

bool adjustAsImageKeeps(GWorldPtr picture, const FSSpec& file) {
    return !picture || adjustPicture(picture, keptImageAdjustments(file));
}
