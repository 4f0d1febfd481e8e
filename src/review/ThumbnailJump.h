#pragma once
// Jump-to in the thumbnail strip, headless: the last search (by image number, by the special
// number in the file names, or by the beginning of a file name) kept in the user defaults, what
// the operator typed read as a search, and the image a search finds.

#include "platform/toolbox/MacTypes.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

inline constexpr OSType kFindByNumber = 0x6E6F7479;  // 'noty'
inline constexpr OSType kFindBySpecial = 0x73707479; // 'spty'
inline constexpr OSType kFindByName = 0x6E617479;    // 'naty'
inline constexpr size_t kFindNameLength = 31;

struct tFindStruct {
    OSType kind = kFindByNumber;
    SInt32 imageNumber = 1;
    SInt32 specialNumber = 1;
    std::string name; // at most 31 characters
    friend bool operator==(const tFindStruct&, const tFindStruct&) = default;
};

// The last search, read from the user defaults the first time (the factory search without one);
// a kind other than the three is read as by number.
tFindStruct& getMyFindPrefs();
// Keeps the search in the user defaults (written out with the store).
void saveMyFindPrefs();
void setMyFindPrefToFactoryDefaults(tFindStruct* find);

// A number field's text: digits with blanks around them; nothing for an empty or other text.
std::optional<SInt32> parseJumpNumber(std::string_view text);

// The image a search finds: its number as given, the first with the special number, the first
// whose name begins with the text (case ignored); -1 when none does, or for an empty name.
struct tJumpLookups {
    std::function<long(SInt32 special)> bySpecialNumber;
    std::function<long(const std::string& name)> byName;
};
long jumpTarget(const tFindStruct& find, const tJumpLookups& lookups);
