/*
 * Checks how six name and address records are cut out of one text buffer with fixed places. One
 * helper lays records out as they are stored, and the tests hand the result to the reader whole,
 * cut short, or filled up with zeros.
 */
#include "sittings/EmailRecordsBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A stored buffer of six entries: each text padded with blanks in its place.
std::string storedBuffer(const std::vector<tEmailRecord>& records) {
    // Entries start 100 bytes apart, but an address begins at 65 and may run to 115, into the next
    // entry's first 15 bytes. The sixth address starts at 565, so its 45 characters end at 610,
    // within the 615 bytes.
    std::string buffer(5 * 100 + 115, ' ');
    for (std::size_t k = 0; k < records.size(); ++k) {
        // The last name is stored first, although the record's own order starts with the first
        // name.
        buffer.replace(k * 100 + 15, records[k].lastName.size(), records[k].lastName);
        buffer.replace(k * 100 + 40, records[k].firstName.size(), records[k].firstName);
        buffer.replace(k * 100 + 65, records[k].address.size(), records[k].address);
    }
    return buffer;
}

TEST(EmailRecordsBuffer, EachRecordComesFromItsPlacesWithoutTrailingBlanks) {
    const std::vector<tEmailRecord> stored = {
        {"Anna", "Berg", "anna@example.com"}, {"Carl Ove", "van Dijk", "carl@example.org"},       {}, {"", "", ""},
        {"Eva", "Lund", "eva@example.net"},   {"Ulf", "Nilsson", std::string(40, 'u') + "@x.se"}, // reaches past the
                                                                                                  // entry's 100 bytes
    };
    const std::vector<tEmailRecord> read = emailRecordsFromStoredBuffer(storedBuffer(stored));
    ASSERT_EQ(read.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(read[k], stored[k]) << "record " << k;
}

TEST(EmailRecordsBuffer, AShortBufferGivesWhatItHoldsAndNoMore) {
    std::string buffer = storedBuffer({{"Anna", "Berg", "anna@example.com"}, {"Bo", "Ek", "bo@example.com"}});
    // The second address starts at 165, so 170 bytes leave five of its characters.
    buffer.resize(100 + 70); // the second address cut after "bo@ex"
    const std::vector<tEmailRecord> read = emailRecordsFromStoredBuffer(buffer);
    EXPECT_EQ(read[0], (tEmailRecord{"Anna", "Berg", "anna@example.com"}));
    EXPECT_EQ(read[1], (tEmailRecord{"Bo", "Ek", "bo@ex"}));
    EXPECT_EQ(read[2], tEmailRecord{});
    // Even an empty buffer gives six records, all blank.
    EXPECT_EQ(emailRecordsFromStoredBuffer({}), std::vector<tEmailRecord>(6));

    // As the reader hands it over: the file's bytes, then zeros to the buffer's size.
    std::string read1000 = storedBuffer({{"Anna", "Berg", "anna@example.com"}}).substr(0, 150);
    // The cut at 150 falls inside the second entry's first name place, which then holds ten blanks
    // followed by zeros and must still come out empty.
    read1000.resize(1000, '\0');
    const std::vector<tEmailRecord> padded = emailRecordsFromStoredBuffer(read1000);
    EXPECT_EQ(padded[0], (tEmailRecord{"Anna", "Berg", "anna@example.com"}));
    EXPECT_EQ(padded[1], tEmailRecord{}) << "a text ends at the first zero";
    EXPECT_EQ(padded[5], tEmailRecord{});
}

} // namespace
