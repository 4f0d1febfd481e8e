/*
 * Holds the waiting jobs in a vector that is kept sorted at each insertion, so the next job to
 * print is the front one, while lookup and removal go by path alone.
 */
#include "spooler/jobs/SortedFileList.h"

#include <algorithm>

bool TSortedFileList::Compare(const tJobFileEntry& a, const tJobFileEntry& b) {
    // Dates are whole seconds, so jobs of the same second fall back to the name, compared
    // character by character: "Job10" prints before "Job9".
    if (a.created != b.created)
        return a.created < b.created;
    return a.file.filename().string() < b.file.filename().string();
}

void TSortedFileList::Insert(tJobFileEntry entry) {
    if (Contains(entry.file))
        return;
    // upper_bound puts a job behind those that compare equal, so they keep their order of arrival.
    auto at = std::upper_bound(fEntries.begin(), fEntries.end(), entry, Compare);
    fEntries.insert(at, std::move(entry));
}

std::optional<tJobFileEntry> TSortedFileList::TakeFirst() {
    if (fEntries.empty())
        return std::nullopt;
    tJobFileEntry first = std::move(fEntries.front());
    fEntries.erase(fEntries.begin());
    return first;
}

bool TSortedFileList::Contains(const std::filesystem::path& file) const {
    return std::any_of(fEntries.begin(), fEntries.end(), [&](const tJobFileEntry& e) { return e.file == file; });
}

bool TSortedFileList::Remove(const std::filesystem::path& file) {
    const auto at =
        std::find_if(fEntries.begin(), fEntries.end(), [&](const tJobFileEntry& e) { return e.file == file; });
    if (at == fEntries.end())
        return false;
    fEntries.erase(at);
    return true;
}
