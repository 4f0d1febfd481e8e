#pragma once
// What the adjustment panel shows: a reduced copy of the image passed through the adjustment
// values. The chain is built and the preview made again only when a value changes (as the
// slider holds it, in single precision), never for a redraw.

#include "imaging/AdjustmentChain.h"
#include "imaging/OwnedOffscreen.h"

#include <memory>

namespace vorn {

class AdjustmentPreview {
public:
    // The reduced copy is shared with its owner and only read.
    AdjustmentPreview(std::shared_ptr<GWorld> reduced, const tImageAdjustments& values);

    const tImageAdjustments& values() const { return fValues; }
    // Sets one value, limited to its range: true when it changed and the preview was made again.
    bool setValue(tAdjustment which, double value);
    // All ten at once: true when any changed and the preview was made again.
    bool setValues(const tImageAdjustments& values);

    // The adjusted copy (owned here), or null without an image or memory for it.
    GWorldPtr preview() const { return fPreview.get(); }
    // How many times the preview was made.
    int renderCount() const { return fRenders; }

private:
    void render();

    std::shared_ptr<GWorld> fReduced;
    tOwnedOffscreen fPreview;
    tImageAdjustments fValues;
    int fRenders = 0;
};

// The same value as a slider of single precision holds it.
bool sameSliderValue(double a, double b);

} // namespace vorn
