#pragma once
// The store behind directory ids: which folders a (volume, folder id) pair has named, each by
// its path and, where the file system keeps them, its birth time and inode generation (the inode
// number alone names a folder only while it lives: a new folder may be given it again,
// ItemIdentity.h). Kept in memory and, once a file is set, in an append-only file that both
// programs share, one line per entry:
//   vRefNum dirID path                            no birth time (the only form of older lines)
//   vRefNum dirID b<seconds>.<nanoseconds> path   nanoseconds in nine digits
//   vRefNum dirID [b<seconds>.<nanoseconds> ]g<generation> path
// (a backslash in the path written "\\", a line break "\n"). A reader that knows only the first
// form skips the others, whose path does not begin with '/'; one that knows the first two skips
// the third. Lines that other processes appended are picked up before every look-up; a file that
// was replaced or shortened (its last line read is no longer where it was) is read again whole.
// Nothing here touches the folders themselves.

#include "platform/files/ItemIdentity.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace vorn {

struct tIndexEntry {
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    std::string path;
    std::optional<tBirthTime> birth; // nothing: the file system keeps none, or an older line
    std::optional<UInt32> generation; // the same
};

std::string encodeIndexLine(const tIndexEntry& entry);
// Nothing for a line that is not a well-formed entry.
std::optional<tIndexEntry> decodeIndexLine(std::string_view line);

class CDirectoryIndex {
public:
    // Empty: memory only. Forgets what it held and reads the new file.
    void setFile(const std::filesystem::path& file);
    std::filesystem::path file() const;

    // The paths an id has had, newest first.
    std::vector<std::string> paths(SInt16 vRefNum, SInt32 dirID);
    // The same with their birth times and inode generations, and the index's generation they
    // belong to.
    std::vector<tIndexEntry> entries(SInt16 vRefNum, SInt32 dirID, UInt64* generation = nullptr);
    // Records the path (and birth time, generation) as the id's newest; nothing is written when it
    // already is. The same path born otherwise is another folder: it replaces the older entry.
    void record(SInt16 vRefNum, SInt32 dirID, const std::string& path,
                const std::optional<tBirthTime>& birth = std::nullopt,
                const std::optional<UInt32>& generation = std::nullopt);
    void record(const std::vector<tIndexEntry>& entries);
    // The entries whose newest path lies inside the folder.
    std::vector<tIndexEntry> entriesWithin(const std::string& folder);

    // Changes whenever what the index holds does: another file, an entry recorded here or read
    // from the file. Reading it does not look at the file.
    UInt64 generation() const;

private:
    using Key = UInt64;
    static Key key(SInt16 vRefNum, SInt32 dirID);

    struct tRecord {
        std::string path;
        std::optional<tBirthTime> birth;
        std::optional<UInt32> generation;
        bool operator==(const tRecord&) const = default;
    };

    void refreshLocked();
    bool tailStillReadLocked() const;
    void readFromLocked(off_t offset);
    bool addLocked(const tIndexEntry& entry);
    void appendLocked(const std::string& lines);

    mutable std::mutex fMutex;
    std::filesystem::path fFile;
    std::map<Key, std::vector<tRecord>> fRecords; // oldest first
    UInt64 fGeneration = 0;
    dev_t fFileDevice = 0;
    ino_t fFileInode = 0;
    off_t fReadTo = 0;
    std::string fLastLine; // the last whole line read, to tell an append from a new file
};

CDirectoryIndex& directoryIndex();

} // namespace vorn
