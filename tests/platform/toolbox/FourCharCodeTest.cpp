/*
 * Checks packing four characters into a 32-bit code, first character highest, and turning codes
 * into strings and back. Strings of other lengths are padded with spaces or cut.
 */
#include "platform/toolbox/FourCharCode.h"

#include "platform/toolbox/TableRows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using table_rows::PrintTo;

static_assert(fourCC("kuvj") == 0x6B75766Au, "the first character is the most significant byte");

TEST(FourCharCode, HighBytesAreUnsigned) {
    // The literal is split because the hex escape would otherwise take a, b and c as further
    // digits. Treated as signed, a high byte would spread ones over the bytes above it.
    EXPECT_EQ(fourCC("\xA9"
                     "abc"),
              0xA9616263u);
    EXPECT_EQ(fourCC("abc\xFF"), 0x616263FFu);
}

TEST(FourCharCode, ToStringGivesTheFourCharacters) {
    EXPECT_EQ(fourCCToString(fourCC("TEXT")), "TEXT");
    EXPECT_EQ(fourCCToString(fourCC("ok  ")), "ok  ");
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    EXPECT_EQ(fourCCToString(0xA9000041u), std::string("\xA9\0\0A", 4));
}

struct FromStringCase {
    const char* name;
    // Held as std::string so that a case can contain a zero byte.
    std::string text;
    OSType expected;
};

class FourCharCodeFromString : public testing::TestWithParam<FromStringCase> {};

TEST_P(FourCharCodeFromString, PadsOrCutsToFourCharacters) {
    EXPECT_EQ(fourCCFromString(GetParam().text), GetParam().expected);
}

// A zero byte is kept as a character and only the missing fourth is padded: a, 0, b becomes 61 00
// 62 20.
INSTANTIATE_TEST_SUITE_P(Texts, FourCharCodeFromString,
                         testing::Values(FromStringCase{"exact", "JPEG", fourCC("JPEG")},
                                         FromStringCase{"short_is_padded", "ok", fourCC("ok  ")},
                                         FromStringCase{"empty_is_spaces", "", fourCC("    ")},
                                         FromStringCase{"long_is_cut", "TIFFany", fourCC("TIFF")},
                                         FromStringCase{"high_byte", "\xA9sig", fourCC("\xA9sig")},
                                         FromStringCase{"embedded_nul", std::string("a\0b", 3), 0x61006220u}),
                         table_rows::rowName);

TEST(FourCharCode, StringRoundTripKeepsEveryByte) {
    for (OSType code : {fourCC("8BIM"),
                        fourCC("\xA9"
                               "cpy"),
                        OSType(0), OSType(0xFFFFFFFF)})
        EXPECT_EQ(fourCCFromString(fourCCToString(code)), code) << std::hex << code;
}

} // namespace
