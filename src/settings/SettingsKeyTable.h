#pragma once
// Every key the program keeps in the user defaults, as data: the fixed keys and the families of
// numbered keys, each with its nominal length, its owner and whether the two passes and the
// export take it. The rows stand in the order of the passes, so a row's position is its rank.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// How the number of a numbered key is written after its prefix.
enum class tKeyNumbering {
    none,      // one fixed key
    twoDigits, // "OutputCanvases 09"
    decimal,   // "mediaPrefs 9": no leading zeros
};

enum class tSettingsValueKind {
    data,        // one byte block
    canvasArray, // 40 byte blocks, one per canvas slot
};

struct tSettingsKeyInfo {
    std::string_view key; // the fixed key, or the prefix of a family (blanks included)
    tKeyNumbering numbering = tKeyNumbering::none;
    int firstNumber = 0; // a family's numbers; every number in the range unless `numbers` is given
    int lastNumber = 0;
    std::span<const int> numbers; // the family's numbers in pass order; empty: firstNumber to lastNumber
    size_t nominalLength = 0;     // per value, per entry for a canvas array; 0 when the owner decides
    tSettingsValueKind kind = tSettingsValueKind::data;
    std::string_view owner; // the settings subject or program part that keeps the key
    bool inWritePass = false;
    bool inReadPass = false;
    bool exported = false;
};

// The rows, in pass order; keys that neither pass touches follow the passes' keys.
std::span<const tSettingsKeyInfo> settingsKeyTable();

// Each program keeps its own keys in its own store: the photo station's rows are in force until
// a program installs its own (rows that live as long as the program). An empty span goes back to
// the photo station's. Answers the rows in force before. Registrations name rows of the table in
// force when they were made, so the registry forgets them when another table is installed.
std::span<const tSettingsKeyInfo> installSettingsKeyTable(std::span<const tSettingsKeyInfo> rows);

// The row whose fixed key or family prefix is exactly this text; null when there is none.
const tSettingsKeyInfo* findSettingsKeyRow(std::string_view keyOrPrefix);
// The rank of a row: its position in the table.
size_t settingsKeyRank(const tSettingsKeyInfo& row);

// The numbers of a family in pass order; one number 0 for a fixed key.
std::vector<int> settingsKeyNumbers(const tSettingsKeyInfo& row);
// The stored key of a row and number (the number is ignored for a fixed key).
std::string settingsKeyText(const tSettingsKeyInfo& row, int number);

struct tSettingsKeyMatch {
    const tSettingsKeyInfo* row = nullptr;
    int number = 0;
};

// The row and number a stored key belongs to; nothing for a key that no row names, a number
// written in the wrong form or a number outside the family.
std::optional<tSettingsKeyMatch> matchSettingsKey(std::string_view key);
