/*
 * Turns delimited text into student records and back, and packs field labels into fixed-size
 * blocks. Reading settles the text encoding first, then splits lines and fields, and gives up the
 * whole text at the first bad line. Fields enter a record through Set, which cleans and shortens
 * them; databaseText adds the quotes that this cleaning will take away, so that a written file
 * reads back the same. Records number their fields from 1, and the number is also the array index.
 */
#include "school/StudentRecords.h"

#include "platform/toolbox/MacRoman.h"
#include "school/StudentOrderFiles.h"

#include <algorithm>

namespace {

// Tells UTF-8 from Mac Roman by its form. C3 A9 passes as a lead byte with one continuation byte,
// while a lone 8E fails because it can not start a sequence. Plain ASCII gives false, as it reads
// the same in both encodings and needs no conversion.
bool isValidUtf8WithNonAscii(std::string_view text) {
    bool nonAscii = false;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            // The first half catches a sequence cut off by the end of the text, before the byte is
            // read.
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        nonAscii = true;
        i += extra + 1;
    }
    return nonAscii;
}

std::string lineRefusal(long line, const std::string& why) {
    return "The student file can not be read: line " + std::to_string(line) + " " + why + ". Nothing was imported.";
}

} // namespace

// Field i of the list becomes field i + 1 of the record; surplus entries are dropped and absent
// ones stay empty.
TRecordObject TRecordObject::fromFields(const std::vector<std::string>& fields) {
    TRecordObject record;
    for (size_t i = 0; i < fields.size() && i < size_t(kRecordFieldCount); ++i)
        record.Set(short(i + 1), fields[i]);
    return record;
}

// Over-long text is cut here without notice. Code that must refuse it instead has to check the
// length beforehand, as readDatabaseText does.
void TRecordObject::Set(short n, std::string_view text) {
    if (n < 1 || n > kRecordFieldCount)
        return;
    std::string cleaned = filterString(text);
    if (cleaned.size() > kLongestDatabaseField)
        cleaned.resize(kLongestDatabaseField);
    fFields[size_t(n)] = std::move(cleaned);
}

// Copies the stored text directly. Going through Set would filter it a second time and take quotes
// that belong to the field.
void TRecordObject::CopyField(short n, const TRecordObject& from) {
    if (n >= 1 && n <= kRecordFieldCount)
        fFields[size_t(n)] = from.fFields[size_t(n)];
}

const std::string& TRecordObject::Get(short n) const {
    // Static, because the function returns a reference that must outlive the call when the number
    // is out of range.
    static const std::string empty;
    return n < 1 || n > kRecordFieldCount ? empty : fFields[size_t(n)];
}

void TRecordObject::GetAll(tRecordStruct& record) const {
    record.fields[0] = Str255();
    for (short n = 1; n <= kDatabaseFieldCount; ++n)
        record.fields[size_t(n)] = Str255(fFields[size_t(n)]);
}

bool TRecordObject::ShownFieldsEmpty() const {
    return std::all_of(fFields.begin() + 1, fFields.begin() + 1 + kShownFieldCount,
                       [](const std::string& field) { return field.empty(); });
}

bool TRecordObject::ShownFieldsDiffer(const TRecordObject& other) const {
    return !std::equal(fFields.begin() + 1, fFields.begin() + 1 + kShownFieldCount, other.fFields.begin() + 1);
}

// Every setting other than a comma means TAB, including a byte that was never set.
char databaseDelimiter(unsigned char settingsByte) { return settingsByte == ',' ? ',' : '\t'; }

// Changes only a to z, whatever the locale, so accented letters keep their bytes.
std::string asciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return upper;
}

tDatabaseTextRead readDatabaseText(std::string_view input, char delimiter) {
    // Declared outside the block because input, and the line and field views cut from it, point
    // into this string until the function ends.
    std::string converted;
    if (isValidUtf8WithNonAscii(input)) {
        converted = utf8ToMacRoman(input);
        input = converted;
    }
    tDatabaseTextRead result;
    // Drops the records gathered so far, so one bad line leaves nothing half imported.
    const auto refuse = [&result](long line, const std::string& why) {
        result.records.clear();
        result.refusedLine = line;
        result.refusal = lineRefusal(line, why);
        return result;
    };
    long lineNumber = 0;
    size_t start = 0;
    while (start < input.size()) {
        size_t end = input.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = input.size();
        const std::string_view line = input.substr(start, end - start);
        start = end;
        if (start < input.size() && input[start] == '\r')
            ++start;
        if (start < input.size() && input[start] == '\n')
            ++start;
        ++lineNumber;

        if (line.find('\0') != std::string_view::npos)
            return refuse(lineNumber, "holds bytes that are not text");
        TRecordObject record;
        bool anyField = false;
        short field = 0;
        size_t fieldStart = 0;
        while (true) {
            // Without a further delimiter the field runs to the end of the line. A delimiter at
            // the very end starts one more, empty field: "a,b," has three. Quotes do not shield a
            // delimiter, so it splits the text inside them too.
            const size_t fieldEnd = std::min(line.find(delimiter, fieldStart), line.size());
            ++field;
            if (field > kDatabaseFieldCount)
                return refuse(lineNumber, "holds more than " + std::to_string(kDatabaseFieldCount) + " fields");
            const std::string_view raw = line.substr(fieldStart, fieldEnd - fieldStart);
            const std::string cleaned = filterString(raw);
            // Measured after cleaning, so outer quotes do not count towards the limit.
            if (cleaned.size() > kLongestDatabaseField)
                return refuse(lineNumber, "has a field " + std::to_string(field) + " longer than " +
                                              std::to_string(kLongestDatabaseField) + " characters");
            anyField = anyField || !cleaned.empty();
            // Takes the raw text because Set filters it itself. Passing the cleaned text would
            // strip twice and turn ""a"" into a instead of "a".
            record.Set(field, raw);
            if (fieldEnd >= line.size())
                break;
            fieldStart = fieldEnd + 1;
        }
        // Blank lines, lines of delimiters alone and the header line are skipped, not refused.
        if (!anyField || record.Key() == kDatabaseHeaderKey)
            continue;
        // The line does hold text, but only beyond the shown fields, so it is refused rather than
        // dropped unnoticed.
        if (record.ShownFieldsEmpty())
            return refuse(lineNumber, "has no text in its first " + std::to_string(kShownFieldCount) + " fields");
        result.records.push_back(std::move(record));
    }
    return result;
}

std::optional<std::string> refusalOfDatabaseField(std::string_view field, char delimiter) {
    if (field.find(delimiter) != std::string_view::npos)
        return std::string("A field can not hold the database's delimiter (") +
               (delimiter == '\t' ? "TAB" : std::string(1, delimiter)) + ")";
    if (field.size() > kLongestDatabaseField)
        return "A field can not be longer than " + std::to_string(kLongestDatabaseField) + " characters";
    return std::nullopt;
}

std::string databaseText(const std::vector<const TRecordObject*>& records, char delimiter) {
    std::string text;
    for (const TRecordObject* record : records) {
        for (short n = 1; n <= kDatabaseFieldCount; ++n) {
            const std::string& field = record->Get(n);
            // The reader drops one pair of surrounding quotes: a field that has its own gets a pair more.
            const bool quoted = !field.empty() && field.front() == '"' && field.back() == '"';
            // A stored "a" is written as ""a"" and loses only the outer pair when read. A field
            // that is a single quote becomes three and comes back as one.
            text += quoted ? '"' + field + '"' : field;
            // The delimiter stands between fields and a CR after the last, so each record is one
            // line with the full number of fields, empty ones included.
            text += n < kDatabaseFieldCount ? delimiter : '\r';
        }
    }
    // Written as UTF-8, which the reader takes back to the same text: a file left in the station's
    // own encoding could read as UTF-8 by chance and come back changed.
    return macRomanToUtf8(text);
}

// Each label fills one block: a length byte, the text, then zeros. The text is cut to the block
// size less one to leave room for the length byte.
std::string labelTemplateBytes(const tFieldLabels& labels) {
    std::string bytes(kLabelTemplateBlock * labels.size(), '\0');
    for (size_t k = 0; k < labels.size(); ++k) {
        const std::string_view label = std::string_view(labels[k]).substr(0, kLabelTemplateBlock - 1);
        bytes[k * kLabelTemplateBlock] = char(label.size());
        std::copy(label.begin(), label.end(), bytes.begin() + long(k * kLabelTemplateBlock + 1));
    }
    return bytes;
}

std::optional<tFieldLabels> labelsFromTemplateBytes(std::string_view bytes) {
    tFieldLabels labels;
    if (bytes.size() < kLabelTemplateBlock * labels.size())
        return std::nullopt;
    for (size_t k = 0; k < labels.size(); ++k) {
        const size_t at = k * kLabelTemplateBlock;
        // The length byte is read as unsigned; as a negative char it would turn into a huge count.
        labels[k] = std::string(bytes.substr(at + 1, static_cast<unsigned char>(bytes[at])));
    }
    return labels;
}
