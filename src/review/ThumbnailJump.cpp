/*
 * Keeps the last jump-to search as one fixed-size record in the user defaults and turns a search
 * into an image number. getMyFindPrefs reads the record once and then hands out the same object,
 * which callers change in place; the changes last beyond the run only after saveMyFindPrefs.
 * parseJumpNumber reads typed numbers, and jumpTarget picks the lookup for the kind of search.
 */
#include "review/ThumbnailJump.h"

#include "platform/defaults/UserDefaults.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

constexpr std::string_view kFindKey = "findPrefs";
// kind, image number, special number (big-endian), the name's length and its 31 characters.
constexpr size_t kStoredSize = 12 + 1 + kFindNameLength;

// Writes the highest byte first, so the stored record does not depend on the machine's byte order.
void putLong(tDefaultsData& bytes, UInt32 value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(UInt8(value >> shift));
}

// Needs four bytes from `at` on; readStored makes sure of that by checking the record's size
// first.
UInt32 getLong(const tDefaultsData& bytes, size_t at) {
    return UInt32(bytes[at]) << 24 | UInt32(bytes[at + 1]) << 16 | UInt32(bytes[at + 2]) << 8 | bytes[at + 3];
}

bool knownKind(OSType kind) { return kind == kFindByNumber || kind == kFindBySpecial || kind == kFindByName; }

tFindStruct readStored() {
    tFindStruct find;
    const std::optional<tDefaultsData> bytes = defaultsData(ReadFromMyUserDefaults(kFindKey));
    // Only a record of exactly 44 bytes (12 + 1 + 31) is taken; anything else leaves the factory
    // search.
    if (!bytes || bytes->size() != kStoredSize)
        return find;
    find.kind = knownKind(getLong(*bytes, 0)) ? getLong(*bytes, 0) : kFindByNumber;
    find.imageNumber = SInt32(getLong(*bytes, 4));
    find.specialNumber = SInt32(getLong(*bytes, 8));
    // The length byte comes from storage, so it is held to 31: a stored 200 would otherwise read
    // past the record's end.
    const size_t length = std::min<size_t>((*bytes)[12], kFindNameLength);
    find.name.assign(reinterpret_cast<const char*>(bytes->data()) + 13, length);
    return find;
}

} // namespace

tFindStruct& getMyFindPrefs() {
    static tFindStruct find = readStored();
    // Checked on every call, not just after reading, because callers can write any kind through
    // the reference.
    if (!knownKind(find.kind))
        find.kind = kFindByNumber;
    return find;
}

void saveMyFindPrefs() {
    const tFindStruct& find = getMyFindPrefs();
    tDefaultsData bytes;
    putLong(bytes, find.kind);
    putLong(bytes, UInt32(find.imageNumber));
    putLong(bytes, UInt32(find.specialNumber));
    const size_t length = std::min(find.name.size(), kFindNameLength);
    bytes.push_back(UInt8(length));
    bytes.insert(bytes.end(), find.name.begin(), find.name.begin() + std::ptrdiff_t(length));
    // Short names are padded with zeros to the full record size, without which readStored would
    // refuse the record. The length byte tells where the name ends.
    bytes.resize(kStoredSize, 0);
    WriteToMyUserDefaults(bytes, kFindKey, false);
}

void setMyFindPrefToFactoryDefaults(tFindStruct* find) {
    if (find)
        *find = tFindStruct{};
}

std::optional<SInt32> parseJumpNumber(std::string_view text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    SInt32 value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "12a" gives nothing, nor does a value too large for
    // 32 bits. A leading minus is read, a leading plus is not.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A search by number is returned without checking it against the list, so the caller has to handle
// numbers that no image has. A lookup that was not set counts as finding nothing, since calling an
// empty std::function throws.
long jumpTarget(const tFindStruct& find, const tJumpLookups& lookups) {
    switch (find.kind) {
    case kFindBySpecial:
        return lookups.bySpecialNumber ? lookups.bySpecialNumber(find.specialNumber) : -1;
    case kFindByName:
        // An empty name would match every file: it finds none.
        return find.name.empty() || !lookups.byName ? -1 : lookups.byName(find.name);
    default:
        return find.imageNumber;
    }
}
