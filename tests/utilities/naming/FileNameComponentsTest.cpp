/*
 * Checks the test for safe file name components and both makers of safe names, the one that
 * returns a new string and the one that rewrites a length-prefixed name in place.
 */
#include "utilities/naming/FileNameComponents.h"

#include <gtest/gtest.h>

namespace {

struct ComponentCase {
    std::string_view name;
    size_t maxBytes;
    bool safe;
    std::string_view made;
};

// The zero byte needs an explicit length, as a plain literal would end at it. "\x8a" stands apart
// because the c of cole would be read as another hex digit.
const ComponentCase kCases[] = {
    {"Studio 4", 255, true, "Studio 4"},
    {"", 255, false, "_"},
    {".", 255, false, "_"},
    {"..", 255, false, "_."},
    {"../etc", 255, false, "_.-etc"},
    {"/abs", 255, false, "-abs"},
    {"a/b", 255, false, "a-b"},
    {"a:b", 255, false, "a-b"},
    {std::string_view("a\0b", 3), 255, false, "a-b"},
    {"tab\there", 255, false, "tab-here"},
    {".hidden", 255, false, "_hidden"},
    {"long name", 4, false, "long"},
    {"\x8a"
     "cole",
     255, true,
     "\x8a"
     "cole"}, // Mac OS Roman letters stay
};

TEST(FileNameComponents, NamesAreCheckedAndMadeSafe) {
    for (const ComponentCase& c : kCases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(isSafeFileNameComponent(c.name, c.maxBytes), c.safe);
        const std::string made = safeFileNameComponent(c.name, c.maxBytes);
        EXPECT_EQ(made, c.made);
        // A made name has to pass the same test under the same limit.
        EXPECT_TRUE(isSafeFileNameComponent(made, c.maxBytes));
    }
}

TEST(FileNameComponents, LengthPrefixedNamesAreMadeSafeInPlace) {
    Str63 name("../card/DCIM");
    makeSafeFileNameComponent(name, 31);
    EXPECT_EQ(name.text(), "_.-card-DCIM");
    Str255 empty;
    makeSafeFileNameComponent(empty);
    EXPECT_EQ(empty.text(), "_");
}

} // namespace
