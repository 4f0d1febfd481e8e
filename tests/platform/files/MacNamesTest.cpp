/*
 * Checks the conversion of names between UTF-8 on disk and Mac OS Roman, and the shortening of
 * names that exceed the Mac limit. One table of reversible names feeds both directions. The
 * refusals have a table for each direction, because the two refuse for different reasons.
 * Shortened names are checked twice from the same rows: once for the exact text, and once by
 * reading the inode back out of it.
 */
#include "platform/files/MacNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both spellings must convert into each other, since each row runs in both directions. A name that
// converts one way and comes back different does not belong here.
struct NameRow {
    const char* name;
    std::string posix; // UTF-8 on disk
    std::string mac;   // Mac OS Roman
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name on a failure, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const NameRow& row, std::ostream* os) { *os << row.name; }

class MacNameRoundTrip : public testing::TestWithParam<NameRow> {};

TEST_P(MacNameRoundTrip, DiskNameGivesMacName) {
    const auto mac = macNameFromPosixName(GetParam().posix);
    ASSERT_TRUE(mac.has_value());
    EXPECT_EQ(*mac, GetParam().mac);
}

TEST_P(MacNameRoundTrip, MacNameGivesDiskName) {
    const auto posix = posixNameFromMacName(GetParam().mac);
    ASSERT_TRUE(posix.has_value());
    EXPECT_EQ(*posix, GetParam().posix);
}

// A colon on disk stands for a slash in the Mac name, because the colon separates path parts on
// the Mac and the slash does so on disk. The other special rows shrink: the three UTF-8 bytes of
// the euro sign become the one byte 0xDB.
INSTANTIATE_TEST_SUITE_P(Names, MacNameRoundTrip,
                         testing::Values(NameRow{"plain", "IMG_0001.jpg", "IMG_0001.jpg"},
                                         NameRow{"folder_mark", "TEMPLATES FOLDER \xC6\x92", "TEMPLATES FOLDER \xC4"},
                                         NameRow{"accents", "Caf\xC3\xA9 \xC3\x9C", "Caf\x8E \x86"},
                                         NameRow{"colon_on_disk_is_slash", "10:30 Sitting", "10/30 Sitting"},
                                         NameRow{"euro_sign", "\xE2\x82\xAC 5", "\xDB 5"},
                                         NameRow{"dot_file", ".DS_Store", ".DS_Store"}),
                         [](const auto& info) { return std::string(info.param.name); });

// These hold in one direction, so they are kept out of the round-trip table. The five characters
// of the first name give four Mac bytes, and 0x8E converts back to the composed C3 A9, as the
// accents row shows.
TEST(MacNames, DecomposedAccentsBecomeTheirMacCharacter) {
    // "e" + combining acute, as volumes written by other systems store it.
    EXPECT_EQ(macNameFromPosixName("Cafe\xCC\x81"), std::optional<std::string>("Caf\x8E"));
    EXPECT_EQ(macNameFromPosixName("A\xCC\x8A"), std::optional<std::string>("\x81"));
}

// Serves both refusal suites: the text is a disk name in the first and a Mac name in the second.
struct RefusedRow {
    const char* name;
    std::string text;
};

void PrintTo(const RefusedRow& row, std::ostream* os) { *os << row.name; }

class DiskNameWithoutMacForm : public testing::TestWithParam<RefusedRow> {};

TEST_P(DiskNameWithoutMacForm, IsRefused) { EXPECT_FALSE(macNameFromPosixName(GetParam().text).has_value()); }

// The rows fail at different stages. 0xFF cannot occur in UTF-8, and 0xC3 announces a second byte
// that does not follow. The others are valid UTF-8 without a Mac OS Roman character, including a
// "q" whose accent has no composed form to merge into.
INSTANTIATE_TEST_SUITE_P(Names, DiskNameWithoutMacForm,
                         testing::Values(RefusedRow{"cjk", "\xE5\x86\x99\xE7\x9C\x9F.jpg"},
                                         RefusedRow{"emoji", "\xF0\x9F\x98\x80"}, RefusedRow{"invalid_utf8", "bad\xFF"},
                                         RefusedRow{"cut_sequence", "bad\xC3"},
                                         RefusedRow{"mark_after_unaccented_letter", "q\xCC\x81"}),
                         [](const auto& info) { return std::string(info.param.name); });

class MacNameWithoutDiskForm : public testing::TestWithParam<RefusedRow> {};

TEST_P(MacNameWithoutDiskForm, IsRefused) { EXPECT_FALSE(posixNameFromMacName(GetParam().text).has_value()); }

// The null row passes its length, since the string would otherwise end after "a". The last row has
// 200 Mac bytes, but each 0x8E takes two bytes in UTF-8, so the disk name would need 400, above
// the 255 that Linux file systems commonly allow.
INSTANTIATE_TEST_SUITE_P(Names, MacNameWithoutDiskForm,
                         testing::Values(RefusedRow{"empty", ""}, RefusedRow{"dot", "."}, RefusedRow{"dot_dot", ".."},
                                         RefusedRow{"colon", "a:b"}, RefusedRow{"null", std::string("a\0b", 3)},
                                         RefusedRow{"too_long_in_utf8", std::string(200, '\x8E')}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShortRow {
    const char* name;
    std::string longName;
    UInt64 inode;
    std::string expected;
};

void PrintTo(const ShortRow& row, std::ostream* os) { *os << row.name; }

class ShortenedName : public testing::TestWithParam<ShortRow> {};

// Each shortened row comes out at exactly 63 bytes. For sixty_four, 60 + 4 bytes are one too many,
// so the lead is cut to 56 to make room for "#AB" and ".tif": 56 + 3 + 4 = 63. An extension of 20
// letters is treated as part of the lead and the mark goes to the very end.
TEST_P(ShortenedName, KeepsLeadAndExtensionWithinTheLimit) {
    const std::string shortName = shortenedMacName(GetParam().longName, GetParam().inode);
    EXPECT_EQ(shortName, GetParam().expected);
    EXPECT_LE(shortName.size(), kSpecNameLimit);
}

TEST_P(ShortenedName, CarriesTheInodeOnlyWhenShortened) {
    const std::string shortName = shortenedMacName(GetParam().longName, GetParam().inode);
    // The limit is inclusive: the row with 63 bytes stays unchanged and must yield no inode.
    const bool shortened = GetParam().longName.size() > kSpecNameLimit;
    EXPECT_EQ(inodeOfShortenedName(shortName),
              shortened ? std::optional<UInt64>(GetParam().inode) : std::optional<UInt64>());
}

// 66 letters and a four-byte extension, seven bytes over the limit.
const std::string k70 = std::string(66, 'a') + ".jpg";

INSTANTIATE_TEST_SUITE_P(
    Names, ShortenedName,
    testing::Values(ShortRow{"fits", "short.jpg", 0x1234, "short.jpg"},
                    ShortRow{"exactly_63", std::string(63, 'x'), 0x1234, std::string(63, 'x')},
                    ShortRow{"sixty_four", std::string(60, 'x') + ".tif", 0xAB, std::string(56, 'x') + "#AB.tif"},
                    ShortRow{"extension_kept", k70, 0x1F2E3D, std::string(52, 'a') + "#1F2E3D.jpg"},
                    ShortRow{"long_extension_dropped", std::string(50, 'b') + "." + std::string(20, 'c'), 0x99,
                             std::string(50, 'b') + "." + std::string(9, 'c') + "#99"},
                    ShortRow{"no_extension", std::string(80, 'n'), 0xFFFFFFFFFFFFFFFFull,
                             std::string(46, 'n') + "#FFFFFFFFFFFFFFFF"}),
    [](const auto& info) { return std::string(info.param.name); });

// The mark needs a lead before it and at least one digit after it, and the digits must be
// uppercase hexadecimal up to the extension. That is why "1f" is refused.
TEST(MacNames, OrdinaryNamesCarryNoInode) {
    EXPECT_FALSE(inodeOfShortenedName("IMG_0001.jpg").has_value());
    EXPECT_FALSE(inodeOfShortenedName("#12").has_value());
    EXPECT_FALSE(inodeOfShortenedName("photo#.jpg").has_value());
    EXPECT_FALSE(inodeOfShortenedName("photo#12x.jpg").has_value());
    EXPECT_FALSE(inodeOfShortenedName("photo#1f.jpg").has_value());
    // A short name may look like the shortened form; the resolver checks the inode's name too.
    EXPECT_EQ(inodeOfShortenedName("Sitting#12.jpg"), std::optional<UInt64>(0x12));
}

} // namespace
