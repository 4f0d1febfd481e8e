/*
 * Keeps pictures in a file's resource fork, either under a fixed id or as the file's preview.
 * Storing encodes the picture first, then opens the fork, replaces the old resource and closes the
 * fork, which writes it. Reading copies the bytes out, closes the fork and decodes afterwards. The
 * resource helpers work on the current resource file, so they are called between opening a
 * COpenedFork and closing it.
 */
#include "layout/files/TemplatePictures.h"

#include "imaging/ImageFileReading.h"
#include "imaging/OffscreenDecoding.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/codecs/ImageWriters.h"
#include "platform/resources/ResourceManager.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/Endian.h"
#include "platform/toolbox/Memory.h"
#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/ResultCodes.h"

#include <cstring>
#include <memory>
#include <optional>

namespace fs = std::filesystem;

namespace {

// A picture resource is a picture file without the file's 512-byte header.
constexpr size_t kPictureFileHeader = 512;

// A file's resource fork opened for one operation, closed again (written back when changed) on
// every way out, unless it was open before, which is left open as it was.
class COpenedFork {
public:
    COpenedFork(const fs::path& file, SInt8 permission) {
        // Must run before the fork is opened, since afterwards the file would itself be in the
        // chain. Paths are compared as text after normalizing, so "a/./b" matches "a/b".
        for (vorn::CResourceFile* open : vorn::resourceChain())
            fWasOpen |= open->path().lexically_normal() == file.lexically_normal();
        // Taken before the open, which can change the current file; close puts it back.
        fSavedCurrent = CurResFile();
        fRefNum = FSpOpenResFile(file, permission);
        fError = fRefNum == -1 ? ResError() : OSErr(noErr);
    }
    ~COpenedFork() { close(); }
    COpenedFork(const COpenedFork&) = delete;
    COpenedFork& operator=(const COpenedFork&) = delete;

    bool isOpen() const { return fRefNum != -1; }
    OSErr error() const { return fError; }
    // Writes the fork when it changed; the code of that write.
    OSErr close() {
        // A second close finds -1 and does nothing more, so the destructor can follow an explicit
        // close. For a fork that never opened, the result is the code of the open.
        if (fRefNum == -1)
            return fError;
        OSErr error = noErr;
        // Whoever opened the file before may still hold its resources, and closing would release
        // them, so the changes are only written out.
        if (fWasOpen) {
            UpdateResFile(fRefNum);
            error = ResError();
        } else {
            CloseResFile(fRefNum);
            error = ResError();
        }
        // Comes after ResError has been read, because UseResFile sets that code itself.
        UseResFile(fSavedCurrent);
        fRefNum = -1;
        return error;
    }

private:
    SInt16 fRefNum = -1;
    SInt16 fSavedCurrent = 0;
    OSErr fError = noErr;
    bool fWasOpen = false;
};

// Opens the fork for changes, giving a file without one an empty fork first.
OSErr openForChanges(const fs::path& file, std::unique_ptr<COpenedFork>& fork) {
    fork = std::make_unique<COpenedFork>(file, fsRdWrPerm);
    if (fork->isOpen())
        return noErr;
    // Only a missing fork leads on to creating one; other errors go back to the caller.
    if (fork->error() != resFNotFound)
        return fork->error();
    std::error_code ec;
    // Without this check FSpCreateResFile could make a new file where there was none.
    if (!fs::is_regular_file(file, ec))
        return fnfErr;
    FSpCreateResFile(file, 0, 0, 0);
    // dupFNErr says that the file is already there, which is expected here; the second open
    // decides.
    if (ResError() != noErr && ResError() != dupFNErr)
        return ResError();
    // The first COpenedFork is destroyed after the new one has opened. It never held a fork, so
    // its destructor does not switch the current file back.
    fork = std::make_unique<COpenedFork>(file, fsRdWrPerm);
    return fork->isOpen() ? OSErr(noErr) : fork->error();
}

void removeResource(ResType type, SInt16 id) {
    // Get1Resource looks in the current file only, not down the chain. RemoveResource takes the
    // resource out of the file but leaves its memory to the caller, so the handle is disposed of
    // here.
    if (Handle existing = Get1Resource(type, id)) {
        RemoveResource(existing);
        DisposeHandle(existing);
    }
}

// Adds the bytes as a resource of the current file; the resource code.
OSErr addBytes(const std::vector<unsigned char>& bytes, ResType type, SInt16 id, std::string_view name) {
    Handle block = NewHandle(bytes.size());
    if (!block)
        return memFullErr;
    if (!bytes.empty())
        std::memcpy(*block, bytes.data(), bytes.size());
    const Str255 resourceName(name);
    // Once this succeeds the block belongs to the resource file and must not be disposed of here.
    AddResource(block, type, id, resourceName);
    const OSErr error = ResError();
    if (error != noErr)
        DisposeHandle(block); // the file did not take it
    return error;
}

// The bytes of a resource of the current file; empty when it is missing.
std::vector<unsigned char> resourceBytes(ResType type, SInt16 id) {
    Handle resource = Get1Resource(type, id);
    if (!resource)
        return {};
    const auto* data = reinterpret_cast<const unsigned char*>(*resource);
    std::vector<unsigned char> bytes(data, data + GetHandleSize(resource));
    // The bytes are copied before this call, because it frees the handle's memory.
    ReleaseResource(resource);
    return bytes;
}

// The id of the picture that a preview record names; nothing for a record of another kind.
std::optional<SInt16> previewPictureID(const std::vector<unsigned char>& record) {
    // The fields follow a 4-byte date and a 2-byte version, so the type is at 6 and the id at 10.
    // A missing record arrives as empty bytes and fails the size test.
    if (record.size() < kFilePreviewRecordSize ||
        loadNumber<UInt32>(record.data() + 6, ByteOrder::big) != kPictureResType)
        return std::nullopt;
    return loadNumber<SInt16>(record.data() + 10, ByteOrder::big);
}

} // namespace

std::vector<unsigned char> pictureResourceBytes(PicHandle picture) {
    vorn::tOwnedOffscreen world(picture ? PicHandleToOffscreen(picture) : nullptr);
    PixMapHandle pixMap = world ? GetGWorldPixMap(world.get()) : nullptr;
    // The rows are handed to the encoder as 32-bit pixels, so an offscreen of another depth is
    // refused.
    if (!pixMap || GetPixDepth(pixMap) != 32)
        return {};
    Rect bounds;
    GetPortBounds(world.get(), &bounds);
    vorn::tImageRows rows;
    rows.base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pixMap));
    rows.rowBytes = GetPixRowBytes(pixMap);
    rows.width = bounds.right - bounds.left;
    rows.height = bounds.bottom - bounds.top;
    vorn::CVectorOutput out;
    if (!vorn::encodePicture(rows, 72, out))
        return {};
    return out.bytes();
}

PicHandle pictureFromResourceBytes(const std::vector<unsigned char>& bytes) {
    if (bytes.empty())
        return nullptr;
    // The decoder expects a whole picture file, so 512 zero bytes stand in for the header that a
    // resource lacks.
    std::vector<UInt8> file(kPictureFileHeader, 0);
    file.insert(file.end(), bytes.begin(), bytes.end());
    vorn::tDecodedOffscreen decoded = vorn::decodeBytesToOffscreen(file, "", vorn::tImagePart::image, {});
    if (!decoded.result || !decoded.world)
        return nullptr;
    return Offscreen2PicHandle(decoded.world.get(), 72);
}

OSErr storePictureResource(const fs::path& file, SInt16 id, std::string_view name, PicHandle picture) {
    // Encoding comes before the fork is opened, so a picture that cannot be encoded leaves the
    // stored one alone.
    const std::vector<unsigned char> bytes = pictureResourceBytes(picture);
    if (bytes.empty())
        return paramErr;
    std::unique_ptr<COpenedFork> fork;
    if (const OSErr error = openForChanges(file, fork))
        return error;
    removeResource(kPictureResType, id);
    const OSErr added = addBytes(bytes, kPictureResType, id, name);
    const OSErr closed = fork->close();
    // The fork is closed even when adding failed, and the earlier error is the one reported.
    return added != noErr ? added : closed;
}

PicHandle readPictureResource(const fs::path& file, SInt16 id) {
    COpenedFork fork(file, fsRdPerm);
    if (!fork.isOpen())
        return nullptr;
    const std::vector<unsigned char> bytes = resourceBytes(kPictureResType, id);
    fork.close();
    return pictureFromResourceBytes(bytes);
}

OSErr addFilePreview(const fs::path& file, PicHandle preview) {
    const std::vector<unsigned char> bytes = pictureResourceBytes(preview);
    if (bytes.empty())
        return paramErr;
    std::unique_ptr<COpenedFork> fork;
    if (const OSErr error = openForChanges(file, fork))
        return error;
    // The old record is the only link to the old picture's id, so it is read before it is removed
    // below.
    if (const auto earlier = previewPictureID(resourceBytes(kFilePreviewResType, kFilePreviewResID)))
        removeResource(kPictureResType, *earlier);
    removeResource(kFilePreviewResType, kFilePreviewResID);
    // Asked for after the removal, so the id of the earlier picture may be used again.
    const SInt16 id = Unique1ID(kPictureResType);
    std::vector<unsigned char> record(kFilePreviewRecordSize, 0);
    UInt32 now = 0;
    GetDateTime(&now);
    storeNumber(record.data(), now, ByteOrder::big);
    storeNumber(record.data() + 4, SInt16(0), ByteOrder::big);
    storeNumber(record.data() + 6, UInt32(kPictureResType), ByteOrder::big);
    storeNumber(record.data() + 10, id, ByteOrder::big);
    OSErr error = addBytes(bytes, kPictureResType, id, "");
    // The record is added only once its picture is in, so it does not name a picture that was not
    // stored.
    if (error == noErr)
        error = addBytes(record, kFilePreviewResType, kFilePreviewResID, "");
    const OSErr closed = fork->close();
    return error != noErr ? error : closed;
}

PicHandle readFilePreview(const fs::path& file) {
    COpenedFork fork(file, fsRdPerm);
    if (!fork.isOpen())
        return nullptr;
    const auto id = previewPictureID(resourceBytes(kFilePreviewResType, kFilePreviewResID));
    // Stays empty when there is no usable record, and pictureFromResourceBytes then gives null.
    std::vector<unsigned char> bytes;
    if (id)
        bytes = resourceBytes(kPictureResType, *id);
    fork.close();
    return pictureFromResourceBytes(bytes);
}
