#pragma once
// Copying a file into a folder: the data fork in chunks of one kCopyBufferSize buffer into a
// temporary invisible file beside the destination, then the source's side file (type, creator,
// Finder flags, resource fork), a sync, and a rename to the final name. A copy that fails, or
// that the operator stops through the progress indicator, leaves nothing under its final name.
// Each failure is shown once through the message path (string list 4105) and returned.
//
// A copy whose destination is the source itself (the same file, as a case-insensitive volume
// or a hard link makes it under another spelling) never touches the source.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <string_view>

inline constexpr long kCopyBufferSize = 262144;

// Copies the source file to the destination (folder and name). With `replace` an existing file
// of that name is replaced once the copy is complete; a destination that is the source itself
// shows "Source directory is the same as destination directory" and copies nothing. Without
// `replace` a taken name becomes the first free long copy name
// (getUniqueNameWithCopyBeforeExtForLongNames). On success the destination names the copy.
// 0, or -1 on failure.
long doCopyTheFileInChunks(const FSSpec* source, FSSpec* destination, bool replace);
// The same with a 16-bit result.
OSErr doCopyTheFile(const FSSpec* source, FSSpec* destination, bool replace);

// The copy that the moves use: as doCopyTheFileInChunks, with the copy names of at most 63
// characters (getUniqueNameWithCopyBeforeExtension). 0, the platform code of the failing stage,
// or -1 where the stage has none (memory, a short read or write, opening the copy).
OSErr copyTheFile(const FSSpec* source, FSSpec* destination, bool replace);

// The name a copy is given in the destination's folder: with `replace` the name stays;
// otherwise a taken name becomes the first free long copy name (CreateUniqueFSSpec) or the
// first free copy name of at most 63 characters (CreateUniqueFSSpecNew, which shows entry 50
// and the name when none is free). Nothing is created or deleted: the copy routines create
// their file under a temporary name and give it this name once it is complete.
// noErr, or the code that stopped the search (dupFNErr when every candidate is taken).
OSErr CreateUniqueFSSpec(FSSpec* destination, bool replace);
OSErr CreateUniqueFSSpecNew(FSSpec* destination, bool replace);

namespace vorn {

// The path-level form of copyTheFile, for a destination folder and a full Mac name (which may
// be longer than a specification holds); `copy` (may be null) receives the copy's path.
OSErr copyFileIntoFolder(const std::filesystem::path& source, const std::filesystem::path& folder,
                         std::string_view macName, bool replace, std::filesystem::path* copy);

// Where a data copy stopped, for the caller's message.
enum class CopyFailure {
    none,
    noBuffer,
    openSource,
    createCopy,
    openCopy,
    read,
    shortRead,
    write,
    diskFull,
    cancelled
};

// A temporary invisible file in a folder that is deleted, with its side file, unless it was
// given its final name (commitTemporaryFile).
class CTemporaryFile {
public:
    CTemporaryFile() = default;
    ~CTemporaryFile();
    CTemporaryFile(const CTemporaryFile&) = delete;
    CTemporaryFile& operator=(const CTemporaryFile&) = delete;

    const std::filesystem::path& path() const { return fPath; }
    bool empty() const { return fPath.empty(); }

    // Creates the file, empty, in the folder.
    OSErr create(const std::filesystem::path& folder);
    // Renames it to the target (with its side file): over an existing file when replacing,
    // else only while the name is free (dupFNErr otherwise). The file is then no longer held.
    OSErr commit(const std::filesystem::path& target, bool replace);
    // Deletes the file now, if it still is held.
    void discard();

private:
    std::filesystem::path fPath;
};

// Copies the whole data fork of the source into a new temporary file in the folder, through
// one kCopyBufferSize buffer, and syncs it; a stop request of a running progress indicator
// cancels it.
// On failure the temporary file is gone and `failure` says where the copy stopped.
OSErr copyDataForkToTemporaryFile(const std::filesystem::path& source, const std::filesystem::path& folder,
                                  CTemporaryFile& copy, CopyFailure* failure);

// Writes a file's or folder's data to its disk (fsync).
OSErr syncItemToDisk(const std::filesystem::path& item);

// Whether two paths name the same file (device and inode, links followed).
bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace vorn
