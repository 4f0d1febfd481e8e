/*
 * Turns a set of adjustment values into one affine colour map plus optional sharpening, gamma and
 * hue steps, and runs them over 32-bit pixels. The constructor limits the values and derives the
 * coefficients; afterwards the chain is only read, which lets several bands work from it at once.
 * `apply` and `applyRows` check the views, choose between running in place and on the job pool,
 * and hand row ranges to `adjustRows`, or to `copyColours` when the values are neutral. The
 * offscreen functions at the end lock the pixels around those calls, and the banded one works in
 * steps so its caller can show progress or stop.
 */
#include "imaging/AdjustmentChain.h"

#include "imaging/LockedPixels.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/threads/MPJobs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vorn {

namespace {

// Below this many pixels the bands of the job pool cost more than they save.
constexpr long kPixelsWorthBands = 1L << 16;

// Rec. 709 luminance, for the saturation and the sharpening.
constexpr double kLuma[3] = {0.2126, 0.7152, 0.0722};

using tAffine = std::array<std::array<double, 4>, 3>; // rows: three weights, then the offset

tAffine identityAffine() { return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}}; }

// `linear` (a 3 x 3 map) after `affine`.
tAffine compose(const std::array<std::array<double, 3>, 3>& linear, const tAffine& affine) {
    // Starts at zero because the loop accumulates. The offset column (c = 3) goes through `linear`
    // like the weights, so an offset added by an earlier step is transformed by the later one.
    tAffine result{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 3; ++k)
                result[r][c] += linear[r][k] * affine[k][c];
    return result;
}

// Builds the map by applying each step to the result of the ones before it, so the order of the
// statements is the order in which a colour meets the steps. They do not commute: moving one
// changes the picture.
tAffine firstFiveSteps(const tImageAdjustments& a) {
    tAffine m = identityAffine();
    const double exposure = std::exp2(a[tAdjustment::exposure]);
    const double s = a[tAdjustment::saturation];
    std::array<std::array<double, 3>, 3> saturation{};
    // Each row sums to 1, as the luma weights do, so greys pass unchanged. At s = 0 all three
    // outputs are the luminance, at s = 1 this is the identity; at s = 0.5 the red row is 0.6063,
    // 0.3576, 0.0361.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            saturation[r][c] = (1 - s) * kLuma[c] + (r == c ? s : 0.0);
    m = compose(saturation, compose({{{exposure, 0, 0}, {0, exposure, 0}, {0, 0, exposure}}}, m));
    const double brightness = a[tAdjustment::brightness], contrast = a[tAdjustment::contrast];
    const double gains[3] = {a[tAdjustment::red], a[tAdjustment::green], a[tAdjustment::blue]};
    for (int r = 0; r < 3; ++r) {
        // Brightness enters the offset before the contrast loop, which runs over all four columns
        // and therefore scales the brightness too.
        m[r][3] += brightness;
        for (double& weight : m[r])
            weight *= contrast;
        // Puts the fixed point at mid-grey: with contrast 2 the extra offset is -0.5, so 0.5 stays
        // 0.5 while 0.75 becomes 1.0.
        m[r][3] += 0.5 * (1 - contrast);
        for (double& weight : m[r])
            weight *= gains[r];
    }
    return m;
}

// The rotation of colours around the grey axis by `angle` radians.
std::array<float, 9> hueRotation(double angle) {
    // The constant, cosine and sine parts of each row sum to 1, 0 and 0, so a grey keeps its value
    // at any angle; angle 0 gives the identity.
    const double c = std::cos(angle), s = std::sin(angle);
    return {float(0.213 + c * 0.787 - s * 0.213), float(0.715 - c * 0.715 - s * 0.715),
            float(0.072 - c * 0.072 + s * 0.928), float(0.213 - c * 0.213 + s * 0.143),
            float(0.715 + c * 0.285 + s * 0.140), float(0.072 - c * 0.072 - s * 0.283),
            float(0.213 - c * 0.213 - s * 0.787), float(0.715 - c * 0.715 + s * 0.715),
            float(0.072 + c * 0.928 + s * 0.072)};
}

// The argument order matters for a NaN: `std::max` then returns its first argument, so the result
// is 0 and the conversion to a byte stays defined.
inline float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
// Adding 0.5 before truncating rounds to the nearest byte: 0.5 gives 128, and 1.0 gives 255.5,
// which truncates to 255 without overflowing.
inline UInt8 toByte(float v) { return UInt8(clamp01(v) * 255.0f + 0.5f); }

// Keeps the destination's alpha, copies the colours.
void copyColours(const tPixelView& source, const tPixelView& destination, int first, int end) {
    // Copies three bytes starting at red, which relies on red, green and blue lying next to each
    // other in the pixel.
    for (int y = first; y < end; ++y) {
        const UInt8* in = source.row(y);
        UInt8* out = destination.row(y);
        for (int x = 0; x < source.width; ++x, in += 4, out += 4)
            std::memcpy(out + kRedByte, in + kRedByte, 3);
    }
}

} // namespace

// The limited values are stored first because everything below is derived from `fAdjustments`, not
// from the argument.
AdjustmentChain::AdjustmentChain(const tImageAdjustments& adjustments) {
    for (int i = 0; i < kAdjustmentCount; ++i)
        fAdjustments.values[std::size_t(i)] = limitedValue(tAdjustment(i), adjustments.values[std::size_t(i)]);
    const tAffine m = firstFiveSteps(fAdjustments);
    for (int r = 0; r < 3; ++r) {
        // Only the weights are divided by 255; the offset is already on the 0 to 1 scale. An
        // identity weight becomes 1/255, which takes byte 255 to 1.0.
        for (int c = 0; c < 3; ++c)
            fMatrix[std::size_t(r * 3 + c)] = float(m[r][c] / 255.0); // takes bytes
        fOffset[std::size_t(r)] = float(m[r][3]);
    }
    // detail = sharpness * (L - blur(L)) of the affine map's output: the offset cancels, leaving
    // weights on the input colours.
    const double sharpness = fAdjustments[tAdjustment::sharpness];
    // Sums column c of the map by luma weight, giving input channel c's share of the output
    // luminance. With an otherwise neutral map and sharpness 1, green gets 0.7152 / 255.
    for (int c = 0; c < 3; ++c) {
        double weight = 0;
        for (int r = 0; r < 3; ++r)
            weight += kLuma[r] * m[r][c];
        fDetailWeights[std::size_t(c)] = float(sharpness * weight / 255.0);
    }
    fSharpens = sharpness != 0;
    fHueMatrix = hueRotation(fAdjustments[tAdjustment::hue]);
    // When both are neutral the pixel loop can skip its early clamp, since `toByte` clamps anyway.
    fGammaOrHue = fAdjustments[tAdjustment::gamma] != 1 || fAdjustments[tAdjustment::hue] != 0;
}

// Works on rows `first` up to but not including `end`, but sharpening also reads source rows
// `first - 1` and `end`. Those must not be changing meanwhile, so the callers pass a separate
// source whenever `fSharpens` is set. The working buffers are local, so bands share nothing they
// write.
void AdjustmentChain::adjustRows(const tPixelView& source, const tPixelView& destination, int first, int end) const {
    const int width = source.width;
    const float gamma = float(fAdjustments[tAdjustment::gamma]);
    const bool hue = fAdjustments[tAdjustment::hue] != 0;
    const auto& m = fMatrix;
    const auto& o = fOffset;
    const auto& h = fHueMatrix;

    // Sharpening: the detail weights' sum of rows y - 1, y and y + 1 (edges repeated), blurred
    // by 1 2 1 down and across.
    std::vector<float> rows[3], across, detail;
    // Clamping y repeats the edge rows: y = -1 reads row 0, and y = height reads the last row.
    auto weighted = [&](int y, std::vector<float>& out) {
        const UInt8* in = source.row(std::clamp(y, 0, source.height - 1));
        for (int x = 0; x < width; ++x, in += 4)
            out[std::size_t(x)] = fDetailWeights[0] * in[kRedByte] + fDetailWeights[1] * in[kGreenByte] +
                                  fDetailWeights[2] * in[kBlueByte];
    };
    // Fills the window with the rows above and at `first`, so that each pass of the loop has only
    // the row below left to compute.
    if (fSharpens) {
        for (auto& row : rows)
            row.resize(std::size_t(width));
        across.resize(std::size_t(width));
        detail.resize(std::size_t(width));
        weighted(first - 1, rows[0]);
        weighted(first, rows[1]);
    }
    for (int y = first; y < end; ++y) {
        if (fSharpens) {
            weighted(y + 1, rows[2]);
            for (std::size_t x = 0; x < std::size_t(width); ++x)
                across[x] = rows[0][x] + 2 * rows[1][x] + rows[2][x];
            for (int x = 0; x < width; ++x) {
                const float left = across[std::size_t(std::max(x - 1, 0))];
                const float right = across[std::size_t(std::min(x + 1, width - 1))];
                // The weights 1 2 1 sum to 4 in each direction, hence 16. A flat area has detail
                // 0; a lone value of 16 among zeros gives `across` 32, blurred 4 and detail 12.
                const float blurred = (left + 2 * across[std::size_t(x)] + right) * (1.0f / 16);
                detail[std::size_t(x)] = rows[1][std::size_t(x)] - blurred;
            }
            // Two swaps rotate the window without copying: rows a, b, c become b, c, a, and the
            // next pass overwrites a.
            std::swap(rows[0], rows[1]);
            std::swap(rows[1], rows[2]);
        }
        const UInt8* in = source.row(y);
        UInt8* out = destination.row(y);
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
            // All three channels are read before any is written, because `in` and `out` are the
            // same pixel when an unsharpened image is adjusted in place.
            const float r0 = in[kRedByte], g0 = in[kGreenByte], b0 = in[kBlueByte];
            const float d = fSharpens ? detail[std::size_t(x)] : 0.0f;
            float r = m[0] * r0 + m[1] * g0 + m[2] * b0 + o[0] + d;
            float g = m[3] * r0 + m[4] * g0 + m[5] * b0 + o[1] + d;
            float b = m[6] * r0 + m[7] * g0 + m[8] * b0 + o[2] + d;
            if (fGammaOrHue) {
                // The clamp must precede the power: a negative base with a fractional exponent
                // gives NaN.
                r = clamp01(r), g = clamp01(g), b = clamp01(b);
                if (gamma != 1)
                    r = std::pow(r, gamma), g = std::pow(g, gamma), b = std::pow(b, gamma);
                if (hue) {
                    // `hr` and `hg` hold the new red and green until blue has been computed from
                    // the old ones.
                    const float hr = h[0] * r + h[1] * g + h[2] * b;
                    const float hg = h[3] * r + h[4] * g + h[5] * b;
                    b = h[6] * r + h[7] * g + h[8] * b;
                    r = hr, g = hg;
                }
            }
            out[kRedByte] = toByte(r);
            out[kGreenByte] = toByte(g);
            out[kBlueByte] = toByte(b);
        }
    }
}

bool AdjustmentChain::apply(const tPixelView& source, const tPixelView& destination) const {
    if (!source.sameSizeAs(destination) || !source.isValid() || !destination.isValid())
        return false;
    const bool sameBuffer = source.base == destination.base;
    // An empty image returns here, before `height - 1` is used for the size of the copy. Neutral
    // values on two different buffers go on, because the colours still have to be copied.
    if (source.width == 0 || source.height == 0 || (isIdentity() && sameBuffer))
        return true;
    // Sharpening reads the rows around each one: on one buffer it reads a copy.
    std::vector<UInt8> copy;
    tPixelView from = source;
    // Without sharpening each output pixel depends only on its own input, so working in place
    // needs no copy.
    if (fSharpens && sameBuffer) {
        // The last row may end at its last pixel.
        copy.resize(std::size_t(source.rowBytes) * std::size_t(source.height - 1) + std::size_t(source.width) * 4);
        // For width 10, height 3 and 48 bytes a row this is 96 + 40 = 136 bytes, not 144. The row
        // stride is unchanged, so only the base has to be replaced.
        std::memcpy(copy.data(), source.base, copy.size());
        from.base = copy.data();
    }
    auto rows = [&](SInt32 first, SInt32 end) {
        if (isIdentity())
            copyColours(from, destination, first, end);
        else
            adjustRows(from, destination, first, end);
    };
    // The limit is 65536 pixels, which a 256 x 256 image just reaches.
    if (gThreaded && long(source.width) * source.height >= kPixelsWorthBands)
        return MPJobs_RunSlices(0, source.height, rows) == noErr; // a band throws only when out of memory
    rows(0, source.height);
    return true;
}

// One buffer is refused even for neutral values. Since the neighbouring rows come from the
// unadjusted source, an image done in several calls shows no seams where the ranges meet.
bool AdjustmentChain::applyRows(const tPixelView& source, const tPixelView& destination, int first, int end) const {
    if (!source.sameSizeAs(destination) || !source.isValid() || !destination.isValid() ||
        source.base == destination.base)
        return false;
    // `first` is limited before `end`, which then cannot fall below it: with height 100, rows 90
    // to 120 become 90 to 100, and a reversed range becomes empty and succeeds.
    first = std::clamp(first, 0, source.height);
    end = std::clamp(end, first, source.height);
    auto rows = [&](SInt32 from, SInt32 to) {
        if (isIdentity())
            copyColours(source, destination, from, to);
        else
            adjustRows(source, destination, from, to);
    };
    if (gThreaded && long(source.width) * (end - first) >= kPixelsWorthBands)
        return MPJobs_RunSlices(first, end, rows) == noErr;
    rows(first, end);
    return true;
}

bool applyImageAdjustments(GWorldPtr source, const AdjustmentChain& chain, GWorldPtr destination) {
    if (!source || !destination)
        return false;
    const CLockedPixels sourcePixels(source);
    if (!sourcePixels.isLocked())
        return false;
    // Passing the same view twice, from a single lock, lets `apply` recognise the shared buffer
    // and make its own copy for sharpening.
    if (source == destination)
        return chain.apply(sourcePixels.view(), sourcePixels.view());
    const CLockedPixels destinationPixels(destination);
    return destinationPixels.isLocked() && chain.apply(sourcePixels.view(), destinationPixels.view());
}

// The duplicate is adjusted in place and brings the alpha along. `copy` owns it until the release,
// so a failure disposes of it.
GWorldPtr newAdjustedCopy(GWorldPtr source, const AdjustmentChain& chain) {
    tOwnedOffscreen copy(source ? myDuplicateGWorld(source) : nullptr);
    if (!copy || !applyImageAdjustments(copy.get(), chain, copy.get()))
        return nullptr;
    return copy.release();
}

GWorldPtr newAdjustedCopyInBands(GWorldPtr source, const AdjustmentChain& chain, int bandRows,
                                 const std::function<bool(int rowsDone, int rowsTotal)>& keepGoing,
                                 const tBandRunner& runBand) {
    // The copy keeps the source's alpha bytes, which the adjustment leaves as they are.
    tOwnedOffscreen copy(source ? myDuplicateGWorld(source) : nullptr);
    if (!copy)
        return nullptr;
    const CLockedPixels from(source);
    const CLockedPixels to(copy.get());
    if (!from.isLocked() || !to.isLocked())
        return nullptr;
    const int total = from.view().height;
    // A step of zero or less would keep the loop from advancing.
    bandRows = std::max(bandRows, 1);
    // With 250 rows in bands of 100, `keepGoing` hears 0, 100 and 200 before the bands, and 250 at
    // the end.
    for (int first = 0; first < total; first += bandRows) {
        if (keepGoing && !keepGoing(first, total))
            return nullptr;
        // Starts false so that a runner which never executes the band counts as a failure. The
        // band refers to local variables, so `runBand` must not return before the band has
        // finished.
        bool adjusted = false;
        const auto band = [&] {
            adjusted = chain.applyRows(from.view(), to.view(), first, std::min(first + bandRows, total));
        };
        if (runBand)
            runBand(band);
        else
            band();
        if (!adjusted)
            return nullptr;
    }
    // The image is complete by now, so the answer to this last report is ignored.
    if (keepGoing)
        (void)keepGoing(total, total);
    return copy.release();
}

} // namespace vorn
