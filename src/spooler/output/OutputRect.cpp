/*
 * Picks the pixel rectangle of a page from the printer type and the words of its media record. A
 * table of fixed sizes is asked first, row by row; a type without an entry there keeps the page's
 * own size and is only laid landscape or portrait. Each result starts at 0, 0, wherever the page
 * rectangle lay.
 */
#include "spooler/output/OutputRect.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// The media word a printer's sizes are chosen by.
enum class tSelector { mediaType, mediaWord5, mitsubishiMediaType };

// What a size row asks of the print mode (word 2 of the media record).
enum class tModeRule { any, zero, equals };

// The lowest SInt16, kept out of the media words' use: a row with it skips the comparison of the
// selector.
constexpr SInt16 kAnyValue = -32768;

struct tSize {
    SInt16 width = 0; // 0 × 0: the page rectangle itself, unchanged
    SInt16 height = 0;
};
constexpr tSize kUnchanged{};

// One row of a printer's sizes; the first row that matches wins.
struct tSizeRow {
    // Rows are tried in order, so a row bound to a mode must stand before the row for the same
    // value that takes every mode.
    SInt16 value; // of the selector; kAnyValue matches every value
    tModeRule rule;
    SInt16 mode;
    tSize size;
};

// The printer types listed together share one selector and one list of sizes. A type belongs in
// one entry only, as the first entry that holds it answers.
struct tPrinterSizes {
    std::vector<short> printerTypes;
    tSelector selector;
    std::vector<tSizeRow> rows;
};

constexpr tModeRule kAny = tModeRule::any;

// These four build the rows of the table; the mode field counts only in a byMode row and is 0 in
// the others.
tSizeRow by(SInt16 value, tSize size) { return {value, kAny, 0, size}; }
tSizeRow byMode(SInt16 value, SInt16 mode, tSize size) { return {value, tModeRule::equals, mode, size}; }
tSizeRow byZeroMode(SInt16 value, tSize size) { return {value, tModeRule::zero, 0, size}; }
tSizeRow otherwise(tSize size) { return {kAnyValue, kAny, 0, size}; }

const std::vector<tPrinterSizes>& fixedSizes() {
    // Built once, at the first call. Each entry ends with an `otherwise` row, so a listed type
    // always gets an answer here. Type 9 with media type 5 gives 2048 × 2724 in mode 0 and 2048 ×
    // 2764 in other modes; media type 7 in mode 0 falls to the row for every value, 1728 × 2380.
    // Type 44 with media type 1 and mode 7 passes its six mode rows and keeps the page's size.
    static const std::vector<tPrinterSizes> table = {
        {{9, 42},
         tSelector::mediaType,
         {by(3, {2048, 1382}), by(4, {1728, 1210}), byZeroMode(5, {2048, 2724}), by(5, {2048, 2764}),
          byZeroMode(kAnyValue, {1728, 2380}), otherwise({1728, 2420})}},
        {{11, 31},
         tSelector::mediaType,
         {by(2, {2152, 1416}), by(3, {1812, 1240}), by(4, {2152, 3146}), by(5, {2152, 1416}), otherwise({1812, 2452})}},
        {{15},
         tSelector::mediaType,
         {by(1, kUnchanged), by(3, {2446, 3070}), by(4, {2446, 2468}), by(5, {2446, 3070}), by(6, {2446, 1530}),
          by(7, {2446, 1229}), by(8, {2446, 1831}), by(9, {2446, 3636}), by(10, {2446, 3672}), by(11, {2446, 3707}),
          otherwise({2446, 3036})}},
        {{16},
         tSelector::mediaType,
         {by(1, kUnchanged), by(3, {1548, 1088}), by(4, {1844, 2740}), by(5, {1844, 1240}), by(6, {1726, 1092}),
          otherwise({1548, 2140})}},
        {{40},
         tSelector::mediaType,
         {by(3, {1548, 1088}), by(4, {1844, 1240}), by(5, {1844, 2740}), by(6, {1844, 2434}), by(7, {1844, 2490}),
          by(8, {1844, 1240}), otherwise({1548, 2140})}},
        {{23},
         tSelector::mitsubishiMediaType,
         {by(1, kUnchanged), by(3, {1892, 1268}), by(4, {1592, 1112}), by(5, {1892, 2788}), otherwise({1592, 2176})}},
        {{24},
         tSelector::mediaType,
         {by(2, {1844, 2434}), by(3, {1844, 2490}), by(4, {1844, 1240}), by(5, {1548, 2140}), by(6, {1844, 1240}),
          by(7, {1548, 1088}), otherwise(kUnchanged)}},
        {{29},
         tSelector::mediaType,
         {by(1, {2508, 2954}), by(2, {2508, 3134}), by(3, {2508, 3134}), otherwise(kUnchanged)}},
        {{33},
         tSelector::mediaWord5,
         {by(1, {2464, 3024}), by(2, {2464, 3024}), by(3, {2464, 3624}), by(4, {2464, 3624}), otherwise(kUnchanged)}},
        {{32, 36}, tSelector::mediaType, {by(1, {2508, 3134}), by(3, {2508, 3762}), otherwise({2508, 2954})}},
        {{37, 39},
         tSelector::mediaType,
         {by(2, {1248, 1848}), byMode(3, 2, {1248, 1848}), by(3, {1248, 2448}), by(4, {1536, 1100}),
          otherwise({1536, 2148})}},
        {{38, 41}, tSelector::mediaType, {by(2, {2444, 3644}), otherwise({2444, 3044})}},
        {{43},
         tSelector::mediaType,
         {by(2, {1868, 1228}), by(3, {1572, 1076}), by(4, {1868, 2730}), otherwise({1572, 2128})}},
        {{44},
         tSelector::mediaType,
         {byMode(1, 1, {2560, 3036}),  byMode(1, 2, {2560, 3102}),  byMode(1, 3, {2560, 2502}),
          byMode(1, 4, {2560, 3102}),  byMode(1, 5, {2560, 2802}),  byMode(1, 6, {2560, 2436}),
          by(1, kUnchanged),           byMode(2, 1, {2560, 3636}),  byMode(2, 2, {2560, 3036}),
          byMode(2, 3, {2560, 3702}),  byMode(2, 4, {2560, 3102}),  byMode(2, 5, {2560, 3768}),
          byMode(2, 6, {2560, 2502}),  byMode(2, 7, {2560, 3402}),  byMode(2, 8, {2560, 3102}),
          byMode(2, 9, {2560, 2802}),  byMode(2, 10, {2560, 3702}), byMode(2, 11, {2560, 2436}),
          byMode(2, 12, {2560, 3544}), by(2, {2560, 2436}),         otherwise(kUnchanged)}},
    };
    return table;
}

template <typename Types> bool contains(const Types& types, short type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Type 23 is the one entry that reads the Mitsubishi record; the others take a word of the common
// media record.
SInt16 selectorValue(tSelector selector, const tOutputRectSelectors& s) {
    switch (selector) {
    case tSelector::mediaType:
        return s.media.mediaType;
    case tSelector::mediaWord5:
        return s.media.option5;
    case tSelector::mitsubishiMediaType:
        return s.mitsubishiMedia.mediaType;
    }
    return 0;
}

bool matches(const tSizeRow& row, SInt16 value, SInt16 printMode) {
    // The selector is checked before the mode, so a row for another media value is out whatever
    // its mode rule says.
    if (row.value != kAnyValue && row.value != value)
        return false;
    switch (row.rule) {
    case tModeRule::any:
        return true;
    case tModeRule::zero:
        return printMode == 0;
    case tModeRule::equals:
        return printMode == row.mode;
    }
    return false;
}

Rect sized(SInt16 width, SInt16 height) {
    Rect r;
    SetRect(r, 0, 0, width, height);
    return r;
}

// Only the order of the sides changes: 3000 × 2000 becomes 2000 × 3000 for portrait and stays as
// it is for landscape. A square page comes out the same either way.
Rect oriented(const Rect& page, bool landscape) {
    const SInt16 width = SInt16(page.right - page.left);
    const SInt16 height = SInt16(page.bottom - page.top);
    const SInt16 longSide = std::max(width, height);
    const SInt16 shortSide = std::min(width, height);
    return landscape ? sized(longSide, shortSide) : sized(shortSide, longSide);
}

// The Kodak XLS8600 and DS8650 print landscape what fits 8.5 × 7 inches either way round.
bool fitsKodakLandscapeSheet(const Rect& page, short resolution) {
    // Computed in long, since a side in pixels times 17 would not fit a short.
    const long width = long(page.right) - page.left;
    const long height = long(page.bottom) - page.top;
    // Multiplied before it is halved, to keep the half inch: at 300 dpi the sides are 2550 and
    // 2100. A page of 2000 × 2500 fits when turned and so prints landscape; one of 2550 × 3300
    // fits neither way and prints portrait.
    const long longSide = 17L * resolution / 2;
    const long shortSide = 7L * resolution;
    return (width <= longSide && height <= shortSide) || (width <= shortSide && height <= longSide);
}

} // namespace

// The fixed sizes come first and end the search for the types they list; the orientation rules
// below are for the remaining types.
Rect GetOutputRect(const Rect& page, const tOutputRectSelectors& selectors) {
    const short type = selectors.printerType;
    for (const tPrinterSizes& printer : fixedSizes()) {
        if (!contains(printer.printerTypes, type))
            continue;
        const SInt16 value = selectorValue(printer.selector, selectors);
        for (const tSizeRow& row : printer.rows) {
            // The mode is read from the common media record, whichever record the selector came
            // from.
            if (!matches(row, value, selectors.media.cutChoice))
                continue;
            // The page keeps its own orientation here, unlike the types below, which are turned by
            // rule.
            if (row.size.width == 0 && row.size.height == 0)
                return sized(SInt16(page.right - page.left), SInt16(page.bottom - page.top));
            return sized(row.size.width, row.size.height);
        }
    }
    // These types print landscape whatever the page or the media record says.
    if (contains(std::initializer_list<short>{1, 2, 7, 10, 18, 34}, type))
        return oriented(page, true);
    if (type == 5 || type == 6)
        return oriented(page, fitsKodakLandscapeSheet(page, selectors.resolution));
    // For this type the job's media record decides, not the shape of the page.
    if (type == 30)
        return oriented(page, selectors.media.option3 == 1);
    // Every type not named above ends up portrait, an unknown one included.
    return oriented(page, false);
}
