/*
 * Checks the log file settings: how a log's name is made from location and date, the factory
 * values, and the reading of a damaged location name. The location is free text that becomes part
 * of a file name, so the name cases look mainly at characters that would be taken as path
 * separators.
 */
#include "preferences/general/LogFileSettings.h"

#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct LogNameCase {
    const char* name;
    const char* location;
    const char* expected;
};

void PrintTo(const LogNameCase& c, std::ostream* os) { *os << c.name; }

class LogFileName : public testing::TestWithParam<LogNameCase> {};

TEST_P(LogFileName, LocationThenDateAndExtension) {
    const LogNameCase& c = GetParam();
    // Zeroes the time fields, which the test does not set.
    DateTimeRec date{};
    date.year = 2008;
    date.month = 3;
    date.day = 7;
    EXPECT_EQ(getLogFileName(Str31(c.location), date).text(), c.expected);
}

// Slashes and colons become hyphens and a leading dot becomes an underscore, so "../../etc" turns
// into "_.-..-etc". The underscore before the date is left out when the location is empty.
INSTANTIATE_TEST_SUITE_P(Cases, LogFileName,
                         testing::Values(LogNameCase{"Factory", "Location 1", "Location 1_03-07-2008.log"},
                                         LogNameCase{"EmptyLocationGivesOnlyTheDate", "", "03-07-2008.log"},
                                         LogNameCase{"SlashCannotReachAnotherFolder", "../../etc", "_.-..-etc_03-07-2008.log"},
                                         LogNameCase{"ColonOfAMacName", "Hall:A", "Hall-A_03-07-2008.log"}),
                         [](const testing::TestParamInfo<LogNameCase>& info) { return info.param.name; });

TEST(LogFileSettings, FactoryValues) {
    tLogFilePrefs record;
    record.reserved[100] = 3;
    record.keepPrintLog = 1;
    ASSERT_TRUE(setMyLogFilePrefToFactoryDefaults(&record));
    EXPECT_EQ(record.logFolder.volume, 0);
    EXPECT_EQ(record.logFolder.parent, 0);
    EXPECT_EQ(record.logFolder.aliasID, kLogFolderAliasID);
    EXPECT_EQ(record.logFolder.createDefault, 0);
    EXPECT_EQ(record.locationName.text(), "Location 1");
    EXPECT_EQ(record.keepPrintLog, 0);
    EXPECT_EQ(record.reserved[100], 0);
    EXPECT_FALSE(setMyLogFilePrefToFactoryDefaults(nullptr));
}

TEST(LogFileSettings, AStoredLocationLengthBeyondTheFieldIsHeldToIt) {
    tLogFilePrefs stored;
    setMyLogFilePrefToFactoryDefaults(&stored);
    stored.locationName.assign(std::string(31, 'x'));
    // The length byte now claims 200 characters in a field with room for 31; a reader that
    // believed it would run past the field.
    stored.locationName.bytes[0] = 200; // damaged: the characters stop at 31
    CBufferStream_AC buffer(908);
    {
        CLittleEndianFilter_AC out(buffer);
        writeLogFilePrefs(out, stored);
    }
    // The same buffer is used for writing and reading, so the position has to go back to the first
    // byte.
    buffer.SetPosition(0);
    CLittleEndianFilter_AC in(buffer);
    tLogFilePrefs read;
    readLogFilePrefs(in, read);
    EXPECT_EQ(read.locationName.text(), std::string(31, 'x'));
}

} // namespace
