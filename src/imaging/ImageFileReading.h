#pragma once
// Reading image files into 32-bit offscreens and pictures. Every decoder is ours (the codec
// layer), so the "QuickTime present" checks always answer yes. The caller owns every offscreen
// and picture returned. Embedded colour profiles are matched to the working RGB space when the
// embedded-profile switch is on (ImageFileSettings.h).

#include "imaging/Offscreen.h"
#include "imaging/OffscreenDecoding.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/Geometry.h"

#include <filesystem>
#include <span>
#include <vector>

// True always; the version of our decoders goes to `version` when given.
bool IsQuickTimeAvail(long* version = nullptr);
// Start-up check; our decoders are always there, so it shows nothing.
void CheckIfQuickTimeInstalled();

// Full size; with the switch off through the picture path (profile not applied).
GWorldPtr getGWorldFromFileSpec(FSSpec file);
// Full size with the embedded profile applied; the file's resolution (dots per inch, 72 when
// the file has none) goes to `resolution`.
GWorldPtr getGWorldFromFileSpec(FSSpec file, short& resolution);
// The same, decoded only as large as the decoder can reduce it while both sides stay at least
// `least` of the natural size (decodeFileAtLeast); `size` gets the natural size (height, width).
// A read made ahead for the page being drawn (PrefetchedReads.h) is taken instead when there is one.
GWorldPtr getGWorldFromFileSpecAtLeast(FSSpec file, const vorn::tTargetSize& least, short& resolution, Point& size);
// The same read of a path, never one made ahead: safe on the job pool (a failure to make the
// offscreen is shown unless CQuietOffscreenFailures keeps it quiet).
GWorldPtr readPictureAtLeast(const std::filesystem::path& path, const vorn::tTargetSize& least, short& resolution,
                             Point& size);
// Reduced by `factor` (width and height each divided, remainder dropped); with the switch on a
// factor of 8 fits the thumbnail size instead. `size` gets the natural size (height, width).
// A factor below 1, and a thumbnail fit that comes out below 1, read at full size.
GWorldPtr getGWorldFromFileSpec(FSSpec file, short factor, Point& size);
GWorldPtr getGWorldFromFileSpecWithoutColorsyncProfile(FSSpec file, short factor, Point& size);

// Matches the offscreen from the profile embedded in its file to the working RGB space, when the
// switch is on and the profile is an RGB one; false when nothing was applied.
bool applyEmbeddedProfile(std::span<const UInt8> profile, GWorldPtr world);

// The whole image as a new picture, or null.
PicHandle getPicHandleFromFileSpec(FSSpec file);
// A new 72-dpi picture whose longer side is 128 pixels (an odd landscape height raised by 1).
PicHandle getScaledPicHandleFromFileSpec(FSSpec file);
// The thumbnail stored inside the file (EXIF thumbnail, camera preview) as a picture, or null.
PicHandle getTNGWorldFromFileSpec(FSSpec file);
// True when a decoder recognises the file's content, whatever its name or type.
bool isValidQTFile(FSSpec file);
// A new picture of the whole offscreen at the resolution; null for a null offscreen.
PicHandle Offscreen2PicHandle(GWorldPtr world, short resolution);
// Full size, with the progress indicator showing "Loading Image…".
GWorldPtr ReadFileNew(FSSpec* file);

namespace vorn {

// The size of the preview picture of an image of width x height: longer side 128.
Point scaledPreviewSize(int width, int height);
// The reduce factor that fits an image into the thumbnail size (at least 1).
int thumbnailFitFactor(int width, int height, Point thumbnailSize);

} // namespace vorn
