/*
 * Keeps the table of settings keys and translates between a stored key's text and a table row with
 * its number. The lookups go through one replaceable span, activeRows(), so installing another
 * table changes all their answers at once. settingsKeyText joins prefix and number into a key, and
 * matchSettingsKey takes such a key apart under the same numbering rules. A row pointer or rank is
 * meaningful only with the table that was in force when it was obtained.
 */
#include "settings/SettingsKeyTable.h"

#include <array>
#include <charconv>
#include <utility>

namespace {

// The row holds only a span over these numbers, so the array must have static storage. Because the
// list is not empty it overrides the row's 9 to 44 range: 10 lies inside that range but is no
// member of the family.
constexpr std::array kMediaTypes{9, 11, 15, 16, 21, 24, 29, 30, 31, 32, 33, 36, 37, 38, 39, 40, 41, 42, 43, 44};
// Number 14 is left out, so "OutputCanvases 14" matches no row although the row's range runs from
// 1 to 44.
constexpr std::array kCanvasTypes{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                  24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44};

using K = tKeyNumbering;
using V = tSettingsValueKind;

// A key of both passes and of the export.
constexpr tSettingsKeyInfo both(std::string_view key, size_t length, std::string_view owner) {
    // The values are positional and follow the field order of tSettingsKeyInfo; the three closing
    // flags are write pass, read pass and export. Swapping two of them would still compile.
    return {key, K::none, 0, 0, {}, length, V::data, owner, true, true, true};
}

// A key that only its owner reads and writes, at its own times.
constexpr tSettingsKeyInfo foreign(std::string_view key, K numbering, int first, int last, bool exported,
                                   std::string_view owner) {
    // A nominal length of 0 leaves the size to the owner, and the two false flags keep the row out
    // of both passes; only the export is chosen per row.
    return {key, numbering, first, last, {}, 0, V::data, owner, false, false, exported};
}

constexpr std::string_view kGeneral = "general panels";
constexpr std::string_view kPrinters = "printer panels";

// Moving a row changes its rank and its place in the passes. Key texts are compared byte for byte,
// blanks included: "BackupFolder  " ends in two blanks, so its third key is "BackupFolder  03". A
// changed letter or blank makes a different key, and values stored under the old text no longer
// match.
constexpr tSettingsKeyInfo kRows[] = {
    {"OutputCanvases ", K::twoDigits, 1, 44, kCanvasTypes, 178, V::canvasArray, "canvas model", true, true, true},
    {"mediaPrefs ", K::decimal, 9, 44, kMediaTypes, 5750, V::data, "media settings", true, true, true},
    {"print2FileSetPrefs ", K::decimal, 1, 4, {}, 5586, V::data, "print-to-file sets", true, true, true},
    both("resizePrefs", 4, kGeneral),
    both("colorsyncPrefs", 47550, kGeneral),
    // The camera windows write these two themselves; the read pass takes them back.
    {"Nikon Camera Prefs", K::none, 0, 0, {}, 264, V::data, "camera windows", false, true, true},
    {"CanonCameraPrefs", K::none, 0, 0, {}, 280, V::data, "camera windows", false, true, false},
    both("inputPref", 164, kGeneral),
    both("startSittingPref2", 2072, kGeneral),
    both("printServerPref", 350, kGeneral),
    both("chromaKeyModePref", 166, kGeneral),
    both("generalPrintingPrefs", 152, kGeneral),
    both("barcodeAPPrefs", 258, kGeneral),
    both("CDWritePrefs", 13818, kGeneral),
    both("floppyWritePrefs", 13786, kGeneral),
    both("generalDefaultsPref", 4, "canvas model"),
    both("usePrinterDefaultsPref", 100, "printer types"),
    both("printCountPref", 132, kGeneral),
    both("previewWindowPref", 170, "review window"),
    both("sepiaTonePref", 140, kGeneral),
    both("oldTimeColorPref", 142, kGeneral),
    both("databasePrefs", 260, kGeneral),
    both("OSPrintCenterPrefs", 142, kGeneral),
    both("exernalVideoPrefs", 2442, kGeneral),
    both("slideShowPrefs", 1050, kGeneral),
    both("outputFilesPref", 150, kGeneral),
    both("previewImagesPref", 130, kGeneral),
    both("promptForImagesPref", 136, kGeneral),
    both("graphicsPref", 166, kGeneral),
    both("logFilePrefs", 908, kGeneral),
    both("customerOrderPrefs", 336, kGeneral),
    both("OldPrintToFilePrefs", 570, kGeneral),
    both("sittingFoldersPref", 348, kGeneral),
    // Records the older program kept in memory only, so that the operator's edits survive.
    both("generalOptionsPrefs", 2, kGeneral),
    both("advancedOptionsPrefs", 8, kGeneral),
    both("combineSittingPrefs", 262, kGeneral),
    both("internetUploadPrefs", 1224, kGeneral),
    both("CDBurnPrefs", 1236, kGeneral),
    // Sony and Kodak colour adjustment, types 1, 2, 18, 21, 9, 42, 37, 39, 41, 24, 29, 33, 7.
    both("Sony 8800 Prefs", 176, kPrinters),
    both("Sony 5500 Prefs", 176, kPrinters),
    both("Sony D50 Prefs", 176, kPrinters),
    both("Sony UPDR100 Prefs", 176, kPrinters),
    both("Sony UPDR150 Prefs", 176, kPrinters),
    both("Sony UPDR200 Prefs", 176, kPrinters),
    both("Sony CX1 Prefs", 176, kPrinters),
    both("Sony CR10 Prefs", 176, kPrinters),
    both("Sony UPGR700 Prefs", 176, kPrinters),
    both("Sony 1500 Prefs", 176, kPrinters),
    both("Kodak 6800 Prefs", 176, kPrinters),
    both("Kodak 8500 Prefs", 176, kPrinters),
    both("Kodak 9810 Prefs", 176, kPrinters),
    both("Kodak 86xx Prefs", 176, kPrinters),
    both("KodakPrinterPrefs", 32, kPrinters),
    // Shinko 15, 40, 16.
    both("Shinko 1245 Prefs", 380, kPrinters),
    both("Shinko 2145 Prefs", 380, kPrinters),
    both("Shinko 9045 Prefs", 380, kPrinters),
    both("ShinkoPrefsV2", 1140, kPrinters),
    both("NoritsuNetOrderPrefs", 634, kPrinters),
    both("OlmecOP800Prefs", 634, kPrinters),
    // Mitsubishi 11, 23, 31, 43, 44, 32, 36.
    both("Mitsu90009500Prefs", 10296, kPrinters),
    both("Mitsu8000Prefs", 10296, kPrinters),
    both("Mitsu9550Prefs", 10296, kPrinters),
    both("Mitsu9800Prefs", 10296, kPrinters),
    both("Mitsu3800Prefs", 10296, kPrinters),
    both("Mitsu3020Prefs", 10296, kPrinters),
    both("Mitsu3020DAUPrefs", 10296, kPrinters),
    both("MitsubishiPrefsV2", 72072, kPrinters),
    both("Mitsu8000MediaPrefs", 6324, kPrinters),
    // Fuji 12, 20, 13, 19.
    both("FujiPG3000Prefs", 282, kPrinters),
    both("FujiPG3500Prefs", 282, kPrinters),
    both("FujiPG4000Prefs", 282, kPrinters),
    both("FujiNC600Prefs", 282, kPrinters),
    {"BackupFolder  ", K::twoDigits, 1, 10, {}, 422, V::data, kGeneral, true, true, true},
    both("backupWindowPrefs", 6, kGeneral),
    // Written by its owner when new defaults are set; read last by the read pass.
    {"cocoaColorDefaults", K::none, 0, 0, {}, 1048, V::data, "image colour panel", false, true, false},
    // Keys of other program parts in the same store; neither pass touches them.
    foreign("AliasHandle ", K::decimal, 0, 32767, true, "alias records"),
    foreign("floatWindow  ", K::twoDigits, 0, 99, false, "floating windows"),
    foreign("Editable Text  ", K::twoDigits, 1, 20, true, "predefined texts"),
    foreign("Package ", K::decimal, 1, 100, true, "packages"),
    foreign("packageIDInfo", K::none, 0, 0, true, "packages"),
    foreign("chromaKeySettings", K::none, 0, 0, true, "chroma-key settings"),
    // The salted hash of the settings password: never carried into an exported file.
    foreign("settingsPasswordHash", K::none, 0, 0, false, "settings password"),
};

std::optional<int> parseNumber(std::string_view digits, tKeyNumbering numbering) {
    // Five digits are enough for the largest number in the rows above, 32767, and keep the value
    // far from overflowing an int.
    if (digits.empty() || digits.size() > 5)
        return std::nullopt;
    // "9" and "009" are both refused here; only "09" has the right width.
    if (numbering == tKeyNumbering::twoDigits && digits.size() != 2)
        return std::nullopt;
    // A lone "0" passes because "AliasHandle 0" is a proper key, while "07" is refused, as
    // settingsKeyText writes 7 without padding.
    if (numbering == tKeyNumbering::decimal && digits.size() > 1 && digits[0] == '0')
        return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars stops at the first character it can't use and still reports success, so "12a"
    // would read as 12 without the test of the end pointer.
    if (error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

// The rows in force: the photo station's unless a program installed its own.
std::span<const tSettingsKeyInfo>& activeRows() {
    // Being local to the function, the span is set up on first use, whatever the order of static
    // initialisation. It is returned by reference so that installSettingsKeyTable can replace it.
    static std::span<const tSettingsKeyInfo> rows = kRows;
    return rows;
}

bool holdsNumber(const tSettingsKeyInfo& row, int number) {
    // An explicit list decides alone; the range is consulted only when the list is empty, and both
    // its ends belong to the family.
    if (!row.numbers.empty()) {
        for (int n : row.numbers)
            if (n == number)
                return true;
        return false;
    }
    return number >= row.firstNumber && number <= row.lastNumber;
}

} // namespace

std::span<const tSettingsKeyInfo> settingsKeyTable() { return activeRows(); }

// Only the span is stored, not a copy of the rows. Passing the returned span back in restores the
// earlier table.
std::span<const tSettingsKeyInfo> installSettingsKeyTable(std::span<const tSettingsKeyInfo> rows) {
    return std::exchange(activeRows(), rows.empty() ? std::span<const tSettingsKeyInfo>(kRows) : rows);
}

// Compares whole texts: "mediaPrefs " finds its row, but "mediaPrefs 9" does not. A complete
// numbered key needs matchSettingsKey.
const tSettingsKeyInfo* findSettingsKeyRow(std::string_view keyOrPrefix) {
    for (const tSettingsKeyInfo& row : activeRows())
        if (row.key == keyOrPrefix)
            return &row;
    return nullptr;
}

// Pointer subtraction, so the row must be the element inside the table in force; a copy of a row
// or one from another table has no valid rank.
size_t settingsKeyRank(const tSettingsKeyInfo& row) { return size_t(&row - activeRows().data()); }

std::vector<int> settingsKeyNumbers(const tSettingsKeyInfo& row) {
    // The single 0 gives a caller's loop exactly one turn for a fixed key, and settingsKeyText
    // ignores that number.
    if (row.numbering == tKeyNumbering::none)
        return {0};
    if (!row.numbers.empty())
        return {row.numbers.begin(), row.numbers.end()};
    // Both ends are included, so the "BackupFolder  " row yields 1 to 10.
    std::vector<int> numbers;
    for (int n = row.firstNumber; n <= row.lastNumber; ++n)
        numbers.push_back(n);
    return numbers;
}

// The number is not checked against the family, so the caller must pass one that belongs to it.
std::string settingsKeyText(const tSettingsKeyInfo& row, int number) {
    switch (row.numbering) {
    case tKeyNumbering::none:
        return std::string(row.key);
    case tKeyNumbering::twoDigits: {
        std::string digits = std::to_string(number);
        // Pads 9 to "09"; 10 and above stay as they are.
        if (digits.size() < 2)
            digits.insert(0, 1, '0');
        return std::string(row.key) + digits;
    }
    case tKeyNumbering::decimal:
        return std::string(row.key) + std::to_string(number);
    }
    // Reached only with a value outside the enumeration.
    return std::string(row.key);
}

std::optional<tSettingsKeyMatch> matchSettingsKey(std::string_view key) {
    for (const tSettingsKeyInfo& row : activeRows()) {
        if (row.numbering == tKeyNumbering::none) {
            if (key == row.key)
                return tSettingsKeyMatch{&row, 0};
            continue;
        }
        if (!key.starts_with(row.key))
            continue;
        const std::optional<int> number = parseNumber(key.substr(row.key.size()), row.numbering);
        // Tests whether a number was parsed, not its value, so 0 can match. A failure moves on to
        // the next row: "mediaPrefs 10" parses as 10, is not in the media list, fits no later row
        // and ends as nothing.
        if (number && holdsNumber(row, *number))
            return tSettingsKeyMatch{&row, *number};
    }
    return std::nullopt;
}
