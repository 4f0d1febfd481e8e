/*
 * Keeps a preview in step with the adjustment values by rendering it afresh from the unchanged
 * reduced image whenever a limited value differs, so successive changes do not pile up.
 */
#include "imaging/AdjustmentPreview.h"

namespace vorn {

bool sameSliderValue(double a, double b) { return float(a) == float(b); }

AdjustmentPreview::AdjustmentPreview(std::shared_ptr<GWorld> reduced, const tImageAdjustments& values)
    : fReduced(std::move(reduced)), fValues(AdjustmentChain(values).adjustments()) {
    // A duplicate gives the preview the reduced image's size, which the adjustment requires.
    if (fReduced)
        fPreview.reset(myDuplicateGWorld(fReduced.get()));
    render();
}

bool AdjustmentPreview::setValue(tAdjustment which, double value) {
    tImageAdjustments changed = fValues;
    changed[which] = limitedValue(which, value);
    return setValues(changed);
}

bool AdjustmentPreview::setValues(const tImageAdjustments& values) {
    // The chain serves here only to limit the values, so that limited values are compared with
    // limited ones.
    const tImageAdjustments limited = AdjustmentChain(values).adjustments();
    bool same = true;
    for (int i = 0; i < kAdjustmentCount; ++i)
        same = same && sameSliderValue(limited.values[std::size_t(i)], fValues.values[std::size_t(i)]);
    if (same)
        return false;
    fValues = limited;
    render();
    return true;
}

void AdjustmentPreview::render() {
    if (!fReduced || !fPreview)
        return;
    (void)applyImageAdjustments(fReduced.get(), AdjustmentChain(fValues), fPreview.get());
    ++fRenders;
}

} // namespace vorn
