/*
 * Converts pixels in place from one colour profile to another. The callers that work on offscreens
 * ask the installed choices source whether to match, lock the pixel map, open two profiles, build
 * a colour world from them and pass it to myCWMatchPixMap, which consumes it; large maps are split
 * into row slices. For 48-bit data the world is made first by myCreateCWTransform and then used up
 * by one myMatchRGB48Data or myMatchLAB48Data call. Ownership of profiles and worlds passes down
 * the calls, so a function that receives one may release it even when it fails.
 */
#include "imaging/ColorSyncMatching.h"
#include "imaging/ImageFileCopies.h"

#include "platform/color/ColorProfiles.h"
#include "platform/color/ColorWorlds.h"
#include "platform/color/ProfileSearch.h"
#include "platform/files/FileSpecs.h"
#include "platform/threads/MPJobs.h"
#include "platform/toolbox/Memory.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"
#include "settings/PrinterTypes.h"
#include "platform/framework/EventThread.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <atomic>
#include <unistd.h>
#include <string>

namespace {

// The default source ignores the printer type and returns the struct's own defaults, with every
// switch off.
tColorSyncChoices noColorSyncChoices(SInt16) { return {}; }

// Below this many pixels the slices of the job pool cost more than they save.
constexpr SInt64 kSlicedMatchPixels = 256 * 256;

// `what` says what could not be done, as the start of a sentence.
void showError(const char* what, OSErr error) {
    // `what` must not end in punctuation: the colon, the error's wording and the full stop are
    // added here.
    DisplayNormalMessage((std::string(what) + ": " + resultInWords(error) + ".").c_str());
}

constexpr const char* kPrinterMatchFailed = "The picture could not be matched to the printer's colour profile";
constexpr const char* kEmbeddedProfileFailed = "The colour profile stored in the picture could not be applied";
constexpr const char* kTransformFailed = "The colour conversion of the camera's picture could not be prepared";
constexpr const char* kCameraColoursFailed = "The colours of the camera's picture could not be converted";

void showMissingProfile(const FSSpec& spec) {
    DisplayNormalMessage((std::string("Unable to Find the Profile:\r") + std::string(spec.name.text())).c_str());
}

// File, folder, volume and name errors all mean that the profile could not be located, which lets
// matchInputAndOutput name the profile instead of showing a general error.
bool isMissingFileError(OSErr error) {
    return error == fnfErr || error == dirNFErr || error == nsvErr || error == bdNamErr;
}

// Borrows the map's pixel address, so the pixels must stay locked for as long as the result is
// used. Width and height are differences of the bounds, which therefore need not start at 0. The
// colour space is fixed to 32-bit ARGB.
CMBitmap bitmapOf(const PixMap& pixMap) {
    return {pixMap.baseAddr,
            SInt32(pixMap.bounds.right - pixMap.bounds.left),
            SInt32(pixMap.bounds.bottom - pixMap.bounds.top),
            pixMap.rowBytes,
            UInt32(pixMap.pixelSize),
            cmARGB32Space};
}

OSErr matchBitmapRows(CMWorldRef world, const CMBitmap& bitmap) {
    // The bitmap is checked against the world once, before any row is handed out, so a refusal
    // here comes before the matching starts.
    if (const OSErr refused = CWPrepareBitmap(world, bitmap))
        return refused;
    // The product is taken in 64 bits so that large sides cannot overflow. A map of exactly 256 x
    // 256 already counts as large enough to slice.
    if (!gThreaded.load() || SInt64(bitmap.width) * bitmap.height < kSlicedMatchPixels)
        return CWMatchBitmap(world, bitmap);
    std::atomic<OSErr> firstError{noErr};
    const OSStatus run = MPJobs_RunSlices(0, bitmap.height, [&](SInt32 first, SInt32 end) {
        const OSErr result = CWMatchBitmapRows(world, bitmap, first, end);
        // compare_exchange_strong stores only while firstError is still noErr, so later failures
        // do not replace the first. It overwrites `none` when it loses, which is why `none` is a
        // fresh local in each slice.
        OSErr none = noErr;
        if (result != noErr)
            firstError.compare_exchange_strong(none, result);
    });
    // A matching error takes precedence over the pool's own status, which is returned only when
    // every slice that ran succeeded.
    return firstError != noErr ? firstError.load() : OSErr(run);
}

// The source profile is borrowed and stays with the caller; the destination profile is opened here
// and released on return, once the world has been built.
OSErr openWorld(CMWorldRef* world, CMProfileRef source, const FSSpec& destination) {
    CMProfileRef opened = nullptr;
    if (const OSErr failed = OpenProfileFSSpec(destination, &opened))
        return failed;
    tOwnedProfile destinationProfile(opened);
    return CWNewColorWorld(world, source, destinationProfile.get(), kCMPerceptual);
}

OSErr match48(CMWorldRef& world, char* buffer, long width, long height, UInt32 space) {
    if (world == nullptr)
        return -1;
    // The world is taken over and the caller's reference cleared before anything can fail, so each
    // exit below disposes it exactly once. A second call with the same reference finds null and
    // returns -1; every buffer needs a new world.
    tOwnedColorWorld owned(world);
    world = nullptr;
    // A row takes 6 bytes per pixel and its length must fit a signed 32-bit integer: the widest
    // row allowed is 357913941 pixels, or 2147483646 bytes.
    if (width < 0 || height < 0 || width > 0x7FFFFFFF / 6 || height > 0x7FFFFFFF) {
        showError(kCameraColoursFailed, paramErr);
        return paramErr;
    }
    const CMBitmap bitmap{buffer, SInt32(width), SInt32(height), SInt32(width * 6), 48, space};
    const OSErr result = CWMatchBitmap(owned.get(), bitmap);
    if (result != noErr)
        showError(kCameraColoursFailed, result);
    return result;
}

} // namespace

// constinit puts the default in place before dynamic initialisation, so colorSyncChoicesFor has a
// function to call from the start.
constinit vorn::Installed<tColorSyncChoicesSource> gColorSyncChoicesSource{noColorSyncChoices};

tColorSyncChoices colorSyncChoicesFor(SInt16 printerType) { return gColorSyncChoicesSource.get()(printerType); }

bool CS2_available() { return true; }

OSErr OpenProfileFSSpec(const FSSpec& spec, CMProfileRef* profile) {
    if (profile == nullptr)
        return paramErr;
    *profile = nullptr;
    // The output is already null at this point and on the other early exits, so callers can hand
    // it to an owner without looking at the result first.
    if (spec.name.empty())
        return fnfErr;
    std::filesystem::path path;
    const OSErr located = pathFromFSSpec(&spec, &path);
    // Once the location resolves to a path, the file's own result is final; the built-in profiles
    // are not tried for a file that fails to open.
    if (located == noErr)
        return CMOpenProfileFile(path, profile);
    // The program's own profiles have no file; the chooser gives them by name alone.
    tColorProfileInfo own;
    own.fileName = spec.name.toUtf8();
    const OSErr opened = CMOpenProfileInfo(own, profile);
    // If the name is no built-in profile either, the location error is returned rather than the
    // lookup's, so that isMissingFileError can still recognise a missing file.
    return opened == noErr ? OSErr(noErr) : located;
}

OSErr myCWMatchPixMap(CMWorldRef world, PixMap* pixMap) {
    // Ownership is taken before the argument checks, so the world is released on the -1 path too.
    tOwnedColorWorld owned(world);
    if (world == nullptr || pixMap == nullptr || pixMap->baseAddr == nullptr)
        return -1;
    return matchBitmapRows(world, bitmapOf(*pixMap));
}

OSErr MyMatchBitmap(PixMapHandle pixMap, const FSSpec& source, const FSSpec& destination) {
    if (pixMap == nullptr || *pixMap == nullptr)
        return -1;
    CMProfileRef opened = nullptr;
    if (const OSErr failed = OpenProfileFSSpec(source, &opened))
        return failed;
    // The source profile has to stay open until openWorld has used it; the owner then closes it on
    // every return.
    tOwnedProfile sourceProfile(opened);
    CMWorldRef world = nullptr;
    if (const OSErr failed = openWorld(&world, sourceProfile.get(), destination))
        return failed;
    return myCWMatchPixMap(world, *pixMap);
}

bool matchInputAndOutput(GWorldPtr world) {
    if (world == nullptr || !CS2_available())
        return false;
    const tColorSyncChoices choices = colorSyncChoicesFor(getMyPrinterType());
    if (!choices.useColorSync || !choices.usePrinterProfile)
        return false;
    GWorldFlags oldState = 0;
    PixMapHandle pixMap = GetPixMapAndLockIt(world, &oldState);
    if (pixMap == nullptr)
        return false;
    const OSErr result = MyMatchBitmap(pixMap, choices.inputProfile, choices.printerProfile);
    // The pixel state is put back before any message is shown, whether the match succeeded or not.
    mySetPixelsState(pixMap, oldState);
    if (isMissingFileError(result)) {
        // The error does not tell which of the two profiles was missing, so the input profile is
        // opened once more as a test. If that works, the printer's profile must be the one to
        // name.
        CMProfileRef probe = nullptr;
        const bool inputMissing = OpenProfileFSSpec(choices.inputProfile, &probe) != noErr;
        CMCloseProfile(probe);
        showMissingProfile(inputMissing ? choices.inputProfile : choices.printerProfile);
    } else if (result != noErr) {
        showError(kPrinterMatchFailed, result);
    }
    return result == noErr;
}

bool matchImageToMonitorProof(GWorldPtr world) {
    // softProof comes on top of the other switches: matchInputAndOutput still requires
    // useColorSync and usePrinterProfile.
    if (!colorSyncChoicesFor(getMyPrinterType()).softProof)
        return false;
    return matchInputAndOutput(world);
}

void showApplyingColorSync() {
    // Job-pool reads run on other threads; the main thread's id is the process id.
    if (!vorn::onEventThread() || vorn::inWorkOffEventThread() || ::gettid() != ::getpid())
        return;
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    if (progress && progress->IsRunning())
        progress->SetStatus(Str255("Applying ColorSync\xC9"));
}

bool applyProfile(GWorldPtr world, Handle profileData) {
    if (world == nullptr || profileData == nullptr || *profileData == nullptr || !CS2_available())
        return false;
    if (!colorSyncChoicesFor(getMyPrinterType()).useEmbeddedProfiles)
        return false;
    showApplyingColorSync();
    CMProfileRef profile = nullptr;
    const auto* bytes = reinterpret_cast<const UInt8*>(*profileData);
    // The profile is opened before the pixels are locked, so unusable data is reported without
    // touching the offscreen.
    if (const OSErr failed = CMOpenProfileMemory(std::span<const UInt8>(bytes, GetHandleSize(profileData)), &profile)) {
        showError(kEmbeddedProfileFailed, failed);
        return false;
    }
    GWorldFlags oldState = 0;
    PixMapHandle pixMap = GetPixMapAndLockIt(world, &oldState);
    if (pixMap == nullptr) {
        // Here the profile still belongs to this function and must be closed. After the call to
        // myMatchBitmap2 below it does not, and closing it again would release it twice.
        CMCloseProfile(profile);
        return false;
    }
    const OSErr result = myMatchBitmap2(pixMap, profile);
    mySetPixelsState(pixMap, oldState);
    if (result != noErr)
        showError(kEmbeddedProfileFailed, result);
    return result == noErr;
}

OSErr myMatchBitmap2(PixMapHandle pixMap, CMProfileRef profile) {
    // Takes ownership before the checks, so the caller's profile is closed even when the map is
    // null.
    tOwnedProfile embedded(profile);
    if (pixMap == nullptr || *pixMap == nullptr || profile == nullptr)
        return -1;
    CMProfileRef opened = nullptr;
    if (const OSErr failed = CMGetDefaultProfileBySpace(cmRGBData, &opened))
        return failed;
    tOwnedProfile workingSpace(opened);
    CMWorldRef world = nullptr;
    if (const OSErr failed = CWNewColorWorld(&world, embedded.get(), workingSpace.get(), kCMPerceptual))
        return failed;
    return myCWMatchPixMap(world, *pixMap);
}

OSErr myMatchBitmapTEST(PixMapHandle pixMap, CMProfileRef profile) { return myMatchBitmap2(pixMap, profile); }

OSErr myCreateCWTransform(CMWorldRef& world, Handle sourceProfile, const FSSpec& destination) {
    // The reference is cleared without disposing what it held, so it must not own a world on
    // entry.
    world = nullptr;
    // This is the answer for a null or empty handle, and it is shown like any other failure.
    OSErr result = paramErr;
    if (sourceProfile != nullptr && *sourceProfile != nullptr) {
        CMProfileRef opened = nullptr;
        const auto* bytes = reinterpret_cast<const UInt8*>(*sourceProfile);
        result = CMOpenProfileMemory(std::span<const UInt8>(bytes, GetHandleSize(sourceProfile)), &opened);
        tOwnedProfile source(opened);
        if (result == noErr)
            result = openWorld(&world, source.get(), destination);
    }
    if (result != noErr)
        showError(kTransformFailed, result);
    return result;
}

// Differs from the overload above only in opening the source from a file location; ownership and
// error display are the same.
OSErr myCreateCWTransform(CMWorldRef& world, const FSSpec& source, const FSSpec& destination) {
    world = nullptr;
    CMProfileRef opened = nullptr;
    OSErr result = OpenProfileFSSpec(source, &opened);
    tOwnedProfile sourceProfile(opened);
    if (result == noErr)
        result = openWorld(&world, sourceProfile.get(), destination);
    if (result != noErr)
        showError(kTransformFailed, result);
    return result;
}

OSErr myMatchRGB48Data(CMWorldRef& world, char* buffer, long width, long height) {
    return match48(world, buffer, width, height, cmRGB48Space);
}

OSErr myMatchLAB48Data(CMWorldRef& world, char* buffer, long width, long height) {
    return match48(world, buffer, width, height, cmLAB48Space);
}
