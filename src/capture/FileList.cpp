/*
 * Keeps the entries in a vector in order of arrival, with positions counted from 1.
 */
#include "capture/FileList.h"

long TFileList::GetFilePosition(const CFileObject* file) const {
    return file ? GetFilePosition(file->GetFileSpec()) : -1;
}

long TFileList::GetFilePosition(const FSSpec& file) const {
    for (size_t i = 0; i < fEntries.size(); ++i)
        if (sameFileSpec(fEntries[i].file->GetFileSpec(), file))
            return long(i) + 1;
    return -1;
}

// Duplicates are not looked for, and the file must not be null, since the position search
// dereferences it.
long TFileList::InsertLast(std::unique_ptr<CFileObject> file, tSeenFileState state) {
    tSeenFile entry;
    entry.file = std::move(file);
    entry.state = state;
    fEntries.push_back(std::move(entry));
    return GetSize();
}

tSeenFile* TFileList::At(long position) {
    return position >= 1 && position <= GetSize() ? &fEntries[size_t(position - 1)] : nullptr;
}

const tSeenFile* TFileList::At(long position) const {
    return position >= 1 && position <= GetSize() ? &fEntries[size_t(position - 1)] : nullptr;
}

// Later entries move down: with 2 of 3 deleted, the old 3 becomes 2, and pointers to it from At no
// longer hold.
void TFileList::AtDelete(long position) {
    if (position >= 1 && position <= GetSize())
        fEntries.erase(fEntries.begin() + (position - 1));
}
