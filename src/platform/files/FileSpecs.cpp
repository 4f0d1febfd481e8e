/*
 * Translates between the old triple of volume, folder id and Mac name and real paths on disk.
 * Going to a path, pathFromFSSpec hands the fields to pathForItem, which finds the folder with
 * pathForFolder and then the item in it with pathForChild. Coming back, specFromPath asks the
 * volume table and the directory ids for the numbers and shortens the name with the item's inode,
 * which is what lets pathForChild find a long name again. FSMakeFSSpec goes to the path first and
 * back again, so a specification it fills describes what is on disk. Nothing is kept here between
 * calls.
 */
#include "platform/files/FileSpecs.h"

#include "platform/files/DirectoryIds.h"
#include "platform/files/FolderListing.h"
#include "platform/files/MacNames.h"
#include "platform/files/PosixFiles.h"
#include "platform/toolbox/Diagnostics.h"
#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/ResultCodes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

using namespace vorn;

namespace {

// The sizes are compared first because std::equal with three iterators would read past the end of
// a shorter b.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts are required: tolower is undefined for a negative char, which a Mac OS
               // Roman accent becomes where char is signed.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool hasHighBytes(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Writes the folder's path to current even when no volume is found for it; pathForFolder uses both
// results.
std::optional<tMountedVolume> currentFolderVolume(std::filesystem::path* current) {
    std::error_code error;
    *current = std::filesystem::current_path(error);
    if (error)
        return std::nullopt;
    return volumeForPath(*current);
}

std::filesystem::path absoluteNormal(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::path normal = std::filesystem::absolute(path, ignored).lexically_normal();
    // A trailing slash leaves an empty last component: "/a/b/" becomes "/a/b", so that filename()
    // gives "b". "/" has no relative part and stays as it is.
    if (!normal.has_filename() && normal.has_relative_path())
        normal = normal.parent_path();
    return normal;
}

void fillSpec(FSSpec* spec, SInt16 vRefNum, SInt32 parID, std::string_view name) {
    spec->vRefNum = vRefNum;
    spec->parID = parID;
    spec->name.assign(name);
}

[[nodiscard]] OSErr specFromPath(const std::filesystem::path& rawPath, FSSpec* spec) {
    if (!spec)
        return paramErr;
    const std::filesystem::path path = absoluteNormal(rawPath);
    struct stat st;
    // Needs an existing item, since its inode is used below to shorten the name.
    if (OSErr err = lstatItem(path, &st))
        return err;
    const std::filesystem::path resolved = resolvedPath(path);
    // Volume roots are settled before any name is taken from the path: the last component of a
    // mount point need not be the volume's name, and "/" has none at all.
    if (const auto volume = volumeForPath(resolved); volume && volume->mountPoint == resolved) {
        fillSpec(spec, volume->vRefNum, fsRtParID, volumeMacName(*volume));
        return noErr;
    }
    const auto macName = macNameFromPosixName(path.filename().string());
    if (!macName)
        return bdNamErr;
    SInt16 vRefNum = 0;
    SInt32 parID = 0;
    // The parent comes from the path as given, not the resolved one, so parent and name belong to
    // the same spelling.
    if (OSErr err = directoryIdForPath(path.parent_path(), &vRefNum, &parID))
        return err;
    fillSpec(spec, vRefNum, parID, shortenedMacName(*macName, st.st_ino));
    return noErr;
}

} // namespace

std::string volumeMacName(const tMountedVolume& volume) {
    if (auto name = macNameFromPosixName(volume.name))
        return *name;
    return utf8ToMacRoman(volume.name, '?');
}

OSErr pathForFolder(SInt16 vRefNum, SInt32 dirID, std::filesystem::path* folder, SInt16* actualVRefNum,
                    SInt32* actualDirID, vorn::tFolderStamp* stamp) {
    if (!folder)
        return paramErr;
    std::filesystem::path current;
    std::optional<tMountedVolume> currentVolume;
    // The current folder is needed only when one of the numbers is 0, so an unreadable one does no
    // harm to a fully given pair.
    if (vRefNum == 0 || dirID == 0)
        currentVolume = currentFolderVolume(&current);
    const tVolumeSnapshot volumes = currentVolumes();
    // Points into currentVolume or into the snapshot, so both locals must outlive every use of it.
    const tMountedVolume* volume =
        vRefNum == 0 ? (currentVolume ? &*currentVolume : nullptr) : volumes.byRefNum(vRefNum);
    if (!volume)
        return nsvErr;
    SInt32 id = dirID;
    std::filesystem::path found;
    // Folder id 0 means the current folder only on its own volume. With the current folder on
    // volume -2, the pair (-2, 0) gives that folder, while (-3, 0) falls to the other branch and
    // gives the root of -3 with id 2.
    if (dirID == 0 && currentVolume && currentVolume->vRefNum == volume->vRefNum) {
        SInt16 ignored = 0;
        if (OSErr err = directoryIdForPath(current, &ignored, &id))
            return err;
        found = resolvedPath(current);
        // This branch never calls pathForDirectoryId, which fills the stamp in the other one, so
        // it is taken here.
        if (stamp)
            if (OSErr err = folderStamp(found, stamp))
                return err;
    } else {
        if (dirID == 0)
            id = fsRtDirID;
        if (OSErr err = pathForDirectoryId(volumes, volume->vRefNum, id, &found, stamp))
            return err;
    }
    *folder = found;
    if (actualVRefNum)
        *actualVRefNum = volume->vRefNum;
    if (actualDirID)
        *actualDirID = id;
    return noErr;
}

// Tries the name directly first, which costs one lstat, and reads the whole folder only for names
// that may be spelled differently on disk.
OSErr pathForChild(const std::filesystem::path& folder, std::string_view macName, std::filesystem::path* item) {
    if (!item)
        return paramErr;
    const auto posixName = posixNameFromMacName(macName);
    if (!posixName)
        return bdNamErr;
    const std::filesystem::path candidate = folder / *posixName;
    struct stat st;
    // lstat rather than stat, so a symbolic link counts as an item even when its target is gone.
    if (lstat(candidate.c_str(), &st) == 0) {
        *item = candidate;
        return noErr;
    }
    // Only ENOENT leaves room for another spelling. ENOTDIR means the folder part itself is no
    // folder.
    if (errno != ENOENT)
        return errno == ENOTDIR ? OSErr(dirNFErr) : osErrFromErrno(errno);
    // Decomposed accents on disk, or a specification's shortened name: look through the folder.
    const auto shortInode = inodeOfShortenedName(macName);
    // A plain ASCII name that is no shortened form has one spelling, so its absence is already
    // certain.
    if (hasHighBytes(macName) || shortInode) {
        OSErr err = noErr;
        if (const auto listing = listFolder(folder, &err)) {
            for (const tListedItem& listed : *listing) {
                if (!listed.macName)
                    continue;
                // For a shortened name both the inode and the name shortened anew must agree. The
                // inode alone could since have passed to another item with a different name.
                if (*listed.macName == macName || (shortInode && listed.inode == *shortInode &&
                                                   shortenedMacName(*listed.macName, listed.inode) == macName)) {
                    *item = folder / listed.posixName;
                    return noErr;
                }
            }
        } else if (err == dirNFErr) {
            return dirNFErr;
        }
    }
    *item = candidate;
    // The path is filled along with fnfErr, so a caller can use it for an item that is yet to be
    // created.
    return fnfErr;
}

OSErr pathForItem(SInt16 vRefNum, SInt32 dirID, std::string_view macName, std::filesystem::path* item) {
    if (!item)
        return paramErr;
    // Handled before pathForFolder because fsRtParID stands for no real folder. The volume's name
    // is compared without regard to ASCII case, and an empty name is accepted as the root too.
    if (dirID == fsRtParID) {
        std::filesystem::path current;
        const auto volume = vRefNum == 0 ? currentFolderVolume(&current) : volumeByRefNum(vRefNum);
        if (!volume)
            return nsvErr;
        // The parent of a root holds nothing but the root.
        if (!macName.empty() && !equalIgnoringAsciiCase(macName, volumeMacName(*volume)))
            return dirNFErr;
        *item = volume->mountPoint;
        return noErr;
    }
    std::filesystem::path folder;
    if (OSErr err = pathForFolder(vRefNum, dirID, &folder))
        return err;
    if (macName.empty()) {
        *item = folder;
        return noErr;
    }
    return pathForChild(folder, macName, item);
}

OSErr pathFromFSSpec(const FSSpec* spec, std::filesystem::path* path) {
    if (!spec || !path)
        return paramErr;
    return pathForItem(spec->vRefNum, spec->parID, spec->name.text(), path);
}

OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, FSSpec* spec) {
    if (!spec)
        return paramErr;
    const std::string_view macName = pascalText(fileName);
    if (macName.find(':') != std::string_view::npos)
        return bdNamErr;
    // The root's path is turned back into a specification, so the result carries the volume's own
    // spelling and actual number even when the caller gave 0 or other capitals.
    if (dirID == fsRtParID) {
        std::filesystem::path root;
        if (OSErr err = pathForItem(vRefNum, dirID, macName, &root))
            return err;
        return specFromPath(root, spec);
    }
    std::filesystem::path folder;
    SInt16 actualVRefNum = 0;
    SInt32 actualDirID = 0;
    if (OSErr err = pathForFolder(vRefNum, dirID, &folder, &actualVRefNum, &actualDirID))
        return err;
    if (macName.empty())
        return specFromPath(folder, spec);
    std::filesystem::path item;
    const OSErr err = pathForChild(folder, macName, &item);
    // spec is written here and in the fnfErr case below; after other errors from pathForChild it
    // keeps its old contents.
    if (err == noErr) {
        struct stat st;
        if (OSErr statErr = lstatItem(item, &st))
            return statErr;
        // A folder another file system is mounted on is that volume's root, named as from its
        // path: its own id (the root's) must never be paired with the parent folder's volume.
        if (struct stat parent; S_ISDIR(st.st_mode) && ::stat(folder.c_str(), &parent) == 0 &&
                                parent.st_dev != st.st_dev)
            return specFromPath(item, spec);
        // The name comes from the path that was found, so a shortened name is first expanded to
        // the full one and then shortened with the same inode. The caller's text serves only when
        // the disk name has no Mac form.
        const auto diskName = macNameFromPosixName(item.filename().string());
        fillSpec(spec, actualVRefNum, actualDirID,
                 shortenedMacName(diskName ? *diskName : std::string(macName), st.st_ino));
        return noErr;
    }
    if (err == fnfErr) {
        // A missing item has no inode to build a shortened form from, so its name must fit as it
        // is.
        if (macName.size() > kSpecNameLimit)
            return bdNamErr;
        fillSpec(spec, actualVRefNum, actualDirID, macName);
    }
    return err;
}

OSErr myMakeFSSpecFromPath(const char* path, FSSpec* spec) {
    // Must come before the conversion, because building a filesystem path from a null pointer is
    // undefined.
    if (!path || !*path)
        return paramErr;
    return specFromPath(std::filesystem::path(path), spec);
}

OSErr myMakeFSSpecFromPath(const std::filesystem::path& path, FSSpec* spec) {
    if (path.empty())
        return paramErr;
    return specFromPath(path, spec);
}

OSErr FSpMakeFSRef(const FSSpec* source, FSRef* newRef) {
    if (!source || !newRef)
        return paramErr;
    std::filesystem::path path;
    // fnfErr stops here as well, although the path is filled then, so a reference is made only for
    // an item that was found.
    if (OSErr err = pathFromFSSpec(source, &path))
        return err;
    newRef->path = path;
    return noErr;
}

OSErr FSRefMakeFSSpec(const FSRef* ref, FSSpec* spec) {
    if (!ref || !spec)
        return paramErr;
    return myMakeFSSpecFromPath(ref->path, spec);
}

OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize) {
    if (!ref || !path || ref->path.empty())
        return paramErr;
    const std::string text = ref->path.string();
    // The terminating zero counts: a path of 10 bytes needs maxPathSize of at least 11. Nothing is
    // written when it does not fit.
    if (text.size() + 1 > maxPathSize)
        return paramErr;
    std::memcpy(path, text.c_str(), text.size() + 1);
    return noErr;
}

OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, bool* isDirectory) {
    if (!path || !ref || !*path)
        return paramErr;
    const std::filesystem::path normal = absoluteNormal(reinterpret_cast<const char*>(path));
    struct stat st;
    // Only fnfErr earns a second try with lstatItem. isDirectory is then read from whichever call
    // filled st last.
    if (OSErr err = statItem(normal, &st)) {
        if (err != fnfErr || lstatItem(normal, &st) != noErr)
            return err;
    }
    ref->path = normal;
    if (isDirectory)
        *isDirectory = S_ISDIR(st.st_mode);
    return noErr;
}

Str255 GetFullFileName(const FSSpec* spec) {
    if (!spec)
        return Str255();
    std::filesystem::path path;
    // A missing item lands here too, since fnfErr is not noErr, and gets back the name in its
    // specification.
    if (pathFromFSSpec(spec, &path) != noErr) {
        reportDiagnostic(eDiagnosticCategory::files,
                         "GetFullFileName => Error: original srcFSSpec is bad or has been converted with the actual "
                         "long name!!!");
        return Str255::fromPascal(spec->name);
    }
    const std::filesystem::path resolved = resolvedPath(path);
    // A root answers with its volume's name, as in specFromPath, since its mount point may be
    // called something else.
    if (const auto volume = volumeForPath(resolved); volume && volume->mountPoint == resolved)
        return Str255(volumeMacName(*volume));
    const auto name = macNameFromPosixName(path.filename().string());
    return name ? Str255(*name) : Str255::fromPascal(spec->name);
}
