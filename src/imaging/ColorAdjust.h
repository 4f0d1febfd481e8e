#pragma once
// Colour adjustment of offscreens by one lookup table per channel, built from the six values of
// a colour-adjust record, and the two toning effects of layouts: sepia (one gamma curve per
// channel) and the old-time photo look (sepia with part of the image's own colour laid back).
//
// The tables are applied in place on the offscreen's own pixels, one lookup per colour byte;
// the results are those of the packed RGB buffer the RGB-buffer routines below work on.

#include "imaging/PixelView.h"
#include "platform/graphics/QuickDraw.h"
#include "platform/toolbox/Installed.h"
#include "settings/ColorAdjustRecords.h"

// The table of the last adjustment: rows red, green and blue. Rebuilt on every adjustment;
// event thread only.
extern unsigned char myLUT[3][256];

// Writes the adjusted colours of `source` into `destination` (the same offscreen, or one of the
// same size), keeping the destination's alpha. True when written. All six values zero with the
// destination being the source: true with nothing touched. False, the destination unchanged,
// for a value outside -32 ... 32, a null offscreen (4101/2), offscreens of different sizes or
// pixels that cannot be locked.
bool ApplyColorSettingsToOffscreen(GWorldPtr source, myImageColorAdjustInfo values, GWorldPtr destination);

// Adjusts a packed RGB buffer (width * height * 3 bytes) in place: 0, or -1 (buffer unchanged)
// for a null or empty handle, a size that is not a multiple of 3 or a value out of range.
short upd2500ColorAdjustRGBHandle(Handle buffer, short red, short green, short blue, short dark, short light,
                                  short gamma);
short upd2500ColorAdjustRGBHandleLUT(Handle buffer, short red, short green, short blue, short dark, short light,
                                     short gamma);

// Replaces `byte` by its adjusted value for one channel's value and the shared dark, light and
// gamma; returns 0 (the pointer form -1 for a null pointer).
short getNewByteValueLUT(unsigned char& byte, short channel, short dark, short light, short gamma);
short getNewByteValue(unsigned char* byte, short channel, short dark, short light, short gamma);
// -32 <= value <= 32.
bool checkColorAdjRange(short value);

// Tones by one gamma curve per channel, strengths red / 100, green / 100 and blue / 100 of the
// record. True when the destination was written (all six values zero with the destination
// being the source: true, nothing touched). False, the destination unchanged, for a strength of
// 100 percent or more either way, a null offscreen (4101/2), different sizes or a failed lock.
bool ConvertOffscreenToSepia(GWorldPtr source, myImageColorAdjustInfo values, GWorldPtr destination);
// Mode 98, the old-time photo look on `destination`, with the old-time photo settings; any
// other mode: grey `source` in place, then ConvertOffscreenToSepia into `destination`. True when
// the toning was done; false when a step failed or the toning was refused (the image may then
// be left grey).
bool ConvertOffscreenToSepiaNew(GWorldPtr source, myImageColorAdjustInfo values, GWorldPtr destination, short mode);

inline constexpr short kOldTimePhotoMode = 98;
inline constexpr short kSepiaToneMode = 99;

// Builds the three sepia curves and maps a packed RGB buffer through them: 0, or -1 (buffer
// unchanged) when a strength is not strictly between -1 and 1.
short SCadjustRGB(unsigned char* bytes, long count, double red, double green, double blue);
// Maps bytes 0, 1 and 2 of each group through the three curves: 0, or -1 for a null buffer or
// curve, a stride below 3 or a count that is not a multiple of the stride.
short SCcurveRGB(unsigned char* bytes, long count, unsigned char* red, unsigned char* green, unsigned char* blue,
                 int stride);

namespace vorn {

using tChannelTables = UInt8[3][256];

// The adjustment tables of a record; false (tables untouched) when a value is out of range.
bool buildColorAdjustTables(const myImageColorAdjustInfo& values, tChannelTables& tables);
// The sepia curves of three strengths; false (curves untouched) when one is refused.
bool buildSepiaCurves(double red, double green, double blue, tChannelTables& curves);
// Maps red, green and blue of every source pixel through its channel's table into the pixel at
// the same place of the destination, keeping the destination's alpha. The views have one size
// (otherwise nothing is written); they may be the same buffer. Large images are cut into one
// slice of rows per worker of the job pool.
void applyChannelTables(const tChannelTables& tables, const tPixelView& source, const tPixelView& destination);

// The old-time photo settings as the toning reads them: the colour-adjust record and the
// opacity in percent.
struct tOldTimePhotoValues {
    myImageColorAdjustInfo color{43, -9, -31, 0, 0, 0};
    SInt16 opacity = 20;
};
// Where they come from (the old-time photo settings record owns them). Until a source is
// installed the factory values hold.
using OldTimePhotoSource = tOldTimePhotoValues (*)();
extern Installed<OldTimePhotoSource> gOldTimePhotoSource;

} // namespace vorn
