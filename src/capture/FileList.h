#pragma once
// The list of the hot folder's entries already handled: each entry is met once, whether it was
// copied into the sitting, listed where it lies, or passed over (a folder, an invisible file).
// An entry also remembers where its copy went, so that the hot folder's clean-up can tell a file
// that is safe to delete (its copy is in the sitting) from one that is the only copy.

#include "platform/files/FileTypes.h"
#include "utilities/files/FileObject.h"

#include <memory>
#include <vector>

// What became of an entry of the hot folder.
enum class tSeenFileState {
    passedOver, // a folder, an invisible file, or a file that was not taken
    listed,     // listed where it lies: the file itself is the sitting's image
    copied,     // copied into the sitting; `copy` names the copy
};

struct tSeenFile {
    std::unique_ptr<CFileObject> file;
    tSeenFileState state = tSeenFileState::passedOver;
    FSSpec copy;
    bool keptByCleanUp = false; // the clean-up found no verified copy; it is not looked at again
};

class TFileList {
public:
    // The 1-based position of the first entry of the same file (name, folder and volume); -1
    // when there is none.
    long GetFilePosition(const CFileObject* file) const;
    long GetFilePosition(const FSSpec& file) const;
    bool CheckIfFileExistsInList(const CFileObject* file) const { return GetFilePosition(file) > 0; }

    // Appends the entry; returns its position.
    long InsertLast(std::unique_ptr<CFileObject> file, tSeenFileState state = tSeenFileState::passedOver);
    long GetSize() const { return long(fEntries.size()); }
    bool IsEmpty() const { return fEntries.empty(); }
    // Null out of range.
    tSeenFile* At(long position);
    const tSeenFile* At(long position) const;
    // Destroys the entry at the position; nothing out of range.
    void AtDelete(long position);
    // Destroys every entry; the list stays.
    void DeleteAll() { fEntries.clear(); }

private:
    std::vector<tSeenFile> fEntries;
};
