#pragma once
// A picture that something keeps past one event (a page's slot, a queued sale) is known by what it
// is, never by its place in the sitting's list alone: the list is re-sorted, images leave it, a
// capture goes in before it, a rename changes its file's name, and the sitting is read again. A
// holder keeps the place it last saw its picture and the picture's file together with that file's
// identity on disk (device and inode, which a rename keeps), and finds it again against the list
// as it is now; not found, the picture has left the sitting and the holder shows and prints none.

#include "platform/files/FileTypes.h"
#include "platform/files/ItemIdentity.h"
#include "sittings/ChangeCodes.h"

#include <optional>

namespace vorn {

// A sitting's images as the holders of pictures read them, numbered by 1-based list positions.
class MPictureList {
public:
    virtual ~MPictureList() = default;
    virtual long NumberOfImages() const = 0;
    // The file of image n; none outside the list, or where the list knows no files.
    virtual std::optional<FSSpec> ImageFile(long n) const = 0;
    // The position of the image of this file; -1 when the list does not hold it.
    virtual long ImageNumberOfFile(const FSSpec& file) const;
    // The identity of image n's file on disk; none when it cannot be read.
    virtual std::optional<tItemIdentity> ImageIdentity(long n) const;
};

struct tHeldPicture {
    FSSpec file{};
    std::optional<tItemIdentity> item; // none: the file's identity could not be read

    // The picture at `position` of the list; none outside the list or where it knows no files.
    static std::optional<tHeldPicture> At(const MPictureList& list, long position);
    // Where the picture stands in the list now: at `lastSeen` when its file is still there, else
    // wherever the same file stands, else wherever the same file under another name (a rename)
    // stands; 0 when the list no longer holds it.
    long FindIn(const MPictureList& list, long lastSeen) const;
    // The same, the picture taking the name its file has now.
    long FollowIn(const MPictureList& list, long lastSeen);
};

// Whether a change of the list may have moved, renamed, added or taken out its images: whoever
// keeps a picture past the change finds it again.
inline bool mayMovePictures(long change) {
    switch (change) {
    case cImageMovedToTop:
    case cImageMovedToBottom:
    case cManyImagesChanged:
    case cImageAdded:
    case cImageRemoved:
    case cImagesResorted:
    case cInputReady:
    case cImageStateChanged:
    case cImageTakenOutWhileEmptying:
    case cRemovingPrintedEnds:
    case cCameraDisconnected:
        return true;
    default:
        return false;
    }
}

} // namespace vorn
