/*
 * Checks the texts made from a DateTimeRec and the pattern-based formatting of a time_t into a
 * caller's buffer. Two parameterised suites compare fixed records with literal texts; the date
 * suite sets LC_ALL to "C" through ScopedLocale for the length of each case, so the names of days
 * and months don't depend on the machine. The separate tests cover what a table can't hold:
 * today's date, the default pattern and the limit of the buffer.
 */
#include "utilities/text/DateTimeTexts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

namespace {

// The weekday is passed through unchecked, so a new case has to give the one that belongs to its
// date, counted from Sunday = 1.
DateTimeRec at(SInt16 year, SInt16 month, SInt16 day, SInt16 hour, SInt16 minute, SInt16 second, SInt16 weekday) {
    return DateTimeRec{year, month, day, hour, minute, second, weekday};
}

// 7 March 2008 was a Friday (day of week 6).
const DateTimeRec kFriday = at(2008, 3, 7, 14, 5, 7, 6);

struct TimeCase {
    const char* name;
    DateTimeRec time;
    // The hour isn't padded, but minutes and seconds are: 9:05:07 gives 90507 and midnight 00000,
    // five digits instead of six.
    const char* plain;
    // Hours above 12 lose 12, so 14 becomes 2PM; noon stays 12PM, while midnight keeps hour 0 and
    // reads 0:00:00AM.
    const char* twelveHour;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class TimeTexts : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeTexts, Test) {
    const TimeCase& c = GetParam();
    EXPECT_EQ(getTimeString(c.time).text(), c.plain);
    EXPECT_EQ(getTimeString2(c.time).text(), c.twelveHour);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeTexts,
                         testing::Values(TimeCase{"morning", at(2008, 3, 7, 9, 5, 7, 6), "90507", "9:05:07AM"},
                                         TimeCase{"afternoon", kFriday, "140507", "2:05:07PM"},
                                         TimeCase{"midnight", at(2008, 3, 7, 0, 0, 0, 6), "00000", "0:00:00AM"},
                                         TimeCase{"noon", at(2008, 3, 7, 12, 0, 0, 6), "120000", "12:00:00PM"},
                                         TimeCase{"lastSecond", at(2008, 3, 7, 23, 59, 59, 6), "235959", "11:59:59PM"}),
                         [](const auto& info) { return info.param.name; });

// Sets LC_ALL for one test and puts the earlier value back.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) {
        // The old value is copied before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("LC_ALL"))
            fOld = old;
        setenv("LC_ALL", name, 1);
    }
    ~ScopedLocale() {
        if (fOld)
            setenv("LC_ALL", fOld->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

private:
    // Stays empty if LC_ALL wasn't set, so the destructor can tell "unset" from "set to an empty
    // text".
    std::optional<std::string> fOld;
};

struct DateCase {
    const char* name;
    short style;
    const char* expected;
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class DateTexts : public testing::TestWithParam<DateCase> {};

TEST_P(DateTexts, InTheCLocale) {
    ScopedLocale locale("C");
    EXPECT_EQ(getDateString(GetParam().style, kFriday).text(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DateTexts,
                         testing::Values(DateCase{"style0", 0, "03-07-2008"}, DateCase{"style3", 3, "03-07-2008"},
                                         DateCase{"style4", 4, "2008-03-07"}, DateCase{"style99", 99, "20080307"},
                                         DateCase{"longLocal", 1, "Friday, March 7, 2008"},
                                         DateCase{"shortLocal", 2, "Fri, Mar 7, 2008"},
                                         DateCase{"unknownIsShort", 7, "Fri, Mar 7, 2008"}),
                         [](const auto& info) { return info.param.name; });

TEST(DateTexts, CurrentDateUsesToday) {
    DateTimeRec today;
    GetTime(&today);
    // Style 99 holds only the eight date digits, so reads at different seconds of one day still
    // give equal texts.
    const Str255 text = getCurrentDateString(99);
    DateTimeRec after;
    GetTime(&after);
    // Around midnight the date may turn between the reads.
    EXPECT_TRUE(text == getDateString(99, today) || text == getDateString(99, after)) << text.text();
}

TEST(StdCDateTime, DefaultPatternIsFourteenDigits) {
    std::tm fields{};
    // std::tm counts years from 1900 and months from 0, so month 2 is March.
    fields.tm_year = 2008 - 1900;
    fields.tm_mon = 2;
    fields.tm_mday = 7;
    fields.tm_hour = 14;
    fields.tm_min = 5;
    fields.tm_sec = 7;
    // -1 lets mktime work out whether daylight saving applies; a wrong fixed value could shift the
    // hour.
    fields.tm_isdst = -1;
    const std::time_t when = mktime(&fields);
    char buffer[kStdCDateTimeSize];
    EXPECT_EQ(getStdCDateTime(buffer, nullptr, when), 1);
    EXPECT_STREQ(buffer, "20080307140507");
    EXPECT_EQ(getStdCDateTime(buffer, "%Y-%m-%d", when), 1);
    EXPECT_STREQ(buffer, "2008-03-07");
}

TEST(StdCDateTime, StaysInsideTheBuffer) {
    // A guard area behind the 80 bytes shows any write past them.
    char buffer[kStdCDateTimeSize + 16];
    std::memset(buffer, '#', sizeof buffer);
    const std::string longPattern(100, 'x');
    EXPECT_EQ(getStdCDateTime(buffer, longPattern.c_str(), std::time(nullptr)), 0);
    EXPECT_STREQ(buffer, "");
    for (size_t i = kStdCDateTimeSize; i < sizeof buffer; ++i)
        ASSERT_EQ(buffer[i], '#') << "byte " << i;

    // 79 characters and the closing zero fill the 80 bytes exactly.
    const std::string fits(79, 'y');
    EXPECT_EQ(getStdCDateTime(buffer, fits.c_str(), std::time(nullptr)), 1);
    EXPECT_EQ(std::string(buffer), fits);
    EXPECT_EQ(getStdCDateTime(nullptr, nullptr), 0);
}

} // namespace
