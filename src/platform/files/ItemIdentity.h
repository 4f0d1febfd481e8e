#pragma once
// What tells one item on disk from another: its device and inode number, and, since a file
// system gives an inode number again once its item is gone, what tells the item from a later one
// that got its number: its birth time and its inode generation, where the file system keeps
// them. The birth time alone may not tell (two items made within one tick of the file system's
// clock share it); the generation changes whenever the number is given again.

#include "platform/toolbox/MacTypes.h"

#include <ctime>
#include <filesystem>
#include <optional>

namespace vorn {

struct tBirthTime {
    SInt64 seconds = 0;
    UInt32 nanoseconds = 0;
    bool operator==(const tBirthTime&) const = default;
};

struct tItemIdentity {
    bool isFolder = false;
    UInt64 device = 0;
    UInt64 inode = 0;
    std::optional<tBirthTime> birth;  // nothing: the file system keeps none
    std::optional<UInt32> generation; // nothing: not read, or the file system keeps none
};

// Whether the generation is read: it takes opening the item, where the rest takes one status call.
enum class tGenerationRead { read, leftUnread };

// The identity of the item at a path (links followed), and its modification time when asked:
// fnfErr when nothing is there, the platform code of another failure. Only folders and plain
// files are opened for their generation: opening a device or a pipe may act on it.
[[nodiscard]] OSErr itemIdentityAt(const std::filesystem::path& path, tItemIdentity* identity,
                                   tGenerationRead generation = tGenerationRead::read, timespec* modified = nullptr);

// Whether the item found may be the one recorded with that birth time and generation: what only
// one side knows (an older record, a file system that keeps none) cannot tell.
bool bornAs(const tItemIdentity& found, const std::optional<tBirthTime>& birth,
            const std::optional<UInt32>& generation);
// The same kind, device and inode number, born as recorded.
bool isSameItem(const tItemIdentity& recorded, const tItemIdentity& found);

} // namespace vorn
