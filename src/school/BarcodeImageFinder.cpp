/*
 * Reads a folder's file names once into a sorted vector, then answers lookups by plain substring
 * search in that vector. Find hands the vector to one of two fillers, and each overwrites the
 * three lists that GetImageList returns by number. The ID searched for is the number in decimal
 * without leading zeros, so it matches wherever those digits stand in a name, even inside a longer
 * number.
 */
#include "school/BarcodeImageFinder.h"

#include <algorithm>
#include <charconv>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The names of the number if it exists (no wrap past either end of the 32-bit range).
std::vector<std::string> namesOfNumber(const std::vector<std::string>& names, std::int64_t number) {
    // The argument is 64 bits wide so that a step below 0 or above 4294967295 arrives here as
    // itself and finds nothing, instead of wrapping to an unrelated student.
    if (number < 0 || number > std::int64_t(UINT32_MAX))
        return {};
    return namesWithID(names, std::to_string(number), 0);
}

// The names of `start`, else of the first number found stepping `step` at most `range` + 1
// times; the step that found them (0 for `start`, range + 2 when none).
std::vector<std::string> namesNear(const std::vector<std::string>& names, std::int64_t start, int step, int range,
                                   int* found = nullptr) {
    // Both bounds count: a range of 10 tries twelve numbers, from start itself to eleven steps
    // away.
    for (int i = 0; i <= range + 1; ++i) {
        std::vector<std::string> list = namesOfNumber(names, start + std::int64_t(step) * i);
        if (!list.empty()) {
            if (found)
                *found = i;
            return list;
        }
    }
    if (found)
        *found = range + 2;
    return {};
}

} // namespace

std::vector<std::string> barcodeCandidateNames(const fs::path& folder, const std::function<bool()>& stop,
                                               bool* stopped) {
    std::vector<std::string> names;
    if (stopped)
        *stopped = false;
    std::error_code error;
    // A read error in mid-scan ends the loop, and the names gathered before it are still sorted
    // and returned.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (stop && stop()) {
            if (stopped)
                *stopped = true;
            return {};
        }
        const std::string name = entry->path().filename().string();
        if (name.empty() || name.front() == '.' || endsWith(name, ".info") || endsWith(name, ".i"))
            continue;
        std::error_code kind;
        // symlink_status looks at the link itself, not its target. An entry whose status can't be
        // read is not regular either, so it is skipped.
        if (entry->symlink_status(kind).type() == fs::file_type::regular)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> namesWithID(const std::vector<std::string>& names, std::string_view id, int position) {
    std::vector<std::string> found;
    if (id.empty())
        return found;
    // With a five-digit ID the three positions start at 0, 6 and 12.
    const std::size_t wanted = position >= 1 && position <= 3 ? std::size_t(position - 1) * (id.size() + 1) : 0;
    for (const std::string& name : names) {
        // Only the first occurrence counts: a name holding the same ID in its first and second
        // places is found for position 1 alone.
        const std::size_t at = name.find(id);
        if (at != std::string::npos && (position == 0 || at == wanted))
            found.push_back(name);
    }
    return found;
}

std::optional<std::uint32_t> barcodeNumberOf(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Ten digits can still be too large: 4294967296 gives a range error here, while 00123 is
    // accepted as 123.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

std::string getBaseNameBeforeUnderscore(std::string_view name) { return std::string(name.substr(0, name.find('_'))); }

std::string getBaseNameFromFileName(std::string_view name) { return std::string(name.substr(0, name.find('.'))); }

void TMyBarcodeClass::FindImageMethod1(const std::vector<std::string>& names) {
    const std::string id = std::to_string(fNumber);
    for (int n = 1; n <= 3; ++n)
        fLists[std::size_t(n - 1)] = namesWithID(names, id, n);
}

void TMyBarcodeClass::FindImageMethod2(const std::vector<std::string>& names) {
    const std::int64_t number = fNumber;
    int k = 0;
    // For number 100 with images first found at 103, k becomes 3, so the third list starts at 104
    // and can't repeat the first. The second list walks down from 99 whatever k is.
    fLists[0] = namesNear(names, number, +1, fRange, &k);
    fLists[1] = namesNear(names, number - 1, -1, fRange);
    fLists[2] = namesNear(names, number + k + 1, +1, fRange);
}

void TMyBarcodeClass::Find(const fs::path& folder, bool threeIDs) {
    const std::vector<std::string> names = barcodeCandidateNames(folder);
    if (threeIDs)
        FindImageMethod1(names);
    else
        FindImageMethod2(names);
}

const std::vector<std::string>& TMyBarcodeClass::GetImageList(int n) const {
    // The result is a reference, so the empty list has to outlive the call.
    static const std::vector<std::string> none;
    return n >= 1 && n <= 3 ? fLists[std::size_t(n - 1)] : none;
}
