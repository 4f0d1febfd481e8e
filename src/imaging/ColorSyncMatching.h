#pragma once
// Colour matching of offscreens and of the camera decoder's 48-bit data: before print (from the
// input profile to the current printer's profile), for a soft proof in the print preview, and
// from the profile embedded in an image file when it is read. Whether to match is decided by
// the ColorSync settings, which reach this code through the choices source below (the settings
// lie above the imaging code). A match that fails leaves the pixels as they were.

#include "imaging/Offscreen.h"
#include "platform/color/ColorTypes.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/Installed.h"

// What the ColorSync settings say for one printer type.
struct tColorSyncChoices {
    bool useColorSync = false;
    bool usePrinterProfile = false; // the printer type's own entry
    bool softProof = false;
    bool useEmbeddedProfiles = false;
    FSSpec inputProfile;
    FSSpec printerProfile;
};
// Without a source every choice is off and nothing is matched.
using tColorSyncChoicesSource = tColorSyncChoices (*)(SInt16 printerType);
extern vorn::Installed<tColorSyncChoicesSource> gColorSyncChoicesSource;
tColorSyncChoices colorSyncChoicesFor(SInt16 printerType);

// The colour engine is built in, so this is always true.
bool CS2_available();

// Opens the profile of a file location; a location naming one of the program's own profiles
// (the built-in sRGB profile) that no file answers opens that. fnfErr (or the file layer's code)
// for a location without a profile, cmProfileError for a file that is not one.
OSErr OpenProfileFSSpec(const FSSpec& spec, CMProfileRef* profile);

// Matches the pixel map in place and disposes the world, whatever happens: -1 for a null world
// or map, else the colour layer's result. Large maps are matched in row slices on the job pool.
OSErr myCWMatchPixMap(CMWorldRef world, PixMap* pixMap);
// Source file to destination file; the first error stops; -1 for a null map.
OSErr MyMatchBitmap(PixMapHandle pixMap, const FSSpec& source, const FSSpec& destination);

// Matches the offscreen from the input profile to the current printer type's profile when the
// settings ask for it (use-ColorSync and the printer's own entry); true when it was matched. A
// profile that cannot be opened or a failed match is shown and answered false.
bool matchInputAndOutput(GWorldPtr world);
// The same for the print preview, only when the soft-proof setting is on.
bool matchImageToMonitorProof(GWorldPtr world);

// Matches an offscreen just read from a file from the profile embedded in that file into the
// working space (sRGB), when the settings ask for embedded profiles to be applied. `profileData`
// holds the profile's bytes. True when matched.
bool applyProfile(GWorldPtr world, Handle profileData);
// Matches the pixel map from `profile` into the working space (sRGB) and closes `profile`.
// -1 for a null map or profile.
OSErr myMatchBitmap2(PixMapHandle pixMap, CMProfileRef profile);
OSErr myMatchBitmapTEST(PixMapHandle pixMap, CMProfileRef profile);

// Colour worlds for the camera decoder: intent 0 from the source profile (in memory, or a file)
// to the destination file. 0, or the error, which is also shown.
OSErr myCreateCWTransform(CMWorldRef& world, Handle sourceProfile, const FSSpec& destination);
OSErr myCreateCWTransform(CMWorldRef& world, const FSSpec& source, const FSSpec& destination);
// Matches width x height pixels of three 16-bit channels (rows width * 6 bytes) in place, then
// disposes the world and clears the reference: 0, the error (shown), or -1 for a null world
// (not shown).
OSErr myMatchRGB48Data(CMWorldRef& world, char* buffer, long width, long height);
OSErr myMatchLAB48Data(CMWorldRef& world, char* buffer, long width, long height);
