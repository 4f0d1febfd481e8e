/*
 * Checks the conversions between classic seconds, which count from the start of 1904 in an
 * unsigned 32-bit number, calendar dates and POSIX time. A table of known dates is run in both
 * directions, and round trips cover the values between. Tests that depend on the UTC offset use a
 * fixture that sets the TZ variable and puts it back, because the zone is state of the whole
 * process. The last tests read the running clock, so they check bounds instead of exact values.
 */
#include "platform/toolbox/Clock.h"

#include "platform/toolbox/TableRows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using table_rows::PrintTo;

struct KnownDate {
    const char* name;
    UInt32 seconds;
    DateTimeRec date;
};

class ClockKnownDate : public testing::TestWithParam<KnownDate> {};

TEST_P(ClockKnownDate, SecondsGiveTheDateAndDayOfWeek) {
    DateTimeRec date;
    SecondsToDate(GetParam().seconds, &date);
    const DateTimeRec& want = GetParam().date;
    EXPECT_EQ(date.year, want.year);
    EXPECT_EQ(date.month, want.month);
    EXPECT_EQ(date.day, want.day);
    EXPECT_EQ(date.hour, want.hour);
    EXPECT_EQ(date.minute, want.minute);
    EXPECT_EQ(date.second, want.second);
    EXPECT_EQ(date.dayOfWeek, want.dayOfWeek);
}

TEST_P(ClockKnownDate, DateGivesTheSeconds) {
    // Starts at 1 because the epoch row expects 0, which an untouched variable would otherwise
    // match.
    UInt32 seconds = 1;
    DateToSeconds(&GetParam().date, &seconds);
    EXPECT_EQ(seconds, GetParam().seconds);
}

// The last field is the day of the week with Sunday as 1, so Friday 1 January 1904 has 6. Leap day
// is 59 days later, 31 for January and 28 for February, and 59 mod 7 = 3 moves Friday on to
// Monday, 2.
INSTANTIATE_TEST_SUITE_P(
    Dates, ClockKnownDate,
    testing::Values(KnownDate{"epoch_1904", 0, DateTimeRec{1904, 1, 1, 0, 0, 0, 6}},
                    KnownDate{"leap_day_1904", 59 * 86400, DateTimeRec{1904, 2, 29, 0, 0, 0, 2}},
                    KnownDate{"posix_epoch", kClassicEpochOffset, DateTimeRec{1970, 1, 1, 0, 0, 0, 5}},
                    KnownDate{"thursday_2008", 3287657107u, DateTimeRec{2008, 3, 6, 14, 5, 7, 5}},
                    KnownDate{"last_second_of_2000", 3061151999u, DateTimeRec{2000, 12, 31, 23, 59, 59, 1}},
                    KnownDate{"counter_limit_2040", 0xFFFFFFFFu, DateTimeRec{2040, 2, 6, 6, 28, 15, 2}}),
    table_rows::rowName);

TEST(Clock, SecondsRoundTripThroughTheDate) {
    // 86399 and 86400 lie on either side of the first midnight; the values above 2147483647 would
    // turn negative in a signed 32-bit step.
    for (UInt32 seconds : {0u, 1u, 86399u, 86400u, 2000000000u, 3287657107u, 4000000000u, 0xFFFFFFFFu}) {
        DateTimeRec date;
        SecondsToDate(seconds, &date);
        UInt32 back = 0;
        DateToSeconds(&date, &back);
        EXPECT_EQ(back, seconds);
    }
}

// The date's day of week is ignored on the way in, as the fields fully name the moment.
TEST(Clock, DateToSecondsIgnoresDayOfWeek) {
    // Day of week 1 is Sunday, while this date is a Thursday, 5.
    const DateTimeRec date{2008, 3, 6, 14, 5, 7, 1};
    UInt32 seconds = 0;
    DateToSeconds(&date, &seconds);
    EXPECT_EQ(seconds, 3287657107u);
}

TEST(Clock, NullArgumentsAreIgnored) {
    SecondsToDate(0, nullptr);
    DateToSeconds(nullptr, nullptr);
    UInt32 seconds = 7;
    DateToSeconds(nullptr, &seconds);
    // The 7 must survive: without a date there is nothing to store.
    EXPECT_EQ(seconds, 7u);
    GetDateTime(nullptr);
}

// Classic seconds count local wall-clock time; these tests pin the zone so the offset is known.
class ClockInZone : public testing::Test {
protected:
    void SetUp() override {
        // An unset TZ stays an empty optional, so TearDown can tell it from one that was set to an
        // empty string.
        if (const char* tz = std::getenv("TZ"))
            fSavedZone = tz;
        // Central European time written out, so no zone database is needed.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        // The C library takes up the changed variable here; TearDown needs the same call after
        // restoring it.
        tzset();
    }
    void TearDown() override {
        if (fSavedZone)
            setenv("TZ", fSavedZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> fSavedZone;
};

TEST_F(ClockInZone, PosixTimeBecomesLocalWallClockSeconds) {
    // Winter is one hour ahead of UTC, hence the 3600; the summer date is two hours ahead, so
    // 12:00 becomes 14.
    const std::time_t winterUtc = 1204812307; // 2008-03-06 14:05:07 UTC
    EXPECT_EQ(classicSecondsFromPosix(winterUtc), 3287657107u + 3600);
    const std::time_t summerUtc = 1214913600; // 2008-07-01 12:00:00 UTC
    DateTimeRec date;
    SecondsToDate(classicSecondsFromPosix(summerUtc), &date);
    EXPECT_EQ(date.hour, 14);
}

TEST_F(ClockInZone, ClassicSecondsGoBackToPosixTime) {
    // None of these moments lies in the repeated hour at the end of summer time, where two POSIX
    // times share one local reading. The last is a year before 1970 and so negative.
    for (std::time_t t : {std::time_t(1204812307), std::time_t(1214913600), std::time_t(0), std::time_t(-86400 * 365)})
        EXPECT_EQ(posixFromClassicSeconds(classicSecondsFromPosix(t)), t) << t;
}

TEST(Clock, GetDateTimeIsTheCurrentTime) {
    const UInt32 before = classicSecondsFromPosix(std::time(nullptr));
    UInt32 now = 0;
    GetDateTime(&now);
    const UInt32 after = classicSecondsFromPosix(std::time(nullptr));
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);

    DateTimeRec date;
    GetTime(&date);
    // Needs a machine whose clock is set to 2024 or later.
    EXPECT_GE(date.year, 2024);
}

// Only a lower bound: ticks must not run slow, however slow the machine.
TEST(Clock, DelayLetsAtLeastThatManyTicksPass) {
    const UInt32 start = TickCount();
    Delay(3);
    EXPECT_GE(TickCount() - start, 3u);
}

} // namespace
