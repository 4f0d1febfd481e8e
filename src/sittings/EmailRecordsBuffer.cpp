/*
 * Looks up an image's e-mail addresses in its kept file first, and asks the address file reader
 * only when that gives none. The reader's answer arrives through takeStoredEmailBuffer, which
 * parses it into gStoredEmailTable for emailAddressesOfImage to pick up.
 */
#include "sittings/EmailRecordsBuffer.h"

#include "utilities/aliases/AliasEmailFile.h"

#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr std::size_t kEntrySpacing = 100;
struct tField {
    std::size_t offset;
    std::size_t length;
};
// Entries start 100 apart, but an address runs to 65 + 50 = 115, through the next entry's first 15
// characters and up to its last name.
constexpr tField kLastName{15, 25}, kFirstName{40, 25}, kAddress{65, 50};

std::string textAt(std::span<const char> buffer, std::size_t entry, tField field) {
    const std::size_t start = entry * kEntrySpacing + field.offset;
    if (start >= buffer.size())
        return {};
    std::string_view text(buffer.data() + start, std::min(field.length, buffer.size() - start));
    // The reader's buffer is zero past the end of the file: a text ends at its first zero.
    text = text.substr(0, text.find('\0'));
    const std::size_t end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

} // namespace

std::vector<tEmailRecord> emailRecordsFromStoredBuffer(std::span<const char> buffer) {
    std::vector<tEmailRecord> records(kEmailRecordCount);
    for (std::size_t k = 0; k < kEmailRecordCount; ++k)
        records[k] = {textAt(buffer, k, kFirstName), textAt(buffer, k, kLastName), textAt(buffer, k, kAddress)};
    return records;
}

namespace {
// Filled by the address file reader during one look-up; event thread only.
std::vector<tEmailRecord> gStoredEmailTable;
} // namespace

void takeStoredEmailBuffer(char* buffer) {
    // The buffer must hold at least kEmailBufferSize characters; the texts are copied out of it.
    gStoredEmailTable = emailRecordsFromStoredBuffer(std::span<const char>(buffer, kEmailBufferSize));
}

std::vector<tEmailRecord> emailAddressesOfImage(const FSSpec& image) {
    std::vector<tEmailRecord> records = keptEmailAddresses(image);
    if (!records.empty())
        return records;
    // Cleared first, so that a reader that delivers nothing cannot leave an earlier image's
    // addresses as the answer.
    gStoredEmailTable.clear();
    checkIfFileIsAlreadSaved(image);
    records = std::exchange(gStoredEmailTable, {});
    std::erase_if(records, [](const tEmailRecord& record) { return record.address.empty(); });
    return records;
}
