/*
 * Moves fixed-size records between memory and an image's resource fork. A save checks its pointer
 * and the governing setting, encodes the record and hands the bytes to writeRecordBytes, which
 * creates a missing fork, writes the resource and closes the fork to learn the final result. A
 * load runs the other way: readRecordBytes fetches the bytes and accepts nothing but the exact
 * size, then the loader decodes them into a local, validates it and copies it out. Saves and loads
 * share gPolicy, which overrides the settings for the spooler.
 */
#include "sittings/PerImageRecordFiles.h"

#include "imaging/ImageCache.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/EventThread.h"
#include "platform/resources/ResourceFile.h"
#include "platform/resources/ResourceManager.h"
#include "platform/resources/SideFileForkStorage.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/Memory.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/InputSettings.h"
#include "settings/OlderSettingsResources.h"
#include "utilities/operator/UserMessages.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Consulted by settingOn at each load and save, so a change takes effect from the next call.
PerImageRecordPolicy gPolicy = PerImageRecordPolicy::photoStation;

// What the shared read and write paths need to know about one record. The size is the exact byte
// count a stored record must have to be accepted.
struct tRecordKind {
    short id;
    const char* name;
    size_t size;
    const char* what; // for the operator's messages
};

constexpr tRecordKind kPropertiesKind{kImagePropertiesResID, kImagePropertiesResName, kImagePropertiesSize,
                                      "image properties"};
constexpr tRecordKind kCKKind{kCKImagePropertiesResID, kCKImagePropertiesResName, kCKImagePropertiesSize,
                              "chroma-key properties"};
constexpr tRecordKind kColorKind{kCocoaColorAdjustResID, kCocoaColorAdjustResName, kCocoaColorAdjustSize,
                                 "colour adjustment"};

// The problem text completes the sentence, so it begins with a verb phrase such as "could not be
// saved" and brings its own full stop.
void report(const tRecordKind& kind, const fs::path& image, const std::string& problem) {
    const std::string text = "The " + std::string(kind.what) + " of \"" + image.filename().string() + "\" " + problem;
    DisplayNormalMessage(text.c_str());
}

// The resource file of an image, opened for the record's read or write and closed again unless
// someone else had it open already (closing it would pull it from under them).
class CImageResourceFork {
public:
    // The chain is searched before the open, because afterwards the file would be in it either
    // way. Paths are compared as normalised text, so "a/./b.jpg" matches "a/b.jpg".
    CImageResourceFork(const fs::path& image, SInt8 permission) {
        for (vorn::CResourceFile* open : vorn::resourceChain()) {
            if (open->path().lexically_normal() == image.lexically_normal())
                fWasOpen = true;
        }
        // Saved before the open, which can change the current resource file.
        fSavedCurrent = CurResFile();
        fRefNum = FSpOpenResFile(image, permission);
        // ResError holds the result of the latest resource call, so it is taken before another
        // call replaces it.
        fError = fRefNum == -1 ? ResError() : OSErr(noErr);
    }
    // Cleans up on paths that never reached close(), which sets fRefNum to -1 and so leaves
    // nothing to do here. A fork that was open before stays open, and the former current file is
    // selected again.
    ~CImageResourceFork() {
        if (fRefNum != -1 && !fWasOpen)
            CloseResFile(fRefNum);
        if (fRefNum != -1 && fWasOpen)
            UseResFile(fSavedCurrent);
    }
    CImageResourceFork(const CImageResourceFork&) = delete;
    CImageResourceFork& operator=(const CImageResourceFork&) = delete;

    bool isOpen() const { return fRefNum != -1; }
    OSErr error() const { return fError; }
    // Writes the fork now; the code of the write.
    OSErr close() {
        // After a failed open this answers the open's error; a repeated call after a good open
        // answers noErr.
        if (fRefNum == -1)
            return fError;
        if (fWasOpen) {
            // The fork stays open for its other user, so the change is written out explicitly. The
            // result is read before UseResFile can replace it.
            UpdateResFile(fRefNum);
            const OSErr error = ResError();
            UseResFile(fSavedCurrent);
            fRefNum = -1;
            return error;
        }
        CloseResFile(fRefNum);
        fRefNum = -1;
        // Closing writes out changed resources, so a failed write may show up only at this point.
        return ResError();
    }

private:
    SInt16 fRefNum = -1;
    SInt16 fSavedCurrent = 0;
    OSErr fError = noErr;
    bool fWasOpen = false;
};

OSErr imagePath(const FSSpec& image, fs::path* path) { return pathFromFSSpec(&image, path); }

OSErr writeRecordBytes(const FSSpec& image, const tRecordKind& kind, const std::vector<unsigned char>& bytes) {
    fs::path path;
    OSErr error = imagePath(image, &path);
    if (error != noErr) {
        // Without a path, the message falls back on the name in the specification.
        report(kind, fs::path(image.name.toUtf8()),
               "could not be saved: the image file is not there: " + resultInWords(error) + ".");
        return error;
    }
    {
        // The probe has its own block so that its fork is closed before the real open below. Were
        // it still open, the second object would find the file in the chain, take it for someone
        // else's and leave it open.
        CImageResourceFork probe(path, fsRdWrPerm);
        if (!probe.isOpen() && probe.error() == resFNotFound) {
            // A file without a fork gets an empty one; its type and creator stay as they are.
            FSpCreateResFile(path, 0, 0, 0);
            // dupFNErr means the file is already there, which is no obstacle; the open below
            // decides whether its fork can be used.
            if (ResError() != noErr && ResError() != dupFNErr) {
                error = ResError();
                report(kind, path, "could not be saved: " + writeResultInWords(error) + ".");
                return error;
            }
        }
    }
    CImageResourceFork fork(path, fsRdWrPerm);
    if (!fork.isOpen()) {
        error = fork.error();
        report(kind, path,
               "could not be saved: the file's resources could not be opened: " + resultInWords(error) + ".");
        return error;
    }
    // A TFailure from SaveStruct is turned into a code here, so the fork is still closed and the
    // problem reported. A failure carrying noErr becomes ioErr, or it would pass for success.
    try {
        SaveStruct(bytes.data(), kind.id, kind.name, long(bytes.size()), kImageRecordResType);
    } catch (const TFailure& failure) {
        error = failure.GetError() != noErr ? failure.GetError() : OSErr(ioErr);
    }
    // Closed after a failed save too. The save's error takes precedence, and the close error
    // counts only when the save itself went well.
    const OSErr closeError = fork.close();
    if (error == noErr)
        error = closeError;
    if (error != noErr)
        report(kind, path, "could not be saved: " + writeResultInWords(error) + ".");
    return error;
}

void reportDamagedFork(const tRecordKind& kind, const fs::path& image, OSErr error) {
    report(kind, image,
           "could not be read: its resources are damaged (" + std::to_string(error) + "). The defaults are used.");
}

// The record's bytes as stored, however long; nothing when there is none. Through the chain of
// open resource files on the event thread; elsewhere (decode workers) past it, from the fork as
// every write left it, so that a worker never waits for the event thread.
std::optional<std::vector<unsigned char>> readStoredBytes(const fs::path& path, const tRecordKind& kind) {
    if (!vorn::onEventThread()) {
        std::vector<unsigned char> bytes;
        const OSErr error = vorn::readStoredResource(path, kImageRecordResType, kind.id, bytes);
        if (error == noErr)
            return bytes;
        // A missing file, fork or resource just means there is no record; other codes are told as
        // damage.
        if (error != resFNotFound && error != resNotFound && error != fnfErr)
            reportDamagedFork(kind, path, error);
        return std::nullopt;
    }
    CImageResourceFork fork(path, fsRdPerm);
    if (!fork.isOpen()) {
        // No file, or a file without resources: simply no record.
        if (fork.error() != resFNotFound && fork.error() != fnfErr)
            reportDamagedFork(kind, path, fork.error());
        return std::nullopt;
    }
    // Get1Resource searches the current resource file alone, so a record with the same type and id
    // further down the chain is not taken for this image's.
    Handle resource = Get1Resource(kImageRecordResType, kind.id);
    if (resource == nullptr)
        return std::nullopt;
    // Copied out before ReleaseResource frees the memory behind the handle.
    std::vector<unsigned char> bytes(reinterpret_cast<const unsigned char*>(*resource),
                                     reinterpret_cast<const unsigned char*>(*resource) + GetHandleSize(resource));
    ReleaseResource(resource);
    return bytes;
}

// The record's exact stored bytes; nothing when the record is missing, or is unusable (which is
// reported).
std::optional<std::vector<unsigned char>> readRecordBytes(const FSSpec& image, const tRecordKind& kind) {
    fs::path path;
    // Nothing is told here, unlike in writeRecordBytes: for a reader, an image that cannot be
    // located simply has no record.
    if (imagePath(image, &path) != noErr)
        return std::nullopt;
    std::optional<std::vector<unsigned char>> bytes = readStoredBytes(path, kind);
    if (!bytes)
        return std::nullopt;
    const size_t size = bytes->size();
    // A colour record takes 1048 bytes, so a stored one of 1040 is refused whole and not decoded
    // in part.
    if (size != kind.size) {
        // Every record is written whole; a record of another size is not one of ours.
        report(kind, path,
               "could not be read: the record holds " + std::to_string(size) + " bytes instead of " +
                   std::to_string(kind.size) + ". The defaults are used.");
        return std::nullopt;
    }
    return bytes;
}

// Any nonzero word counts as on, and the spooler gets true even for 0.
bool settingOn(SInt16 word) { return gPolicy == PerImageRecordPolicy::spooler || word != 0; }

// Null for a null file object, which the overloads below answer with paramErr when saving and
// false when loading.
const FSSpec* specOf(CFileObject* file) { return file != nullptr ? &file->GetFileSpec() : nullptr; }

} // namespace

// Handing back the former policy lets a caller restore it after a temporary change.
PerImageRecordPolicy setPerImageRecordPolicy(PerImageRecordPolicy policy) { return std::exchange(gPolicy, policy); }
PerImageRecordPolicy perImageRecordPolicy() { return gPolicy; }

bool keepsImageProperties() { return settingOn(getMyInputPrefs()->keepImageProperties); }
bool keepsCKImageProperties() { return settingOn(getMyNewOneUpPrefs()->keepCKPropertiesInImage); }
bool keepsCocoaColorAdjust() { return settingOn(getMyNewOneUpPrefs()->useCoreImageColorAdjust); }

// --- Image properties ---

OSErr savePropertiesToFile(const FSSpec& image, const tImageProperties* record) {
    // Tested before the setting, so a null record is an error even when nothing would be written.
    if (record == nullptr)
        return paramErr;
    if (!keepsImageProperties())
        return noErr;
    return writeRecordBytes(image, kPropertiesKind, recordBytes(*record, ByteOrder::big));
}

OSErr savePropertiesToFile(CFileObject* file, const tImageProperties* record) {
    const FSSpec* spec = specOf(file);
    return spec != nullptr ? savePropertiesToFile(*spec, record) : OSErr(paramErr);
}

bool loadPropertiesFromFile(const FSSpec& image, tImageProperties* record) {
    if (record == nullptr || !keepsImageProperties())
        return false;
    const auto bytes = readRecordBytes(image, kPropertiesKind);
    if (!bytes)
        return false;
    // Decoded and repaired in a local, so the caller sees either its old record or a complete,
    // validated one.
    tImageProperties read;
    readRecord(read, *bytes, ByteOrder::big);
    // Validated like the other records: the crop geometry and zoom divide by these values.
    validateProperties(&read);
    *record = read;
    return true;
}

bool loadPropertiesFromFile(CFileObject* file, tImageProperties* record) {
    const FSSpec* spec = specOf(file);
    return spec != nullptr && loadPropertiesFromFile(*spec, record);
}

// --- Chroma-key image properties ---

OSErr saveCKPropertiesToFile(const FSSpec& image, const tCKImageProperties* record) {
    if (record == nullptr)
        return paramErr;
    if (!keepsCKImageProperties())
        return noErr;
    // The keying block has its own stored form, so this record cannot go through the plain
    // recordBytes that serves the other two.
    return writeRecordBytes(image, kCKKind, ckImagePropertiesBytes(*record));
}

OSErr saveCKPropertiesToFile(CFileObject* file, const tCKImageProperties* record) {
    const FSSpec* spec = specOf(file);
    return spec != nullptr ? saveCKPropertiesToFile(*spec, record) : OSErr(paramErr);
}

bool loadCKPropertiesFromFile(const FSSpec& image, tCKImageProperties* record) {
    if (record == nullptr || !keepsCKImageProperties())
        return false;
    const auto bytes = readRecordBytes(image, kCKKind);
    if (!bytes)
        return false;
    tCKImageProperties read;
    // This throws on too few bytes, which the exact size check in readRecordBytes has already
    // ruled out.
    readCKImagePropertiesBytes(*bytes, read);
    // Covers the leading image properties; the keying block and masks get no check in this step.
    validateCKProperties(&read);
    *record = read;
    return true;
}

bool loadCKPropertiesFromFile(CFileObject* file, tCKImageProperties* record) {
    const FSSpec* spec = specOf(file);
    return spec != nullptr && loadCKPropertiesFromFile(*spec, record);
}

// --- Colour adjustment ---

OSErr saveColorAdjustToFile(const FSSpec& image, const myCocoaImageColorAdjustInfo* record) {
    if (record == nullptr)
        return paramErr;
    // Tested before the cache is touched, so a save that writes nothing keeps the cached picture.
    if (!keepsCocoaColorAdjust())
        return noErr;
    // The picture cached for prints and previews went through the record it replaces. The cache
    // is the event thread's; a copy written elsewhere (a spooled copy) carries the same record.
    if (vorn::onEventThread() && !vorn::inWorkOffEventThread())
        DisposeCurrentImageGWorldPtr();
    return writeRecordBytes(image, kColorKind, recordBytes(*record, ByteOrder::big));
}

OSErr saveColorAdjustToFile(CFileObject* file, const myCocoaImageColorAdjustInfo* record) {
    const FSSpec* spec = specOf(file);
    return spec != nullptr ? saveColorAdjustToFile(*spec, record) : OSErr(paramErr);
}

bool loadColorAdjustFromFile(const FSSpec& image, myCocoaImageColorAdjustInfo* record) {
    if (record == nullptr || !keepsCocoaColorAdjust())
        return false;
    const auto bytes = readRecordBytes(image, kColorKind);
    if (!bytes)
        return false;
    myCocoaImageColorAdjustInfo read;
    readRecord(read, *bytes, ByteOrder::big);
    // Repairs finite but unusable values too: a stored gamma of 0.05 reaches the caller as 1.
    validateMyCocoaImageColorAdjustInfo(&read);
    *record = read;
    return true;
}

bool loadColorAdjustFromFile(CFileObject* file, myCocoaImageColorAdjustInfo* record) {
    const FSSpec* spec = specOf(file);
    return spec != nullptr && loadColorAdjustFromFile(*spec, record);
}
