/*
 * Finds a held picture again in a list whose order and file names may have changed. The list's
 * default searches are linear scans built on its count and ImageFile, and FindIn uses them from
 * the surest sign to the last resort: old place, file name, identity on disk. FollowIn adds the
 * renewal of the stored name.
 */
#include "sittings/HeldPicture.h"

#include "platform/files/FileSpecs.h"

namespace vorn {

long MPictureList::ImageNumberOfFile(const FSSpec& file) const {
    const long count = NumberOfImages();
    for (long n = 1; n <= count; ++n)
        if (const std::optional<FSSpec> found = ImageFile(n); found && sameFileSpec(*found, file))
            return n;
    return -1;
}

std::optional<tItemIdentity> MPictureList::ImageIdentity(long n) const {
    const std::optional<FSSpec> file = ImageFile(n);
    std::filesystem::path path;
    tItemIdentity identity;
    if (!file || pathFromFSSpec(&*file, &path) != noErr ||
        itemIdentityAt(path, &identity, tGenerationRead::leftUnread) != noErr)
        return std::nullopt;
    return identity;
}

std::optional<tHeldPicture> tHeldPicture::At(const MPictureList& list, long position) {
    const std::optional<FSSpec> file = list.ImageFile(position);
    if (!file)
        return std::nullopt;
    return tHeldPicture{*file, list.ImageIdentity(position)};
}

long tHeldPicture::FindIn(const MPictureList& list, long lastSeen) const {
    // The file's name decides first: a file the station wrote anew under its name (a new inode)
    // is still the picture.
    if (const std::optional<FSSpec> there = list.ImageFile(lastSeen); there && sameFileSpec(*there, file))
        return lastSeen;
    // A miss here is -1 while FindIn answers 0, so only a positive number counts as found.
    if (const long moved = list.ImageNumberOfFile(file); moved > 0)
        return moved;
    // Without an identity a renamed file cannot be told from a stranger, so the search ends here.
    if (!item)
        return 0;
    const long count = list.NumberOfImages();
    for (long n = 1; n <= count; ++n)
        if (const std::optional<tItemIdentity> found = list.ImageIdentity(n); found && isSameItem(*item, *found))
            return n;
    return 0;
}

long tHeldPicture::FollowIn(const MPictureList& list, long lastSeen) {
    const long now = FindIn(list, lastSeen);
    // A miss leaves the stored file as it was, and a later call can still search for it.
    if (now > 0)
        if (const std::optional<FSSpec> renamed = list.ImageFile(now))
            file = *renamed;
    return now;
}

} // namespace vorn
