/*
 * Recolours pixels by turning a few settings into three 256-entry tables, one per channel, and
 * replacing each colour byte by its table entry. Tables are built and range-checked before the
 * mapping starts; an offscreen then goes through applyTablesToOffscreen, which locks it, compares
 * sizes and hands views to vorn::applyChannelTables, while packed RGB buffers are mapped by their
 * own loops. Adjustment tables live in the shared myLUT and last until the next adjustment; sepia
 * curves are local to each call. The old-time look chains greying, sepia and a masked copy of the
 * untoned image.
 */
#include "imaging/ColorAdjust.h"

#include "imaging/Grey.h"
#include "imaging/LockedPixels.h"
#include "imaging/Masks.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/threads/MPJobs.h"
#include "platform/toolbox/Diagnostics.h"
#include "platform/toolbox/Memory.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Shared by the offscreen and the RGB-buffer adjustments. Each rebuilds all three rows before
// mapping, so nothing may rely on the contents between calls; a refused record leaves the previous
// rows in place.
unsigned char myLUT[3][256];

namespace {

// Below this many pixels the slices of the job pool cost more than they save.
constexpr long kPixelsWorthSlicing = 1L << 16;

// dark, light and gamma count too, even for the sepia code, which builds its curves from red,
// green and blue alone.
bool allZero(const myImageColorAdjustInfo& v) {
    return v.red == 0 && v.green == 0 && v.blue == 0 && v.dark == 0 && v.light == 0 && v.gamma == 0;
}

bool inRange(const myImageColorAdjustInfo& v) {
    return checkColorAdjRange(v.red) && checkColorAdjRange(v.green) && checkColorAdjRange(v.blue) &&
           checkColorAdjRange(v.dark) && checkColorAdjRange(v.light) && checkColorAdjRange(v.gamma);
}

// The adjusted-byte formula, in double precision.
UInt8 adjustedByte(UInt8 value, short channel, short dark, short light, short gamma) {
    // x is the byte on a scale of 0 to 1. Gamma blends x with its square (positive, darker
    // midtones) or its root (negative, lighter) in 32nds: with the other values zero, byte 128
    // becomes 64 at gamma 32 and 181 at -32.
    const double x = value / 255.0;
    const double a = std::fabs(double(gamma));
    double k = 0.0;
    if (gamma > 0)
        k = x * x;
    else if (gamma < 0)
        k = std::sqrt(x);
    const double m = (x * (32.0 - a) + k * a) / 32.0;
    // dark changes the slope and is taken off again as an offset, so white stays while black
    // moves: dark -10 alone keeps 255 and turns 0 into 20. light and channel change only the
    // slope, so 0 stays 0; light 10 alone turns 128 into 138.
    double y = (255.0 + 2.0 * channel + 2.0 * light + 2.0 * dark) * m - 2.0 * dark;
    if (y > 0)
        y += 0.5;
    // The clamp must come before the cast, because converting a double outside the byte's range is
    // undefined. The half added above makes the truncation round to nearest.
    return UInt8(std::trunc(std::clamp(y, 0.0, 255.0)));
}

// Maps `source` through the tables into `destination` (which may be the same offscreen). A
// null offscreen shows 4101/2, as the conversion to an RGB buffer reports it.
bool applyTablesToOffscreen(const vorn::tChannelTables& tables, GWorldPtr source, GWorldPtr destination,
                            const char* operation) {
    if (!source || !destination) {
        DisplayNormalMessage(kOffscreenMessages, 2);
        return false;
    }
    const vorn::CLockedPixels sourcePixels(source);
    if (!sourcePixels.isLocked())
        return false;
    // One lock and one view serve both roles when the image is mapped in place.
    if (destination == source) {
        if (!sourcePixels.view().isValid())
            return false;
        vorn::applyChannelTables(tables, sourcePixels.view(), sourcePixels.view());
        return true;
    }
    const vorn::CLockedPixels destinationPixels(destination);
    if (!destinationPixels.isLocked())
        return false;
    const vorn::tPixelView in = sourcePixels.view(), out = destinationPixels.view();
    if (!in.isValid() || !out.isValid())
        return false;
    // applyChannelTables returns silently on a size mismatch, so the sizes are compared here,
    // where the failure can still be reported and answered with false.
    if (!in.sameSizeAs(out)) {
        reportDiagnosticf(eDiagnosticCategory::imaging,
                          "%s: the source is %d x %d and the destination %d x %d; nothing written", operation, in.width,
                          in.height, out.width, out.height);
        return false;
    }
    vorn::applyChannelTables(tables, in, out);
    return true;
}

// Truncation gives zero only strictly between -1 and 1, so 0.99 passes and 1.0 is refused;
// isfinite keeps NaN and the infinities out of pow.
bool validStrength(double strength) { return std::isfinite(strength) && std::trunc(strength) == 0.0; }

void buildSepiaCurve(double strength, UInt8 (&curve)[256]) {
    // A positive strength gives an exponent below 1 and lightens, a negative one an exponent above
    // 1 and darkens; 0 leaves every byte as it is. For v = 128, strength 0.43 gives 158 and -0.31
    // gives 103.
    const double exponent = strength > 0 ? 1.0 / (1.0 + strength) : 1.0 - strength;
    for (int v = 0; v < 256; ++v) {
        const double value = std::trunc(0.5 + 256.0 * std::pow(v / 256.0, exponent));
        curve[v] = UInt8(std::min(value, 255.0));
    }
}

vorn::tOldTimePhotoValues oldTimePhotoValues() { return vorn::gOldTimePhotoSource.get()(); }

// Grey and sepia on the destination, then the untoned source laid back over it through a mask
// of the grey level of 100 - opacity percent.
bool oldTimePhoto(GWorldPtr source, GWorldPtr destination) {
    if (!source || !destination) {
        DisplayNormalMessage(kOffscreenMessages, 2);
        return false;
    }
    const vorn::tOldTimePhotoValues settings = oldTimePhotoValues();
    // The copy has to be taken before the greying: when destination is the source, its colours
    // would otherwise be gone by the time they are laid back.
    const vorn::tOwnedOffscreen untoned(myDuplicateGWorld(source));
    if (!untoned)
        return false;
    // Both steps work on the destination's own pixels, and sepia runs only if the greying returned
    // 0. A failure from here on leaves the destination partly processed.
    if (doGrayScaleTheImageInGWorld(destination) != 0 ||
        !ConvertOffscreenToSepia(destination, settings.color, destination))
        return false;
    Rect bounds;
    GetPortBounds(source, &bounds);
    // The opacity is held to 0 ... 100 so that the mask level stays a percentage too; the factory
    // opacity of 20 gives a mask of 80 percent grey.
    const short opacity = short(std::clamp<int>(settings.opacity, 0, 100));
    const vorn::tOwnedOffscreen mask(myCreateMaskGWorld(bounds, short(100 - opacity)));
    return mask && myCopyDeepMask(untoned.get(), mask.get(), destination, &bounds, &bounds, &bounds, srcCopy, nullptr);
}

} // namespace

bool checkColorAdjRange(short value) { return value >= -32 && value <= 32; }

short getNewByteValueLUT(unsigned char& byte, short channel, short dark, short light, short gamma) {
    // The range of the settings is not checked here; the clamp in adjustedByte still keeps the
    // result a valid byte.
    byte = adjustedByte(byte, channel, dark, light, gamma);
    return 0;
}

short getNewByteValue(unsigned char* byte, short channel, short dark, short light, short gamma) {
    if (!byte)
        return -1;
    return getNewByteValueLUT(*byte, channel, dark, light, gamma);
}

short upd2500ColorAdjustRGBHandle(Handle buffer, short red, short green, short blue, short dark, short light,
                                  short gamma) {
    return upd2500ColorAdjustRGBHandleLUT(buffer, red, green, blue, dark, light, gamma);
}

short upd2500ColorAdjustRGBHandleLUT(Handle buffer, short red, short green, short blue, short dark, short light,
                                     short gamma) {
    if (!buffer || !*buffer)
        return -1;
    const std::size_t size = GetHandleSize(buffer);
    if (size == 0 || size % 3 != 0)
        return -1;
    // The tables are built before the handle is locked, so a refused value returns with neither
    // the bytes nor the handle's state changed.
    if (!vorn::buildColorAdjustTables({red, green, blue, dark, light, gamma}, myLUT))
        return -1;
    // The state is saved and put back instead of simply unlocking, so a handle that the caller had
    // already locked stays locked.
    const SInt8 state = HGetState(buffer);
    HLock(buffer);
    auto* bytes = reinterpret_cast<UInt8*>(*buffer);
    for (std::size_t i = 0; i < size; i += 3) {
        bytes[i] = myLUT[0][bytes[i]];
        bytes[i + 1] = myLUT[1][bytes[i + 1]];
        bytes[i + 2] = myLUT[2][bytes[i + 2]];
    }
    HSetState(buffer, state);
    return 0;
}

bool ApplyColorSettingsToOffscreen(GWorldPtr source, myImageColorAdjustInfo values, GWorldPtr destination) {
    // The shortcut needs the same offscreen on both sides. With a separate destination, all-zero
    // values still run: they build identity tables, which copy the colours across.
    if (allZero(values) && destination == source)
        return true;
    if (!vorn::buildColorAdjustTables(values, myLUT)) {
        reportDiagnostic(eDiagnosticCategory::imaging,
                         "ApplyColorSettingsToOffscreen: a colour value lies outside -32 ... 32; nothing written");
        return false;
    }
    return applyTablesToOffscreen(myLUT, source, destination, "ApplyColorSettingsToOffscreen");
}

short SCcurveRGB(unsigned char* bytes, long count, unsigned char* red, unsigned char* green, unsigned char* blue,
                 int stride) {
    // stride is tested before the modulus, so a stride of 0 never reaches the division. A count of
    // 0 passes and maps nothing.
    if (!bytes || !red || !green || !blue || stride < 3 || count < 0 || count % stride != 0)
        return -1;
    for (long left = count; left > 0; left -= stride, bytes += 3) {
        bytes[0] = red[bytes[0]];
        bytes[1] = green[bytes[1]];
        bytes[2] = blue[bytes[2]];
    }
    return 0;
}

short SCadjustRGB(unsigned char* bytes, long count, double red, double green, double blue) {
    // Local curves leave myLUT as the last colour adjustment built it.
    vorn::tChannelTables curves;
    if (!vorn::buildSepiaCurves(red, green, blue, curves))
        return -1;
    return SCcurveRGB(bytes, count, curves[0], curves[1], curves[2], 3);
}

bool ConvertOffscreenToSepia(GWorldPtr source, myImageColorAdjustInfo values, GWorldPtr destination) {
    // An empty record is reported in either case but ends the call only in place; for another
    // destination the identity curves below copy the colours.
    if (allZero(values)) {
        reportDiagnostic(eDiagnosticCategory::imaging, " ConvertOffscreenToSepia did NOTHING ");
        if (destination == source)
            return true;
    }
    vorn::tChannelTables curves;
    // The record holds percent: 43 becomes strength 0.43, while 100 becomes 1.0 and is refused.
    if (!vorn::buildSepiaCurves(values.red / 100.0, values.green / 100.0, values.blue / 100.0, curves))
        return false;
    return applyTablesToOffscreen(curves, source, destination, "ConvertOffscreenToSepia");
}

bool ConvertOffscreenToSepiaNew(GWorldPtr source, myImageColorAdjustInfo values, GWorldPtr destination, short mode) {
    // This mode takes its colour and opacity from the installed old-time settings and ignores
    // `values`.
    if (mode == kOldTimePhotoMode)
        return oldTimePhoto(source, destination);
    // The source itself loses its colour here, even when the result goes to another offscreen.
    if (doGrayScaleTheImageInGWorld(source) != 0)
        return false;
    return ConvertOffscreenToSepia(source, values, destination);
}

namespace vorn {

bool buildColorAdjustTables(const myImageColorAdjustInfo& values, tChannelTables& tables) {
    // All six values are checked before the first write, which is what keeps the tables intact on
    // refusal.
    if (!inRange(values))
        return false;
    const short channels[3] = {values.red, values.green, values.blue};
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v)
            tables[c][v] = adjustedByte(UInt8(v), channels[c], values.dark, values.light, values.gamma);
    return true;
}

bool buildSepiaCurves(double red, double green, double blue, tChannelTables& curves) {
    if (!validStrength(red) || !validStrength(green) || !validStrength(blue))
        return false;
    buildSepiaCurve(red, curves[0]);
    buildSepiaCurve(green, curves[1]);
    buildSepiaCurve(blue, curves[2]);
    return true;
}

void applyChannelTables(const tChannelTables& tables, const tPixelView& source, const tPixelView& destination) {
    if (!source.sameSizeAs(destination) || !source.isValid() || !destination.isValid())
        return;
    const int width = source.width;
    // Works on the rows from first up to but not including end, so slices never write the same
    // row. Pixels are four bytes wide and only three are written, which preserves the
    // destination's alpha.
    auto rows = [&](SInt32 first, SInt32 end) {
        const UInt8* red = tables[0];
        const UInt8* green = tables[1];
        const UInt8* blue = tables[2];
        for (SInt32 y = first; y < end; ++y) {
            const UInt8* in = source.row(y);
            UInt8* out = destination.row(y);
            for (int x = 0; x < width; ++x, in += 4, out += 4) {
                const UInt8 r = in[kRedByte], g = in[kGreenByte], b = in[kBlueByte];
                out[kRedByte] = red[r];
                out[kGreenByte] = green[g];
                out[kBlueByte] = blue[b];
            }
        }
    };
    if (gThreaded && long(width) * source.height >= kPixelsWorthSlicing)
        (void)MPJobs_RunSlices(0, source.height, rows); // table look-ups only: no slice can throw
    else
        rows(0, source.height);
}

namespace {
tOldTimePhotoValues factoryOldTimePhotoValues() { return {}; }
} // namespace

// constinit fixes the factory function in place before any dynamic initialisation runs, so an
// early reader finds a callable source.
constinit Installed<OldTimePhotoSource> gOldTimePhotoSource{factoryOldTimePhotoValues};

} // namespace vorn
