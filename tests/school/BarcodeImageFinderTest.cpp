/*
 * Checks how images are found for a barcode number by file name alone. Candidate names are
 * gathered from a folder, then sorted into three lists, either by the position of the number in
 * the name or by searching the numbers around it. The parsing of numbers and the cutting of base
 * names are checked on plain strings, without files.
 */
#include "school/BarcodeImageFinder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Names = std::vector<std::string>;

class BarcodeImageFinderTest : public ::testing::Test {
protected:
    // The content is no real picture; the tests depend on names and kinds of file only.
    void file(const std::string& name) { std::ofstream(fFolder / name) << "jpeg"; }

    TempDir fFolder;
};

// Left out are the .info and .i files, the name with a leading point, the folder and the symbolic
// link, although the link leads to a file that is itself listed.
TEST_F(BarcodeImageFinderTest, CandidatesAreVisiblePlainFilesWithoutOrderFiles) {
    for (const char* name : {"1234_a.JPG", "1234_a.JPG.info", "1234_b.i", ".1234_hidden.JPG", "1234_c.JPG"})
        file(name);
    std::filesystem::create_directory(fFolder / "1234_folder");
    std::filesystem::create_symlink(fFolder / "1234_a.JPG", fFolder / "1234_link.JPG");
    EXPECT_EQ(barcodeCandidateNames(fFolder.path()), (Names{"1234_a.JPG", "1234_c.JPG"}));
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(barcodeCandidateNames(fFolder / "missing").empty());
}

TEST_F(BarcodeImageFinderTest, ThreeIDModeListsEachImageByWhereTheNumberFirstStands) {
    for (const char* name : {"1234_5678_9012_01.JPG", "5678_1234_9012_01.JPG", "5678_9012_1234_01.JPG",
                             "1234_5678_9012_01.JPG.info", "A1234_X.JPG", "1234_1234_9012_02.JPG",
                             "5678_9012_3456_01.JPG"})
        file(name);
    TMyBarcodeClass barcode(1234);
    barcode.Find(fFolder.path(), true);
    // The lists come in name order, not in the order the files were made. A name holding the
    // number twice goes only where it stands first, and A1234_X.JPG is in no list because its
    // first part is not exactly 1234.
    EXPECT_EQ(barcode.GetImageList(1), (Names{"1234_1234_9012_02.JPG", "1234_5678_9012_01.JPG"}));
    EXPECT_EQ(barcode.GetImageList(2), (Names{"5678_1234_9012_01.JPG"}));
    EXPECT_EQ(barcode.GetImageList(3), (Names{"5678_9012_1234_01.JPG"}));
    // Only 1 to 3 name a list; other indexes give an empty one.
    EXPECT_TRUE(barcode.GetImageList(0).empty());
    EXPECT_TRUE(barcode.GetImageList(4).empty());
}

TEST(BarcodeImageFinder, SingleIDModeWidensEachListOverTheSearchRange) {
    struct Case {
        const char* name;
        std::uint32_t number;
        Names names;
        Names list1, list2, list3;
    };
    // List 1 holds the number searched for, list 2 the nearest one below and list 3 the next one
    // after. For 100, list 1 tries 100 to 111 and stops at the first number with a match. The
    // search after starts one past that match, so 103 leads on to 104 and runs up to 115. When
    // nothing matches, it starts at 113 and 112 is passed over. The search below runs from 99 down
    // to 88.
    const std::vector<Case> cases = {
        {"the number, the one below and the one after", 100, {"099_a.JPG", "100_a.JPG", "101_a.JPG"},
         {"100_a.JPG"}, {"099_a.JPG"}, {"101_a.JPG"}},
        {"only 103: found anywhere in the name, 1030 too", 100, {"103_a.JPG", "x1030.JPG", "104_a.JPG", "088_b.JPG"},
         {"103_a.JPG", "x1030.JPG"}, {"088_b.JPG"}, {"104_a.JPG"}},
        {"below searches down to 88, not 87", 100, {"100_a.JPG", "87_a.JPG"}, {"100_a.JPG"}, {}, {}},
        {"after 103 searches up to 115, not 116", 100, {"103_a.JPG", "116_a.JPG"}, {"103_a.JPG"}, {}, {}},
        {"nothing for 100 to 111: the next starts at 113", 100, {"112_a.JPG", "113_a.JPG"}, {}, {}, {"113_a.JPG"}},
        {"number 0 has nothing below", 0, {"0_a.JPG", "1_a.JPG"}, {"0_a.JPG"}, {}, {"1_a.JPG"}},
        {"the highest number does not wrap", 4294967295u, {"4294967295_a.JPG", "0_a.JPG"}, {"4294967295_a.JPG"},
         {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMyBarcodeClass barcode(c.number);
        barcode.FindImageMethod2(c.names);
        EXPECT_EQ(barcode.GetImageList(1), c.list1);
        EXPECT_EQ(barcode.GetImageList(2), c.list2);
        EXPECT_EQ(barcode.GetImageList(3), c.list3);
    }
}

TEST(BarcodeImageFinder, OnlyDigitsWithinThirtyTwoBitsAreANumber) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> number;
    };
    // 4294967295 is the largest 32-bit value; one more is refused, not wrapped to 0. Surrounding
    // space, a trailing return and leading zeros are accepted, while a sign or a letter refuses
    // the whole text.
    const Case cases[] = {
        {"1234", 1234u}, {" 0042\r", 42u},      {"4294967295", 4294967295u}, {"4294967296", std::nullopt},
        {"", std::nullopt}, {"12a4", std::nullopt}, {"-1", std::nullopt},   {"abc", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(barcodeNumberOf(c.text), c.number);
    }
}

TEST(BarcodeImageFinder, BaseNamesEndAtTheFirstUnderscoreOrPoint) {
    EXPECT_EQ(getBaseNameBeforeUnderscore("1234_5678_01.JPG"), "1234");
    // With no underscore the whole name comes back, extension included.
    EXPECT_EQ(getBaseNameBeforeUnderscore("1234.JPG"), "1234.JPG");
    // This one cuts at the first point, so both extensions go and the underscore stays.
    EXPECT_EQ(getBaseNameFromFileName("1234_01.JPG.info"), "1234_01");
    EXPECT_EQ(getBaseNameFromFileName("noext"), "noext");
}

} // namespace
