/*
 * Checks the output rectangle chosen for a printer, with one table row for each test. A row's
 * values go into the selectors and its page size into a rectangle, and the result is compared with
 * the expected width and height. Depending on the printer type, the rows expect the page turned to
 * an orientation, a fixed pixel size picked by the media settings, or the page as it came. The
 * type decides which selector counts, so the same media number gives different sizes on different
 * printers.
 */
#include "spooler/output/OutputRect.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The rows fill these members by position, so a member added or moved in the middle shifts the
// values of every row. The many small integers would still compile in the wrong places.
struct OutputRectCase {
    const char* name;
    // Chooses the rule. Media type 3 gives 2048 × 1382 for type 9 but 1812 × 1240 for type 11,
    // while types 1 and 2 only turn the page to landscape.
    short printerType;
    // Matters where the page is turned or kept: type 3 makes 1800 × 1200 into 1200 × 1800 and
    // leaves a 1500 square alone. Most rows that expect an unchanged page start from a landscape
    // one, because a portrait page could not tell "unchanged" from "turned to portrait".
    SInt16 pageWidth, pageHeight;
    SInt16 mediaType;      // word 1 of the media record
    // Refines the size for some types. For type 44 with media type 1, mode 1 gives a height of
    // 3036 and mode 3 gives 2502. In the rows of types 9 and 42, modes 1 and 2 come with heights
    // 40 above those of mode 0: 2764 against 2724, and 2420 against 2380.
    SInt16 printMode;      // word 2
    // For type 30, 1 gives landscape and 0 gives portrait, whichever way the page lay before.
    SInt16 word3;          // Noritsu orientation
    // For type 33, 1 and 2 give 2464 × 3024, 3 and 4 give 2464 × 3624, and 0 keeps the page. One
    // row also sets mediaType to 9, which leaves the result as it is.
    SInt16 word5;          // Kodak 9810 size
    // Read for type 23 in place of mediaType. One row sets mediaType to 5 and this to 0 and
    // expects 1592 × 2176, not the 1892 × 2788 that a 5 here gives.
    SInt16 mitsubishiType; // generic Mitsubishi media type
    SInt16 width, height;  // expected
    // Last and with a default, so rows can leave it out, and all of them do. At 300, the 8.5 × 7
    // inches of the type 5 row are 2550 × 2100 pixels.
    short resolution = 300;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OutputRectCase. Without it, a failing row would be shown as raw bytes.
void PrintTo(const OutputRectCase& c, std::ostream* out) { *out << c.name; }

// Adds nothing of its own; the base supplies GetParam, and the name ties the test body to the rows
// instantiated below.
class OutputRectTable : public testing::TestWithParam<OutputRectCase> {};

TEST_P(OutputRectTable, GivesThePrintersSize) {
    const OutputRectCase& c = GetParam();
    tOutputRectSelectors selectors;
    selectors.printerType = c.printerType;
    selectors.resolution = c.resolution;
    // Each selector is filled for each row, including those the printer does not use, so a row can
    // also show that a value is ignored.
    selectors.media.mediaType = c.mediaType;
    selectors.media.cutChoice = c.printMode;
    selectors.media.option3 = c.word3;
    selectors.media.option5 = c.word5;
    selectors.mitsubishiMedia.mediaType = c.mitsubishiType;
    Rect page;
    // The page starts at the origin, so its right and bottom edges are its width and height.
    SetRect(page, 0, 0, c.pageWidth, c.pageHeight);
    const Rect out = GetOutputRect(page, selectors);
    // The origin must be zero for fixed sizes, turned pages and kept pages alike; only then can
    // the two edges below be compared as width and height.
    EXPECT_EQ(out.left, 0);
    EXPECT_EQ(out.top, 0);
    // Both sides are checked even if the first fails, so a result in the wrong orientation shows
    // up as two swapped numbers.
    EXPECT_EQ(out.right, c.width) << c.name;
    EXPECT_EQ(out.bottom, c.height) << c.name;
}

// Page 1200 × 1800 (portrait) unless a row says otherwise.
const OutputRectCase kCases[] = {
    // Orientation only.
    {"sony8800_landscape", 1, 1200, 1800, 0, 0, 0, 0, 0, 1800, 1200},
    {"sony5500_landscape", 2, 1200, 1800, 0, 0, 0, 0, 0, 1800, 1200},
    {"type7_landscape", 7, 1200, 1800, 0, 0, 0, 0, 0, 1800, 1200},
    {"type10_landscape", 10, 1200, 1800, 0, 0, 0, 0, 0, 1800, 1200},
    {"type18_landscape", 18, 1200, 1800, 0, 0, 0, 0, 0, 1800, 1200},
    {"type34_landscape_kept", 34, 1800, 1200, 0, 0, 0, 0, 0, 1800, 1200},
    {"type21_portrait", 21, 1800, 1200, 0, 0, 0, 0, 0, 1200, 1800},
    {"unlisted_type3_landscape_page_made_portrait", 3, 1800, 1200, 0, 0, 0, 0, 0, 1200, 1800},
    {"unlisted_square_is_portrait", 3, 1500, 1500, 0, 0, 0, 0, 0, 1500, 1500},
    {"kodak8600_fits_8_5x7_landscape", 5, 2100, 2550, 0, 0, 0, 0, 0, 2550, 2100},
    {"kodak8650_fits_turned", 6, 2550, 2100, 0, 0, 0, 0, 0, 2550, 2100},
    {"kodak8600_8_5x11_portrait", 5, 3300, 2550, 0, 0, 0, 0, 0, 2550, 3300},
    {"noritsu_word3_landscape", 30, 1200, 1800, 0, 0, 1, 0, 0, 1800, 1200},
    {"noritsu_otherwise_portrait", 30, 1800, 1200, 0, 0, 0, 0, 0, 1200, 1800},
    // Sony UP-DR150 / UP-DR200.
    {"sony9_media3", 9, 1200, 1800, 3, 0, 0, 0, 0, 2048, 1382},
    {"sony9_media4", 9, 1200, 1800, 4, 0, 0, 0, 0, 1728, 1210},
    {"sony9_media5", 9, 1200, 1800, 5, 0, 0, 0, 0, 2048, 2724},
    {"sony42_media5_mode1", 42, 1200, 1800, 5, 1, 0, 0, 0, 2048, 2764},
    {"sony9_no_choice", 9, 1200, 1800, 0, 0, 0, 0, 0, 1728, 2380},
    {"sony42_other_mode2", 42, 1200, 1800, 7, 2, 0, 0, 0, 1728, 2420},
    // Mitsubishi 9000 / 9550.
    {"mitsu11_media2", 11, 1200, 1800, 2, 0, 0, 0, 0, 2152, 1416},
    {"mitsu11_media3", 11, 1200, 1800, 3, 0, 0, 0, 0, 1812, 1240},
    {"mitsu31_media4", 31, 1200, 1800, 4, 0, 0, 0, 0, 2152, 3146},
    {"mitsu31_media5", 31, 1200, 1800, 5, 0, 0, 0, 0, 2152, 1416},
    {"mitsu11_other", 11, 1200, 1800, 0, 0, 0, 0, 0, 1812, 2452},
    // Shinko CHC-S1245.
    {"shinko15_media1_unchanged", 15, 1801, 1203, 1, 0, 0, 0, 0, 1801, 1203},
    {"shinko15_media3", 15, 1200, 1800, 3, 0, 0, 0, 0, 2446, 3070},
    {"shinko15_media4", 15, 1200, 1800, 4, 0, 0, 0, 0, 2446, 2468},
    {"shinko15_media5", 15, 1200, 1800, 5, 0, 0, 0, 0, 2446, 3070},
    {"shinko15_media6", 15, 1200, 1800, 6, 0, 0, 0, 0, 2446, 1530},
    {"shinko15_media7", 15, 1200, 1800, 7, 0, 0, 0, 0, 2446, 1229},
    {"shinko15_media8", 15, 1200, 1800, 8, 0, 0, 0, 0, 2446, 1831},
    {"shinko15_media9", 15, 1200, 1800, 9, 0, 0, 0, 0, 2446, 3636},
    {"shinko15_media10", 15, 1200, 1800, 10, 0, 0, 0, 0, 2446, 3672},
    {"shinko15_media11", 15, 1200, 1800, 11, 0, 0, 0, 0, 2446, 3707},
    {"shinko15_other", 15, 1200, 1800, 2, 0, 0, 0, 0, 2446, 3036},
    // Shinko CHC-S9045.
    {"shinko16_media1_unchanged", 16, 1800, 1200, 1, 0, 0, 0, 0, 1800, 1200},
    {"shinko16_media3", 16, 1200, 1800, 3, 0, 0, 0, 0, 1548, 1088},
    {"shinko16_media4", 16, 1200, 1800, 4, 0, 0, 0, 0, 1844, 2740},
    {"shinko16_media5", 16, 1200, 1800, 5, 0, 0, 0, 0, 1844, 1240},
    {"shinko16_media6", 16, 1200, 1800, 6, 0, 0, 0, 0, 1726, 1092},
    {"shinko16_other", 16, 1200, 1800, 0, 0, 0, 0, 0, 1548, 2140},
    // Shinko CHC-S2145.
    {"shinko40_media3", 40, 1200, 1800, 3, 0, 0, 0, 0, 1548, 1088},
    {"shinko40_media4", 40, 1200, 1800, 4, 0, 0, 0, 0, 1844, 1240},
    {"shinko40_media5", 40, 1200, 1800, 5, 0, 0, 0, 0, 1844, 2740},
    {"shinko40_media6", 40, 1200, 1800, 6, 0, 0, 0, 0, 1844, 2434},
    {"shinko40_media7", 40, 1200, 1800, 7, 0, 0, 0, 0, 1844, 2490},
    {"shinko40_media8", 40, 1200, 1800, 8, 0, 0, 0, 0, 1844, 1240},
    {"shinko40_media1_is_other", 40, 1200, 1800, 1, 0, 0, 0, 0, 1548, 2140},
    // Generic Mitsubishi: its own media record decides, not the common one.
    {"mitsu23_media1_unchanged", 23, 1800, 1200, 3, 0, 0, 0, 1, 1800, 1200},
    {"mitsu23_media3", 23, 1200, 1800, 0, 0, 0, 0, 3, 1892, 1268},
    {"mitsu23_media4", 23, 1200, 1800, 0, 0, 0, 0, 4, 1592, 1112},
    {"mitsu23_media5", 23, 1200, 1800, 0, 0, 0, 0, 5, 1892, 2788},
    {"mitsu23_other", 23, 1200, 1800, 5, 0, 0, 0, 0, 1592, 2176},
    // Kodak 6800.
    {"kodak24_media2", 24, 1200, 1800, 2, 0, 0, 0, 0, 1844, 2434},
    {"kodak24_media3", 24, 1200, 1800, 3, 0, 0, 0, 0, 1844, 2490},
    {"kodak24_media4", 24, 1200, 1800, 4, 0, 0, 0, 0, 1844, 1240},
    {"kodak24_media5", 24, 1200, 1800, 5, 0, 0, 0, 0, 1548, 2140},
    {"kodak24_media6", 24, 1200, 1800, 6, 0, 0, 0, 0, 1844, 1240},
    {"kodak24_media7", 24, 1200, 1800, 7, 0, 0, 0, 0, 1548, 1088},
    {"kodak24_other_unchanged", 24, 1800, 1200, 1, 0, 0, 0, 0, 1800, 1200},
    // Kodak 8500.
    {"kodak29_media1", 29, 1200, 1800, 1, 0, 0, 0, 0, 2508, 2954},
    {"kodak29_media2", 29, 1200, 1800, 2, 0, 0, 0, 0, 2508, 3134},
    {"kodak29_media3", 29, 1200, 1800, 3, 0, 0, 0, 0, 2508, 3134},
    {"kodak29_other_unchanged", 29, 1800, 1200, 4, 0, 0, 0, 0, 1800, 1200},
    // Kodak 9810: by word 5.
    {"kodak33_word5_1", 33, 1200, 1800, 9, 0, 0, 1, 0, 2464, 3024},
    {"kodak33_word5_2", 33, 1200, 1800, 0, 0, 0, 2, 0, 2464, 3024},
    {"kodak33_word5_3", 33, 1200, 1800, 0, 0, 0, 3, 0, 2464, 3624},
    {"kodak33_word5_4", 33, 1200, 1800, 0, 0, 0, 4, 0, 2464, 3624},
    {"kodak33_other_unchanged", 33, 1800, 1200, 1, 0, 0, 0, 0, 1800, 1200},
    // Mitsubishi 3020 / 3020 DAU.
    {"mitsu32_media1", 32, 1200, 1800, 1, 0, 0, 0, 0, 2508, 3134},
    {"mitsu36_media3", 36, 1200, 1800, 3, 0, 0, 0, 0, 2508, 3762},
    {"mitsu32_other", 32, 1200, 1800, 0, 0, 0, 0, 0, 2508, 2954},
    // Sony UP-CX1 / UP-CR10L.
    {"sony37_media2", 37, 1200, 1800, 2, 0, 0, 0, 0, 1248, 1848},
    {"sony37_media3", 37, 1200, 1800, 3, 0, 0, 0, 0, 1248, 2448},
    {"sony39_media3_mode2", 39, 1200, 1800, 3, 2, 0, 0, 0, 1248, 1848},
    {"sony39_media4", 39, 1200, 1800, 4, 0, 0, 0, 0, 1536, 1100},
    {"sony37_other", 37, 1200, 1800, 0, 0, 0, 0, 0, 1536, 2148},
    // Olmec OP800 / Sony UP-GR700.
    {"olmec38_media2", 38, 1200, 1800, 2, 0, 0, 0, 0, 2444, 3644},
    {"sony41_other", 41, 1200, 1800, 0, 0, 0, 0, 0, 2444, 3044},
    // Mitsubishi 9800.
    {"mitsu43_media2", 43, 1200, 1800, 2, 0, 0, 0, 0, 1868, 1228},
    {"mitsu43_media3", 43, 1200, 1800, 3, 0, 0, 0, 0, 1572, 1076},
    {"mitsu43_media4", 43, 1200, 1800, 4, 0, 0, 0, 0, 1868, 2730},
    {"mitsu43_other", 43, 1200, 1800, 0, 0, 0, 0, 0, 1572, 2128},
    // Mitsubishi 3800: media type, then print mode.
    {"mitsu44_m1_p1", 44, 1200, 1800, 1, 1, 0, 0, 0, 2560, 3036},
    {"mitsu44_m1_p2", 44, 1200, 1800, 1, 2, 0, 0, 0, 2560, 3102},
    {"mitsu44_m1_p3", 44, 1200, 1800, 1, 3, 0, 0, 0, 2560, 2502},
    {"mitsu44_m1_p4", 44, 1200, 1800, 1, 4, 0, 0, 0, 2560, 3102},
    {"mitsu44_m1_p5", 44, 1200, 1800, 1, 5, 0, 0, 0, 2560, 2802},
    {"mitsu44_m1_p6", 44, 1200, 1800, 1, 6, 0, 0, 0, 2560, 2436},
    {"mitsu44_m1_other_unchanged", 44, 1800, 1200, 1, 7, 0, 0, 0, 1800, 1200},
    {"mitsu44_m2_p1", 44, 1200, 1800, 2, 1, 0, 0, 0, 2560, 3636},
    {"mitsu44_m2_p2", 44, 1200, 1800, 2, 2, 0, 0, 0, 2560, 3036},
    {"mitsu44_m2_p3", 44, 1200, 1800, 2, 3, 0, 0, 0, 2560, 3702},
    {"mitsu44_m2_p4", 44, 1200, 1800, 2, 4, 0, 0, 0, 2560, 3102},
    {"mitsu44_m2_p5", 44, 1200, 1800, 2, 5, 0, 0, 0, 2560, 3768},
    {"mitsu44_m2_p6", 44, 1200, 1800, 2, 6, 0, 0, 0, 2560, 2502},
    {"mitsu44_m2_p7", 44, 1200, 1800, 2, 7, 0, 0, 0, 2560, 3402},
    {"mitsu44_m2_p8", 44, 1200, 1800, 2, 8, 0, 0, 0, 2560, 3102},
    {"mitsu44_m2_p9", 44, 1200, 1800, 2, 9, 0, 0, 0, 2560, 2802},
    {"mitsu44_m2_p10", 44, 1200, 1800, 2, 10, 0, 0, 0, 2560, 3702},
    {"mitsu44_m2_p11", 44, 1200, 1800, 2, 11, 0, 0, 0, 2560, 2436},
    {"mitsu44_m2_p12", 44, 1200, 1800, 2, 12, 0, 0, 0, 2560, 3544},
    {"mitsu44_m2_other", 44, 1200, 1800, 2, 0, 0, 0, 0, 2560, 2436},
    {"mitsu44_other_media_unchanged", 44, 1800, 1200, 3, 1, 0, 0, 0, 1800, 1200},
};

// Each row becomes a test named after it, such as
// EveryRow/OutputRectTable.GivesThePrintersSize/sony9_media3. GoogleTest requires these names to
// be unique and made of letters, digits and underscores, which is why 8.5 appears as 8_5. A new
// row in the table runs without any change here.
INSTANTIATE_TEST_SUITE_P(EveryRow, OutputRectTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<OutputRectCase>& info) { return info.param.name; });

} // namespace
