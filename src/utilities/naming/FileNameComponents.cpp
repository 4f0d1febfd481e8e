/*
 * Tests or repairs text meant to be a single file or folder name. Both use the same character
 * rule, so a repaired name passes the test for the same non-zero limit.
 */
#include "utilities/naming/FileNameComponents.h"

#include <algorithm>
#include <cstring>

namespace {

bool isSeparatorOrControl(unsigned char c) { return c == '/' || c == ':' || c < 0x20 || c == 0x7f; }

} // namespace

bool isSafeFileNameComponent(std::string_view name, size_t maxBytes) {
    if (name.empty() || name.size() > maxBytes || name.front() == '.')
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return isSeparatorOrControl(c); });
}

std::string safeFileNameComponent(std::string_view name, size_t maxBytes) {
    std::string safe(name.substr(0, maxBytes));
    for (char& c : safe)
        if (isSeparatorOrControl(static_cast<unsigned char>(c)))
            c = '-';
    // Only the first dot changes: "../a" ends as "_.-a".
    if (!safe.empty() && safe.front() == '.')
        safe.front() = '_';
    if (safe.empty() && maxBytes > 0)
        return std::string(1, '_');
    return safe;
}

void makeSafeFileNameComponent(StringPtr name, size_t maxBytes) {
    if (!name)
        return;
    // An empty name grows to "_", so the buffer needs room for one character even then.
    const std::string safe = safeFileNameComponent(pascalText(name), std::min<size_t>(maxBytes, 255));
    name[0] = static_cast<unsigned char>(safe.size());
    std::memcpy(name + 1, safe.data(), safe.size());
}
