/*
 * Checks the two halves of the jump search: parseJumpNumber reads a typed number, and jumpTarget
 * turns a filled-in search into an image position. jumpTarget reaches the list only through two
 * lookup functions, which the test replaces with a small fixed list.
 */
#include "review/ThumbnailJump.h"

#include <gtest/gtest.h>

namespace {

TEST(ThumbnailJump, TheTypedSearchFindsItsImageOrNone) {
    // Images: 1 IMG_0007.JPG, 2 img_0012.jpg, 3 PORTRAIT.TIF; special numbers 7 and 12.
    const tJumpLookups lookups{
        [](SInt32 special) { return special == 7    ? 1L
                                    : special == 12 ? 2L
                                                    : -1L; },
        [](const std::string& name) {
            // Only the typed name is put into capitals, as the names below are in capitals
            // already.
            std::string upper;
            for (char c : name)
                upper += char(std::toupper(static_cast<unsigned char>(c)));
            // The first name that begins with the typed text wins. An empty text begins them all
            // and would give 1 here, so the expected -1 has to come from jumpTarget itself.
            for (const auto& [file, position] :
                 {std::pair{"IMG_0007.JPG", 1L}, std::pair{"IMG_0012.JPG", 2L}, std::pair{"PORTRAIT.TIF", 3L}})
                if (std::string(file).starts_with(upper))
                    return position;
            return -1L;
        }};
    struct tCase {
        const char* name;
        tFindStruct find;
        long expected;
    };
    const tCase cases[] = {
        {"a number", {kFindByNumber, 3, 1, ""}, 3},
        {"a number past the list is passed on (the strip beeps)", {kFindByNumber, 40, 1, ""}, 40},
        {"a special number", {kFindBySpecial, 1, 12, ""}, 2},
        {"a special number no file carries", {kFindBySpecial, 1, 99, ""}, -1},
        {"the beginning of a name, capitals ignored", {kFindByName, 1, 1, "img_0012"}, 2},
        {"a whole name", {kFindByName, 1, 1, "PORTRAIT.TIF"}, 3},
        {"a name not in the list", {kFindByName, 1, 1, "IMG_9"}, -1},
        {"an empty name finds nothing", {kFindByName, 1, 1, ""}, -1},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(jumpTarget(c.find, lookups), c.expected) << c.name;
}

// Spaces around the number are allowed, but one wrong character rejects the whole text. A minus
// sign is read, so the range is left for the jump to check. 99999999999 does not fit 32 bits and
// gives none.
TEST(ThumbnailJump, NumberFieldsTakeDigitsOnly) {
    struct tCase {
        const char* text;
        std::optional<SInt32> expected;
    };
    const tCase cases[] = {{"12", 12},
                           {" 7 ", 7},
                           {"0", 0},
                           {"-3", -3},
                           {"", std::nullopt},
                           {"   ", std::nullopt},
                           {"12a", std::nullopt},
                           {"abc", std::nullopt},
                           {"99999999999", std::nullopt}};
    for (const tCase& c : cases)
        EXPECT_EQ(parseJumpNumber(c.text), c.expected) << '"' << c.text << '"';
}

} // namespace
