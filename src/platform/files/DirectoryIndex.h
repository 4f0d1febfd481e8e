#pragma once
// The store behind directory ids: which paths a (volume, folder id) pair has had. Kept in
// memory and, once a file is set, in an append-only file that both programs share, one line
// "vRefNum dirID path" per entry (a backslash in the path written "\\", a line break "\n").
// Lines that other processes appended are picked up before every look-up; a file that was
// replaced or shortened (its last line read is no longer where it was) is read again whole. Nothing here touches the
// folders themselves.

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
    // Records the path as the id's newest; nothing is written when it already is.
    void record(SInt16 vRefNum, SInt32 dirID, const std::string& path);
    void record(const std::vector<tIndexEntry>& entries);
    // The entries whose newest path lies inside the folder.
    std::vector<tIndexEntry> entriesWithin(const std::string& folder);

private:
    using Key = UInt64;
    static Key key(SInt16 vRefNum, SInt32 dirID);

    void refreshLocked();
    bool tailStillReadLocked() const;
    void readFromLocked(off_t offset);
    bool addLocked(const tIndexEntry& entry);
    void appendLocked(const std::string& lines);

    mutable std::mutex fMutex;
    std::filesystem::path fFile;
    std::map<Key, std::vector<std::string>> fPaths; // oldest first
    dev_t fFileDevice = 0;
    ino_t fFileInode = 0;
    off_t fReadTo = 0;
    std::string fLastLine; // the last whole line read, to tell an append from a new file
};

CDirectoryIndex& directoryIndex();

} // namespace vorn
