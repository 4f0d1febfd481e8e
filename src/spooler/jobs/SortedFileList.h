#pragma once
// The waiting job files of the spooler, in printing order: by creation date, then by name.

#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct tJobFileEntry {
    std::filesystem::path file;
    // Creation date in whole seconds (the modification date where the file system keeps none).
    UInt32 created = 0;
};

class TSortedFileList {
public:
    // Keeps the list ordered; a file already listed is not listed twice.
    void Insert(tJobFileEntry entry);
    // Takes the first entry out; nothing when the list is empty.
    std::optional<tJobFileEntry> TakeFirst();
    bool Contains(const std::filesystem::path& file) const;
    // Takes the file out of the list; false when it was not listed.
    bool Remove(const std::filesystem::path& file);
    size_t Size() const { return fEntries.size(); }
    bool Empty() const { return fEntries.empty(); }
    const std::vector<tJobFileEntry>& Entries() const { return fEntries; }
    void Clear() { fEntries.clear(); }

    // The name of the job being printed, for display.
    void SetCurrentFile(std::string name) { fCurrentFile = std::move(name); }
    const std::string& CurrentFile() const { return fCurrentFile; }

    // True when a prints before b.
    static bool Compare(const tJobFileEntry& a, const tJobFileEntry& b);

private:
    std::vector<tJobFileEntry> fEntries;
    std::string fCurrentFile;
};
