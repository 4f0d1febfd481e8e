#include "platform/graphics/Drawing.h"

#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/PascalString.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace {

struct tKnownFont {
    SInt16 number;
    const char* oldName;
    const char* family;
};

// The numbers of the old system and the free family with the same metrics.
constexpr tKnownFont kKnownFonts[] = {
    {kSystemFont, "Chicago", "Liberation Sans"},      {applFont, "Geneva", "Liberation Sans"},
    {kNewYorkFont, "New York", "Liberation Serif"},   {kGenevaFont, "Geneva", "Liberation Sans"},
    {kMonacoFont, "Monaco", "Liberation Mono"},       {kTimesFont, "Times", "Liberation Serif"},
    {kHelveticaFont, "Helvetica", "Liberation Sans"}, {kCourierFont, "Courier", "Liberation Mono"},
};

// Other old names that stored files hold, with the family they are drawn in.
constexpr std::pair<const char*, const char*> kOtherNames[] = {
    {"Charcoal", "Liberation Sans"},       {"Lucida Grande", "Liberation Sans"},    {"Arial", "Liberation Sans"},
    {"Helvetica Neue", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
};

constexpr int kFirstOwnNumber = 1024;
constexpr int kOwnNumbers = 32767 - kFirstOwnNumber + 1;

std::mutex gLock;
// Own numbers by number. A name's number comes from the name itself, so a number stored in a
// template means the same family in the next run, whatever was looked up first.
std::map<SInt16, std::string>& ownNames() {
    static std::map<SInt16, std::string> names;
    return names;
}

// FNV-1a of the name in lower case.
SInt16 homeNumberOf(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= std::uint32_t(std::tolower(static_cast<unsigned char>(c)));
        hash *= 16777619u;
    }
    return SInt16(kFirstOwnNumber + int(hash % std::uint32_t(kOwnNumbers)));
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The old name of a number (Mac OS Roman), empty when unknown.
std::string oldNameOf(SInt16 number) {
    for (const tKnownFont& f : kKnownFonts)
        if (f.number == number)
            return f.oldName;
    std::lock_guard lock(gLock);
    const auto found = ownNames().find(number);
    return found != ownNames().end() ? found->second : std::string();
}

} // namespace

void GetFNum(ConstStr255Param name, SInt16* familyID) {
    if (!familyID)
        return;
    *familyID = 0;
    const std::string_view text = pascalText(name);
    if (text.empty())
        return;
    for (const tKnownFont& f : kKnownFonts)
        if (f.number != kSystemFont && f.number != applFont && sameName(text, f.oldName)) {
            *familyID = f.number;
            return;
        }
    if (sameName(text, "Chicago"))
        return;
    std::lock_guard lock(gLock);
    auto& names = ownNames();
    // Two names with one home: the one met second takes the next free number.
    int number = homeNumberOf(text);
    for (int tried = 0; tried < kOwnNumbers; ++tried) {
        const auto found = names.find(SInt16(number));
        if (found == names.end()) {
            names.emplace(SInt16(number), std::string(text));
            *familyID = SInt16(number);
            return;
        }
        if (sameName(found->second, text)) {
            *familyID = SInt16(number);
            return;
        }
        number = number == 32767 ? kFirstOwnNumber : number + 1;
    }
}

void GetFontName(SInt16 familyID, StringPtr name) {
    if (!name)
        return;
    const std::string old = oldNameOf(familyID);
    const std::size_t n = std::min<std::size_t>(old.size(), 255);
    name[0] = static_cast<unsigned char>(n);
    std::copy_n(old.begin(), n, name + 1);
}

std::string fontFamilyForNumber(SInt16 familyID) {
    for (const tKnownFont& f : kKnownFonts)
        if (f.number == familyID)
            return f.family;
    const std::string old = oldNameOf(familyID);
    for (const auto& [oldName, family] : kOtherNames)
        if (sameName(old, oldName))
            return family;
    return old.empty() ? std::string("Liberation Sans") : macRomanToUtf8(old);
}
