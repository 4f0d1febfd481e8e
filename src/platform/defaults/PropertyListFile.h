#pragma once
// Property-list files (XML or binary) as a small typed model: a dictionary of string keys whose
// values are byte blocks, arrays, strings, integers, reals, booleans, dates or dictionaries.
// Reading takes both formats; writing is atomic (a temporary file in the same folder, synced,
// renamed over the old one, the folder synced), so a failed write leaves the old file as it was.

#include "platform/defaults/UserDefaults.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/ResultCodes.h"

#include <compare>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// A date as property lists keep it: seconds since 1 January 2001, 00:00 UTC.
struct tPropertyListDate {
    std::int32_t seconds = 0;
    std::int32_t microseconds = 0;
    auto operator<=>(const tPropertyListDate&) const = default;
};

struct tPropertyListValue {
    using tArray = std::vector<tPropertyListValue>;
    using tDictionary = std::map<std::string, tPropertyListValue, std::less<>>;
    using tVariant = std::variant<tDefaultsData, tArray, std::string, std::int64_t, double, bool,
                                  tPropertyListDate, tDictionary>;

    tVariant value;

    bool operator==(const tPropertyListValue&) const = default;
};

using tPropertyListArray = tPropertyListValue::tArray;
using tPropertyListDictionary = tPropertyListValue::tDictionary;

enum class ePropertyListFormat { xml, binary };

// The content is not a property list whose top level is a dictionary.
inline constexpr OSErr kPropertyListDamagedErr = mapReadErr;

// Reads the file into `dictionary` (replaced). noErr; fnfErr when it does not exist;
// kPropertyListDamagedErr when it cannot be parsed; else the file system's code. Values of kinds
// the model has no place for (keyed-archive uids) are left out and reported.
[[nodiscard]] OSErr readPropertyListFile(const std::filesystem::path& path, tPropertyListDictionary& dictionary);

// Writes the dictionary atomically in the format. The folder must exist. noErr or the failure's
// code (dskFulErr for a full disk or a file-size limit); on failure the old file is untouched.
[[nodiscard]] OSErr writePropertyListFile(const std::filesystem::path& path, const tPropertyListDictionary& dictionary,
                                          ePropertyListFormat format);

// Between the user defaults' values and the model: a byte block, or an array of byte blocks.
tPropertyListValue propertyListValue(const tDefaultsValue& value);
// Nothing when the value is neither a byte block nor an array made only of byte blocks.
std::optional<tDefaultsValue> defaultsValue(const tPropertyListValue& value);
