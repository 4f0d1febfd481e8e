/*
 * Stores small pictures as resources in a file's resource fork and reads them back as offscreens.
 * Writing is a read, change and write of the whole fork: it is decoded, the given pictures are put
 * in by id, and the result is encoded and handed to the storage. Reading takes one resource out of
 * the decoded fork and passes it to the general picture decoder.
 */
#include "imaging/ThumbnailPictureFile.h"

#include "imaging/ImageFileCopies.h"
#include "imaging/OffscreenDecoding.h"
#include "platform/codecs/ImageWriters.h"
#include "platform/resources/ResourceFile.h"
#include "platform/resources/ResourceFork.h"
#include "platform/resources/SideFileForkStorage.h"
#include "platform/toolbox/ResultCodes.h"

using namespace vorn;

namespace {

// A picture resource is a picture file without its 512 bytes of header.
constexpr std::size_t kPictureFileHeader = 512;

// An installed storage takes precedence over the side-file one; it is looked up anew at each call.
MResourceForkStorage& storage() {
    MResourceForkStorage* installed = gResourceForkStorage.get();
    return installed ? *installed : sideFileForkStorage();
}

} // namespace

std::optional<SInt16> thumbnailPictureID(long place) {
    // The range is checked before the narrowing: place 24768 would give 32768, one more than
    // SInt16 holds.
    if (place < 1 || place > kLastThumbnailPlace)
        return std::nullopt;
    return SInt16(kThumbnailPictureBaseID + place);
}

std::vector<UInt8> thumbnailPictureBytes(GWorldPtr world) {
    tImageRows rows;
    CVectorOutput out;
    if (!imageRowsOf(world, rows) || !encodePicture(rows, 72, out))
        return {};
    return out.bytes();
}

OSErr writeThumbnailPictures(const std::filesystem::path& file, const std::map<long, std::vector<UInt8>>& pictures) {
    // Checking every place first means nothing is read or written for a bad one, and lets the loop
    // below dereference the id unchecked.
    for (const auto& entry : pictures)
        if (!thumbnailPictureID(entry.first))
            return paramErr;
    std::vector<unsigned char> bytes;
    if (const OSErr err = storage().readResourceFork(file, bytes); err != noErr)
        return err;
    tResourceFork fork;
    // An empty fork is not decoded; the pictures then go into a new, empty one.
    if (!bytes.empty())
        if (const OSErr err = decodeResourceFork(bytes, fork); err != noErr)
            return err;
    for (const auto& entry : pictures) {
        tForkResource& resource = fork.resources[{kThumbnailPictureType, *thumbnailPictureID(entry.first)}];
        // Resetting the entry keeps any other field of a replaced resource from carrying over to
        // the new picture.
        resource = tForkResource{};
        resource.data.assign(entry.second.begin(), entry.second.end());
    }
    // Encoding ends before the storage is asked to write, so an encoding error leaves the file as
    // it was.
    std::vector<unsigned char> encoded;
    if (const OSErr err = encodeResourceFork(fork, encoded); err != noErr)
        return err;
    return storage().writeResourceFork(file, encoded);
}

tOwnedOffscreen decodeThumbnailPicture(std::span<const UInt8> forkBytes, long place) {
    const std::optional<SInt16> id = thumbnailPictureID(place);
    tResourceFork fork;
    if (!id || decodeResourceFork(forkBytes, fork) != noErr)
        return {};
    const auto found = fork.resources.find({kThumbnailPictureType, *id});
    if (found == fork.resources.end() || found->second.data.empty())
        return {};
    // The decoder expects a picture file, so zeros stand in for the header: a resource of 1000
    // bytes becomes a file of 1512.
    std::vector<UInt8> pictureFile(kPictureFileHeader, 0);
    pictureFile.insert(pictureFile.end(), found->second.data.begin(), found->second.data.end());
    tDecodedOffscreen decoded = decodeBytesToOffscreen(pictureFile, ".pict", tImagePart::image, nullptr);
    if (!decoded.result || !decoded.world)
        return {};
    // A member of a local object is not moved implicitly on return, hence the std::move.
    return std::move(decoded.world);
}

tOwnedOffscreen readThumbnailPicture(const std::filesystem::path& file, long place) {
    std::vector<unsigned char> bytes;
    if (storage().readResourceFork(file, bytes) != noErr || bytes.empty())
        return {};
    return decodeThumbnailPicture(bytes, place);
}
