#pragma once
// Image routines of the spooler beside the shared offscreen library: the adapter from the
// printers' update colour records to the colour-adjust record, the luminance of a mask into
// the alpha of a rectangle (setting alpha to one value is the keying's, SpoolerKeying.h),
// the spooler's sepia and old-time toning with the job's own settings, and saving a page by
// output format code. Offscreens are the 32-bit ARGB worlds of the graphics layer; every
// routine addresses channels, not byte positions.

#include "imaging/Offscreen.h"
#include "platform/files/FileTypes.h"
#include "preferences/general/SepiaToneSettings.h"
#include "settings/ColorAdjustRecords.h"

// Red, green, blue, dark, light and gamma from the low 16 bits of the values of entries 0, 1,
// 2, 3, 4 and 6 (entry 5, sharpness, is not a colour value).
myImageColorAdjustInfo imageColorFromUpdateRecord(const myUpdColorAdjustInfo& record);

// The update-record form of ApplyColorSettingsToOffscreen: its result.
bool ApplyColorSettingsToOffscreen(GWorldPtr source, const myUpdColorAdjustInfo& record, GWorldPtr destination);

// ORs the luminance of the mask pixel at the same offset from `maskRect`'s top-left into the
// alpha of every pixel of `imageRect` of the image. Parts of either rectangle outside their
// offscreen, or beyond the other rectangle's size, are left out. False when either offscreen
// cannot be reached.
bool myCopyMaskGworldToAlphaChannel(GWorldPtr image, GWorldPtr mask, const Rect& imageRect, const Rect& maskRect);

// Mode 98: the old-time photo look on `target` with the job's old-time settings (words 0 to 5
// the tone, word 6 the percent of the untoned image laid back over it); any other mode: grey
// `offscreen`, then sepia into `target` with `color`. False when a step failed, so that a page
// toned only in part is never output as done.
bool ConvertOffscreenToSepiaSpooler(GWorldPtr offscreen, myImageColorAdjustInfo color, GWorldPtr target, short mode,
                                    const tOldTimePhotoPrefs& oldTime);

// Saves the page in the output format of `format` (2 TIFF, 3 and 10 JPEG, 4 PICT, 5 raw RGB,
// 6 uncompressed RGB TIFF, 7 Targa, 8 Photoshop, 9 PNG) under `target`, replacing a file of
// that name only once the new one is complete. True only when the file was written: a format
// code outside 2 to 10 writes nothing and answers false.
bool NewSaveOffscreenToFile(short format, GWorldPtr world, const FSSpec& target, short resolution, short quality);
