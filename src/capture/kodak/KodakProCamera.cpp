// The camera side of the Kodak family handlers: finding and preparing the camera, counting and
// copying its pictures, the grab command and the camera clock.

#include "capture/kodak/KodakProCameraHandler.h"

#include "capture/tethered/TetheredCameraHandler.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/KeyEvents.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultReasons.h"
#include "preferences/general/KodakProcessingSettings.h"
#include "utilities/operator/UserMessages.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <new>

namespace {

// Each number belongs to one kind of reference: 111 and 112 are used on the library, 501 on the
// camera, 601 and 602 on a picture, and 1004 on a property. The last, 8, is no attribute but a
// command for KPDCSendCommand.
enum : std::uint32_t {
    kFileTypeAttribute = 111,
    kSimulatedFolderAttribute = 112,
    kMemoryFolderAttribute = 501,
    kPictureNameAttribute = 601,
    kPictureSizeAttribute = 602,
    kPropertyValueAttribute = 1004,
    kGrabCommand = 8,
};
enum : std::uint32_t { kEventFolderContent = 4, kEventFileAdded = 9, kEventFileDeleted = 10 };
constexpr std::size_t kTransferBlock = 0x80000;
// The two clock values are 3600 apart, so a time that is too early is sent to the camera as 3600
// and not as a wrapped negative number.
constexpr std::uint32_t kClockBase = 2082844813u;
constexpr std::uint32_t kEarliestClock = 2082848413u;
constexpr std::size_t kLongestMemoryFolder = 63;

// Frees a reference when it goes.
struct tRef {
    // The table is held by reference and must still be bound when the tRef goes. Two copies would
    // free the same reference twice, so the helpers take a tRef by reference and fill its ref in
    // place.
    KPDCProcs_struct& procs;
    KPDCRef ref = nullptr;
    ~tRef() {
        if (ref)
            (void)procs.KPDCFreeRef(ref);
    }
};

// A camera property by name, through an iterator over the camera's properties.
KPDCError findProperty(KPDCProcs_struct& procs, KPDCRef camera, const char* name, tRef& iterator, tRef& property) {
    // Both references end up in the caller's tRefs, so they are freed there whichever step failed.
    // When the iterator cannot be allocated, property stays null.
    KPDCError error = procs.KPDCAllocPropertyIterator(camera, &iterator.ref);
    if (error == kKPDCNoErr)
        error = procs.KPDCIteratorFind(iterator.ref, name, &property.ref);
    return error;
}

// The camera memory folder and an iterator over its pictures, newest first.
KPDCError openMemory(KPDCProcs_struct& procs, KPDCRef camera, const std::string& path, tRef& folder, tRef& iterator) {
    // The callers declare folder before iterator; as destruction runs backwards, the iterator is
    // freed before the folder it walks.
    KPDCError error = procs.KPDCAllocDirItemByPath(camera, path.c_str(), &folder.ref);
    if (error == kKPDCNoErr)
        error = procs.KPDCAllocDirectoryIterator(folder.ref, &iterator.ref);
    return error;
}

} // namespace

// Gives a phrase that fits after a colon, without a full stop; displayKodakSDKErrorCode adds both.
// Code 702 becomes "the sharpening library could not be loaded (702)".
std::string kodakResultInWords(KPDCError error) {
    struct tKodakWords {
        KPDCError code;
        const char* words;
    };
    static constexpr tKodakWords kWords[] = {
        {kKPDCBadParameter, "the camera library was given a wrong value"},
        {kKPDCNoCamera, "no camera is connected"},
        {kKPDCIterEnd, "the camera holds no more pictures"},
        {kKPDCIterItemNotFound, "the picture could not be found on the camera"},
        {kKPDCIterEndOfList, "the camera holds no more pictures"},
        {kKPDCNoSuchAttribute, "the camera or the picture does not have that setting"},
        {kKPDCNotADCRFile, "the file is not a Kodak DCR picture"},
        {kKPDCNotReady, "the camera is not ready"},
        {kKPDCSampleTooBright, "the sample is too bright"},
        {kKPDCSampleTooDark, "the sample is too dark"},
        {kKPDCSharpenLoadFailed, "the sharpening library could not be loaded"},
        {kKPDCLibraryNotFound, "the camera library could not be found"},
        {kKPDCEntryNotFound, "the camera library lacks a function the station needs"},
        {kKPDCLibraryUnusable, "the camera library cannot be used on this computer"},
    };
    const std::string code = " (" + std::to_string(error) + ")";
    // The table must be searched before the system range is tested: library codes such as 105 and
    // 702 also fit in an OSErr and would otherwise be worded as system errors.
    for (const tKodakWords& entry : kWords)
        if (entry.code == error)
            return entry.words + code;
    // The library passes the system's own codes on (a file that is not there).
    if (error >= std::numeric_limits<OSErr>::min() && error <= std::numeric_limits<OSErr>::max())
        return resultInWords(OSErr(error));
    return "an unexpected failure of the camera library" + code;
}

// Success shows nothing, so a caller may pass on a result without testing it first, as GrabMode
// does.
void displayKodakSDKErrorCode(KPDCError error, std::string_view what) {
    if (error == kKPDCNoErr)
        return;
    DisplayNormalMessage((std::string(what) + ": " + kodakResultInWords(error) + ".").c_str());
}

// These flags carry news from CameraEventHandler to the code that polls for it. The first three
// are cleared together by resetKPDCCheckFolderContent; gFolderContentChanged is not, and
// FindCamera clears it separately.
bool gKPDCFolderContent = false;
bool gKPDCAddFile = false;
bool gKPDCDeleteFile = false;
bool gFolderContentChanged = false;

// Both events must have been seen since the last reset, in either order; a folder event alone is
// not enough.
bool checkKPDCCheckIfFileWritten() { return gKPDCFolderContent && gKPDCAddFile; }

void resetKPDCCheckFolderContent() { gKPDCFolderContent = gKPDCAddFile = gKPDCDeleteFile = false; }

// The order of events matters for gFolderContentChanged, which is worked out only on a folder
// event. Event 9 followed by 4 makes it true; 4 followed by 9 leaves it false until the next 4,
// although checkKPDCCheckIfFileWritten already answers true.
void CameraEventHandler(std::uint32_t event, std::uint32_t, const char*, std::uint32_t, void*) {
    if (event == kEventFolderContent) {
        gKPDCFolderContent = true;
        gFolderContentChanged = checkKPDCCheckIfFileWritten();
    } else if (event == kEventFileAdded) {
        gKPDCAddFile = true;
    } else if (event == kEventFileDeleted) {
        gKPDCDeleteFile = true;
    }
}

// Takes seconds since 1904, subtracts the clock base and stores the result with its highest byte
// first, whatever the computer's own byte order. 3082848400 gives 1000003587, stored as 3B 9A D8
// 03; 0 is raised to the earliest clock and gives 3600, stored as 00 00 0E 10.
std::uint32_t ConvertLongToStiffKodak(std::uint32_t seconds, unsigned char out[4]) {
    std::memset(out, 0, 4);
    if (seconds < kClockBase)
        seconds = kEarliestClock;
    const std::uint32_t value = seconds - kClockBase;
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
    return value;
}

// Returns 0 only when a camera was found and took every setting; otherwise the result is the error
// from Initialize or -1. The order is fixed: the library must be started before its attributes can
// be set, and the simulated folder must be named before the cameras are listed.
short TBaseKodakProCameraHandler::FindCamera() {
    DCS760UnloadAndFreeLibrary();
    if (const short error = Initialize(true); error != 0)
        return error;
    if (!IsLibraryStarted())
        return -1;
    // A station without a camera works with the simulated one when the settings name its samples.
    if (const std::optional<tDefaultsData> folder = defaultsData(ReadFromMyUserDefaults(kSimulatedCameraFolderKey));
        folder && !folder->empty()) {
        // The setting's bytes carry no terminator of their own, so they go through a string, and
        // the length passed on counts the closing zero.
        const std::string text(folder->begin(), folder->end());
        (void)fProcs.KPDCSetAttributeValue(fLibraryRef, kSimulatedFolderAttribute, kKPDCTypeText,
                                           std::uint32_t(text.size() + 1), text.c_str());
    }
    KPDCRef iterator = nullptr;
    KPDCError error = fProcs.KPDCAllocCameraIterator(fLibraryRef, &iterator);
    if (error == kKPDCNoErr)
        error = fProcs.KPDCIteratorNext(iterator, &fCamera);
    // The iterator is freed whether or not a camera came out of it; fCamera is a reference of its
    // own and stays. Only the first camera listed is used.
    if (iterator)
        (void)fProcs.KPDCFreeRef(iterator);
    if (error != kKPDCNoErr || !fCamera) {
        fCamera = nullptr;
        DCS760UnloadAndFreeLibrary();
        return -1;
    }
    char folder[128] = {};
    error = fProcs.KPDCGetAttributeValue(fCamera, kMemoryFolderAttribute, kKPDCTypeText, sizeof folder, folder);
    // A longer folder name is cut to its first 63 characters. If the attribute could not be read,
    // the error skips the remaining steps and ends in the unload below.
    if (error == kKPDCNoErr && std::strlen(folder) > kLongestMemoryFolder)
        folder[kLongestMemoryFolder] = 0;
    fMemoryFolder = folder;
    if (error == kKPDCNoErr)
        error = fProcs.KPDCSetCameraEventNotification(fCamera, CameraEventHandler, nullptr);
    if (error == kKPDCNoErr)
        error = setProperty("saveEnable", 0);
    if (error == kKPDCNoErr)
        error = setProperty("memoryFullDelete", 1);
    if (error == kKPDCNoErr)
        error = setProperty("maxMemoryImages", 20);
    if (error != kKPDCNoErr) {
        // A camera that could not be prepared would save or drop pictures on its own.
        displayKodakSDKErrorCode(error, "The Kodak camera could not be prepared for the sitting");
        DCS760UnloadAndFreeLibrary();
        return -1;
    }
    // Set only after every step has succeeded. The event flags are cleared with it so that events
    // which came in during preparation are not taken for a new picture.
    fHasCamera = true;
    gFolderContentChanged = false;
    fTransferring = false;
    resetKPDCCheckFolderContent();
    return 0;
}

// Finds the property by name, asks for the type and count it holds, and writes the value back with
// those same two. Without a camera nothing is tried and kKPDCNoCamera is returned.
KPDCError TBaseKodakProCameraHandler::setProperty(const char* name, std::int32_t value) {
    if (!fCamera)
        return kKPDCNoCamera;
    tRef iterator{fProcs}, property{fProcs};
    KPDCError error = findProperty(fProcs, fCamera, name, iterator, property);
    std::uint32_t type = 0, count = 0;
    if (error == kKPDCNoErr)
        error = fProcs.KPDCGetAttributeInfo(property.ref, kPropertyValueAttribute, &type, &count);
    if (error == kKPDCNoErr)
        error = fProcs.KPDCSetAttributeValue(property.ref, kPropertyValueAttribute, type, count, &value);
    return error;
}

// Unlike setProperty, this asks for one 32-bit integer whatever type the property reports. The
// value should be used only when the result is kKPDCNoErr.
KPDCError TBaseKodakProCameraHandler::GetCameraProperty(const char* name, std::int32_t* value) {
    if (!fCamera)
        return kKPDCNoCamera;
    tRef iterator{fProcs}, property{fProcs};
    KPDCError error = findProperty(fProcs, fCamera, name, iterator, property);
    if (error == kKPDCNoErr)
        error = fProcs.KPDCGetAttributeValue(property.ref, kPropertyValueAttribute, kKPDCTypeInt32, 1, value);
    return error;
}

std::string TBaseKodakProCameraHandler::memoryPath() { return fMemoryFolder + "/MEMORY"; }

// Counts the pictures by walking the whole memory folder. No camera, a folder that cannot be
// opened and an empty memory all give 0.
long TBaseKodakProCameraHandler::CheckFor760MemoryBuffer() {
    if (!fCamera)
        return 0;
    tRef folder{fProcs}, iterator{fProcs};
    KPDCError error = openMemory(fProcs, fCamera, memoryPath(), folder, iterator);
    long count = 0;
    KPDCRef item = nullptr;
    // The loop has no other end than an error from the iterator, normally its end-of-list code. A
    // failure midway ends it too, and the count so far is returned.
    while (error == kKPDCNoErr && (error = fProcs.KPDCIteratorNext(iterator.ref, &item)) == kKPDCNoErr) {
        ++count;
        (void)fProcs.KPDCFreeRef(item);
    }
    return count;
}

// The caller owns the reference and must free it if it is not null, even after an error. It relies
// on the iterator giving the newest picture first.
KPDCError TBaseKodakProCameraHandler::newestPicture(KPDCRef* picture) {
    *picture = nullptr;
    if (!fCamera)
        return kKPDCNoCamera;
    tRef folder{fProcs}, iterator{fProcs};
    KPDCError error = openMemory(fProcs, fCamera, memoryPath(), folder, iterator);
    if (error == kKPDCNoErr)
        error = fProcs.KPDCIteratorNext(iterator.ref, picture);
    return error;
}

// Moves the newest picture from the camera memory into a new file: create, copy, flush, stamp the
// defaults, then delete the original. The original is deleted last, so a failure at an earlier
// step that ends the copy leaves it in the camera.
bool TBaseKodakProCameraHandler::CopyImageToFolder(FSSpec* destination) {
    if (fTransferring) {
        DisplayNormalMessage("TBaseKodakProCameraHandler::Copy760ImageToFolderNew is Recursing!");
        return false;
    }
    if (!destination || !fCamera)
        return false;
    fTransferring = true;
    // Clears the flag on every way out. It is declared before the picture's tRef and so goes after
    // it: the transfer counts as running until the references are freed.
    struct tGuard {
        bool& flag;
        ~tGuard() { flag = false; }
    } guard{fTransferring};

    KPDCRef picture = nullptr;
    KPDCError error = newestPicture(&picture);
    // Takes the reference over before the error is tested, so it is freed on the early return as
    // well.
    tRef pictureRef{fProcs, picture};
    if (error != kKPDCNoErr)
        return false;
    std::int32_t size = 0;
    char name[256] = {};
    error = fProcs.KPDCGetAttributeValue(picture, kPictureNameAttribute, kKPDCTypeText, sizeof name, name);
    if (error == kKPDCNoErr)
        error = fProcs.KPDCGetAttributeValue(picture, kPictureSizeAttribute, kKPDCTypeInt32, 1, &size);
    if (error != kKPDCNoErr) {
        displayKodakSDKErrorCode(error, "Unable to Get Camera Memory Image Info");
        return false;
    }
    // The library says which file type its pictures have; if it does not answer, "RAW " is used
    // and the copy goes on.
    std::int32_t fileType = 0;
    if (fProcs.KPDCGetAttributeValue(fLibraryRef, kFileTypeAttribute, kKPDCTypeInt32, 1, &fileType) != kKPDCNoErr)
        fileType = std::int32_t(fourCC("RAW "));
    std::filesystem::path target;
    if (FSpCreate(destination, fourCC("EKwb"), OSType(fileType), 0) != noErr ||
        pathFromFSSpec(destination, &target) != noErr) {
        DisplayNormalMessage("Could not create destination file\xC9");
        return false;
    }
    // Opened for reading as well as writing, because the finished file is read back as an image to
    // be stamped.
    const int descriptor = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    bool copied = false;
    if (descriptor >= 0) {
        KPDCRef source = nullptr, sink = nullptr;
        error = fProcs.KPDCAllocIORef(picture, &source);
        tRef sourceRef{fProcs, source};
        if (error == kKPDCNoErr)
            error = fProcs.KPDCAllocIORefFromFileHandleRef(fLibraryRef, descriptor, &sink);
        tRef sinkRef{fProcs, sink};
        // Allocated without throwing, so running out of memory follows the ordinary failure path
        // and the new file is removed.
        std::unique_ptr<char[]> block(error == kKPDCNoErr ? new (std::nothrow) char[kTransferBlock] : nullptr);
        if (error == kKPDCNoErr && !block)
            DisplayNormalMessage("Could not allocate memory buffer for file transfer\xC9");
        // Whole blocks, then the rest; every read and write must be complete.
        std::size_t left = std::size_t(std::max(size, 0));
        // A size of zero or less counts as a failed copy. A picture of 1200000 bytes takes two
        // blocks of 524288 and a last one of 151424.
        copied = block != nullptr && left > 0;
        while (copied && left > 0) {
            std::uint32_t length = std::uint32_t(std::min(left, kTransferBlock));
            // The library writes the number of bytes it really moved into length, so the number
            // asked for is kept aside to detect a short read or write.
            const std::uint32_t wanted = length;
            copied = fProcs.KPDCRead(source, block.get(), &length) == kKPDCNoErr && length == wanted;
            if (copied)
                copied = fProcs.KPDCWrite(sink, block.get(), &length) == kKPDCNoErr && length == wanted;
            left -= wanted;
        }
        // The bytes must have reached the disk before the camera's copy is deleted; a failed flush
        // therefore counts as a failed copy.
        copied = copied && ::fsync(descriptor) == 0;
        if (copied) {
            KPDCRef image = nullptr;
            // After the copy the position is at the end of the file, so it goes back to the start
            // before the image is opened. A failure to stamp or save the defaults does not undo
            // the copy: the picture is kept without them.
            if (fProcs.KPDCSetPosition(sink, 0) == kKPDCNoErr &&
                fProcs.KPDCAllocImage(fLibraryRef, sink, &image) == kKPDCNoErr) {
                if (stampDefaults(image) == kKPDCNoErr)
                    (void)fProcs.KPDCSavePersistentAttributes(image);
                (void)fProcs.KPDCFreeRef(image);
            }
        }
        ::close(descriptor);
    }
    if (!copied) {
        // A picture that did not come whole leaves no file; it stays in the camera memory.
        (void)FSpDelete(destination);
        return false;
    }
    (void)fProcs.KPDCDeleteDirItem(picture);
    return true;
}

// The station's defaults, in the order the colour balance window writes them.
KPDCError TBaseKodakProCameraHandler::stampDefaults(KPDCRef image) {
    // Sets the defaults on the open image only; the callers save them with
    // KPDCSavePersistentAttributes, and only when this returns kKPDCNoErr. The first failure ends
    // the chain, so a partly stamped image is not saved.
    const tKodak760Settings& defaults = *getMyKodak760Settings();
    const std::int32_t sharpness = defaults.sharpness, illuminant = defaults.illuminant,
                       noiseMode = defaults.noiseReductionMode, noiseValue = defaults.noiseReductionValue,
                       noiseRadius = defaults.noiseRadius;
    const float exposure = defaults.exposure;
    // The white balance is checked in a local copy, which leaves the stored settings as they are.
    std::uint16_t balance[3] = {defaults.whiteBalance[0], defaults.whiteBalance[1], defaults.whiteBalance[2]};
    validateMyKodak760WhiteBalance(balance);
    const std::int32_t triple[3] = {defaults.sharpening[0], defaults.sharpening[1], defaults.sharpening[2]};
    KPDCError error = fProcs.KPDCSetAttributeValue(image, 1810, kKPDCTypeInt32, 1, &sharpness);
    if (error == kKPDCNoErr)
        error = fProcs.KPDCSetAttributeValue(image, 1800, kKPDCTypeFloat, 1, &exposure);
    if (error == kKPDCNoErr)
        error = fProcs.KPDCSetAttributeValue(image, 1841, kKPDCTypeInt32, 1, &illuminant);
    // For attribute 300 the image is asked which type and count it expects; the other attributes
    // are written with fixed ones.
    std::uint32_t type = 0, count = 0;
    if (error == kKPDCNoErr && (error = fProcs.KPDCGetAttributeInfo(image, 300, &type, &count)) == kKPDCNoErr)
        error = fProcs.KPDCSetAttributeValue(image, 300, type, count, balance);
    if (error == kKPDCNoErr)
        error = fProcs.KPDCSetAttributeValue(image, 1822, kKPDCTypeInt32, 1, &noiseMode);
    if (error == kKPDCNoErr)
        error = fProcs.KPDCSetAttributeValue(image, 1820, kKPDCTypeInt32, 1, &noiseValue);
    if (error == kKPDCNoErr)
        error = fProcs.KPDCSetAttributeValue(image, 1847, kKPDCTypeInt32, 1, &noiseRadius);
    if (error == kKPDCNoErr)
        error = fProcs.KPDCSetAttributeValue(image, 1860, kKPDCTypeInt32Triple, 3, triple);
    return error;
}

// Deletes the newest picture without copying it, and reports no failure. With no camera or an
// empty memory nothing is deleted.
void TBaseKodakProCameraHandler::CleanupImageFromCameraBody() {
    KPDCRef picture = nullptr;
    if (newestPicture(&picture) == kKPDCNoErr)
        (void)fProcs.KPDCDeleteDirItem(picture);
    if (picture)
        (void)fProcs.KPDCFreeRef(picture);
}

// Without a camera this beeps and returns 0, the same value as for a command that went through.
short TBaseKodakProCameraHandler::GrabMode() {
    if (!fCamera) {
        SysBeep(1);
        return 0;
    }
    const KPDCError error = fProcs.KPDCSendCommand(fCamera, kGrabCommand);
    displayKodakSDKErrorCode(error, "The Kodak camera could not be switched to taking pictures");
    return short(error);
}

void TBaseKodakProCameraHandler::SetCameraTimeToThisMacTime() {
    if (!fCamera)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // Seconds since 1904 of the local wall-clock time, as the camera keeps it.
    const std::int64_t sinceEpoch = std::int64_t(now) + local.tm_gmtoff;
    // With UTC time 1000000000 and a zone one hour ahead, the local time is 1000003600, and adding
    // 2082844800 gives 3082848400 seconds since 1904.
    unsigned char clock[4];
    (void)ConvertLongToStiffKodak(std::uint32_t(sinceEpoch + 2082844800), clock);
    // The four bytes are copied and not converted, so the property receives them in the order they
    // were laid out. On a little-endian computer the word's own number therefore looks reversed:
    // 3600 becomes 0x100E0000.
    std::int32_t word = 0;
    std::memcpy(&word, clock, 4);
    const KPDCError error = setProperty("clockTime", word);
    if (error == kKPDCNoErr) {
        DisplayNormalMessage("Camera's Date/Time Has Been Updated.");
    } else {
        displayKodakSDKErrorCode(error, "Unable to Set Camera's Date/Time");
    }
}

// Decodes the newest picture straight from the camera memory, without a file, and returns null on
// failure. Only a picture that is not a DCR file is reported here; other library errors end it
// silently.
GWorldPtr TBaseKodakProCameraHandler::decodeNewestPicture(unsigned short resolution) {
    KPDCRef picture = nullptr, io = nullptr;
    if (newestPicture(&picture) != kKPDCNoErr) {
        if (picture)
            (void)fProcs.KPDCFreeRef(picture);
        return nullptr;
    }
    tRef pictureRef{fProcs, picture};
    KPDCError error = fProcs.KPDCAllocIORef(picture, &io);
    tRef ioRef{fProcs, io};
    if (error == kKPDCNoErr)
        error = fProcs.KPDCAllocImage(fLibraryRef, io, &fImage);
    if (error == kKPDCNotADCRFile)
        DisplayNormalMessage(notADCRFileText("the camera's newest picture").c_str());
    if (error != kKPDCNoErr)
        return nullptr;
    // The image is freed and fImage cleared before the tRefs let go of the io and picture
    // references it was opened from.
    GWorldPtr world = decodeImage(resolution);
    (void)fProcs.KPDCFreeRef(fImage);
    fImage = nullptr;
    return world;
}

// Works without a camera: it starts the library if needed and opens the file through fLibraryRef.
// The result is 0, an error from Initialize or the library, or -1 when the library is not started
// or the file cannot be located or opened.
KPDCError TBaseKodakProCameraHandler::ApplyDefaultsToFile(const FSSpec& file) {
    if (!IsLibraryStarted())
        if (const short error = Initialize(false); error != 0)
            return error;
    std::filesystem::path path;
    if (!IsLibraryStarted() || pathFromFSSpec(&file, &path) != noErr)
        return -1;
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    KPDCRef io = nullptr, image = nullptr;
    KPDCError error = fProcs.KPDCAllocIORefFromFileHandleRef(fLibraryRef, descriptor, &io);
    tRef ioRef{fProcs, io};
    if (error == kKPDCNoErr)
        error = fProcs.KPDCAllocImage(fLibraryRef, io, &image);
    // Declared after ioRef so that the image is freed before the io reference it was opened from.
    tRef imageRef{fProcs, image};
    if (error == kKPDCNoErr)
        error = stampDefaults(image);
    if (error == kKPDCNoErr)
        error = fProcs.KPDCSavePersistentAttributes(image);
    ::close(descriptor);
    return error;
}
