#include "platform/graphics/Drawing.h"

#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/PascalString.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>
#include <vector>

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

constexpr SInt16 kFirstOwnNumber = 1024;

std::mutex gLock;
std::vector<std::string>& ownNames() {
    static std::vector<std::string> names;
    return names;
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
    const int i = number - kFirstOwnNumber;
    if (i >= 0 && i < int(ownNames().size()))
        return ownNames()[std::size_t(i)];
    return {};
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
    for (std::size_t i = 0; i < names.size(); ++i)
        if (sameName(names[i], text)) {
            *familyID = SInt16(kFirstOwnNumber + int(i));
            return;
        }
    if (kFirstOwnNumber + names.size() > 32767)
        return;
    names.emplace_back(text);
    *familyID = SInt16(kFirstOwnNumber + int(names.size()) - 1);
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
