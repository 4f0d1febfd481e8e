#pragma once
// Student database records and the delimited text that carries them to and from a school
// office: one record a line, fields 1 to 40 separated by the database settings' delimiter.
//
// The reader takes CR, LF and CR LF line ends alike and either gives every record of the text
// or refuses the whole text with one message naming the line, so an import never half happens
// and never loses a record unnoticed.

#include "sittings/ImageFileList.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr short kRecordFieldCount = 41;  // field 41 is never read or written
inline constexpr short kDatabaseFieldCount = 40; // the columns of the text
inline constexpr short kShownFieldCount = 20;    // the fields edited in the database window
inline constexpr size_t kLongestDatabaseField = 255;
inline constexpr char kDatabaseHeaderKey[] = "Unique ID List";

// One student: fields 1 to 41, MacRoman, each at most 255 bytes.
class TRecordObject {
public:
    TRecordObject() = default;
    // A record of fields 1, 2, … in order (tests and the window's forms).
    static TRecordObject fromFields(const std::vector<std::string>& fields);

    // Stores the text cleaned by `filterString` (one pair of surrounding double quotes and every
    // control character dropped), cut to 255 bytes. Fields outside 1 to 41 are ignored.
    void Set(short n, std::string_view text);
    // Empty outside 1 to 41.
    const std::string& Get(short n) const;
    // Field n of the other record as it is stored (no second cleaning).
    void CopyField(short n, const TRecordObject& from);
    void GetAll(tRecordStruct& record) const;
    // The student's key: field 1.
    const std::string& Key() const { return fFields[1]; }
    // True when fields 1 to 20 are all empty.
    bool ShownFieldsEmpty() const;
    // True when fields 1 to 20 differ.
    bool ShownFieldsDiffer(const TRecordObject& other) const;

    friend bool operator==(const TRecordObject&, const TRecordObject&) = default;

private:
    std::array<std::string, kRecordFieldCount + 1> fFields; // [0] unused
};

// The delimiter byte of the database settings' first byte: TAB unless it is ','.
char databaseDelimiter(unsigned char settingsByte);

// Upper-cases the ASCII letters only, as key comparisons do.
std::string asciiUpper(std::string_view text);

struct tDatabaseTextRead {
    std::vector<TRecordObject> records;
    // 0 when the whole text was read; else the line (from 1) the text was refused at, with the
    // message that says why, and no records.
    long refusedLine = 0;
    std::string refusal;
};

// Reads every record of the text. Blank lines (every field empty) and the header line whose
// field 1 is "Unique ID List" are not records. Refused: a line of more than 40 fields, a field
// of more than 255 bytes, a NUL byte, a line whose first 20 fields are empty while a later one
// is not. A text that is valid UTF-8 with non-ASCII characters is taken as UTF-8 (office
// programs write it); any other as MacRoman, the station's own.
tDatabaseTextRead readDatabaseText(std::string_view text, char delimiter);

// Why a field cannot be written into the text with this delimiter (it would split the record),
// or none.
std::optional<std::string> refusalOfDatabaseField(std::string_view field, char delimiter);

// Exactly 40 fields a line, the delimiter after each of the first 39 and CR after the 40th.
// Fields are written as stored, a field in quotes of its own quoted once more so that it reads
// back the same; callers refuse fields holding the delimiter first.
std::string databaseText(const std::vector<const TRecordObject*>& records, char delimiter);

// The label template: 20 blocks of 256 bytes, each a length byte and the label's characters.
inline constexpr size_t kLabelTemplateBlock = 256;
using tFieldLabels = std::array<std::string, kShownFieldCount>;
std::string labelTemplateBytes(const tFieldLabels& labels);
// None for a file shorter than the 20 blocks.
std::optional<tFieldLabels> labelsFromTemplateBytes(std::string_view bytes);
