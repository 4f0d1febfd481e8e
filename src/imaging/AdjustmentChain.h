#pragma once
// The fine image adjustment as pixel operations, applied in this order: exposure (2 to the
// power of the stops), saturation around the pixel's luminance, brightness added, contrast
// around mid-grey, the red, green and blue gains, luminance sharpening against a 3 x 3
// binomial blur, gamma, and a hue rotation around the grey axis. Colours are taken as 0 to 1;
// they are clamped to that range before the gamma and on output, nowhere else, so the first
// five steps compose into one affine map. The chain is built once per set of values and may
// then be applied to any number of images, from any thread.

#include "imaging/ImageAdjustments.h"
#include "imaging/Offscreen.h"
#include "imaging/PixelView.h"

#include <array>
#include <functional>

namespace vorn {

class AdjustmentChain {
public:
    // Each value limited to its range (see limitedValue).
    explicit AdjustmentChain(const tImageAdjustments& adjustments);

    const tImageAdjustments& adjustments() const { return fAdjustments; }
    bool isIdentity() const { return fAdjustments.isIdentity(); }

    // Writes the adjusted colours of `source` into the pixels at the same places of
    // `destination`, keeping the destination's alpha. The views have one size (otherwise
    // nothing is written) and may be the same buffer. The identity on one buffer touches
    // nothing. Large images are cut into bands run on the job pool. False when the views do
    // not fit or a band failed (then some rows may be left unadjusted).
    bool apply(const tPixelView& source, const tPixelView& destination) const;
    // Only the rows from `first` up to `end` of `destination`, the rows around them read from
    // `source` for the sharpening, so the views must be different buffers of one size. On the
    // job pool when the rows are many. False when the views do not fit or a band failed.
    bool applyRows(const tPixelView& source, const tPixelView& destination, int first, int end) const;

private:
    void adjustRows(const tPixelView& source, const tPixelView& destination, int first, int end) const;

    tImageAdjustments fAdjustments;
    // The first five steps: colour' = fMatrix * colour + fOffset.
    std::array<float, 9> fMatrix{};
    std::array<float, 3> fOffset{};
    // Luminance of the affine map's output as weights on its input (the sharpening's detail).
    std::array<float, 3> fDetailWeights{};
    std::array<float, 9> fHueMatrix{};
    bool fSharpens = false;
    bool fGammaOrHue = false;
};

// Adjusts `source` into `destination` (the same offscreen, or one of the same size): true when
// written; false, the destination unchanged, for a null offscreen, different sizes or pixels
// that cannot be locked.
bool applyImageAdjustments(GWorldPtr source, const AdjustmentChain& chain, GWorldPtr destination);
// A new offscreen holding the adjusted image (the caller owns it), or null.
GWorldPtr newAdjustedCopy(GWorldPtr source, const AdjustmentChain& chain);

// The same a band of `bandRows` rows at a time, for a large image shown with progress: before
// each band `keepGoing(rowsDone, rowsTotal)` is asked, and `runBand` runs the band (the caller
// may move it off its thread; by default it runs in place). Null when `keepGoing` answered false
// or the copy could not be made or adjusted; `source` is never changed.
using tBandRunner = std::function<void(const std::function<void()>&)>;
GWorldPtr newAdjustedCopyInBands(GWorldPtr source, const AdjustmentChain& chain, int bandRows,
                                 const std::function<bool(int rowsDone, int rowsTotal)>& keepGoing,
                                 const tBandRunner& runBand = {});

} // namespace vorn
