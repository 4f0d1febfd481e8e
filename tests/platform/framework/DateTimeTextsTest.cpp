/*
 * Checks the conversion between calendar dates and classic seconds, and the texts made from and
 * read back into them. Formatting and reading take the locale as an argument, so the tests pass
 * fixed US and German locales and do not depend on the machine's settings. Reading is strict: a
 * text that is not wholly in the expected form gives no value instead of a partial one.
 */
#include "platform/framework/DateTimeTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const QLocale kUS(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

TEST(DateTimeTexts, ClassicSecondsCountFrom1904) {
    EXPECT_EQ(classicDateTime(QDate(1904, 1, 1)), 0);
    // One day of 86400 seconds plus one second.
    EXPECT_EQ(classicDateTime(QDate(1904, 1, 2), QTime(0, 0, 1)), 86401);
    // In Central Europe clocks jump from 2:00 to 3:00 that night, so 2:30 does not exist there. It
    // must still survive the round trip, which holds only if the seconds are counted without a
    // time zone.
    const ClassicDateTime value = classicDateTime(QDate(2026, 3, 29), QTime(2, 30)); // a DST gap in Europe
    EXPECT_EQ(dateOfClassic(value), QDate(2026, 3, 29));
    EXPECT_EQ(timeOfClassic(value), QTime(2, 30));
}

TEST(DateTimeTexts, DatesAreShownInTheirForm) {
    const ClassicDateTime value = classicDateTime(QDate(2026, 12, 13));
    EXPECT_EQ(formatDate(value, DateForm::shortDate, kUS), "12/13/26");
    EXPECT_EQ(formatDate(value, DateForm::longDate, kUS), "Sunday, December 13, 2026");
    EXPECT_EQ(formatDate(value, DateForm::abbreviatedDate, kUS), "Sun, Dec 13, 2026");
    EXPECT_EQ(formatDate(value, DateForm::shortDate, kGerman), "13.12.26");
}

// An invalid QDate as the expected value means the text must be refused. The locale is a pointer
// to one of the constants above, which are initialised earlier in the same file.
struct tDateCase {
    const char* label;
    const QLocale* locale;
    const char* text;
    QDate expected; // invalid: refused
};

class DateReading : public testing::TestWithParam<tDateCase> {};

TEST_P(DateReading, OnlyTheWholeShortFormIsRead) {
    const tDateCase& c = GetParam();
    // An empty optional is the refusal, so a failed reading cannot be mistaken for a date.
    const std::optional<QDate> read = readShortDate(c.text, *c.locale);
    if (c.expected.isValid()) {
        EXPECT_EQ(read, c.expected);
    } else {
        EXPECT_FALSE(read) << read->toString().toStdString();
    }
}

// Two-digit years split between 49 and 50: 49 is read as 2049 and 50 as 1950. The refused rows
// cover a long form, trailing text, wrong separators, another locale's order, a day that February
// lacks and an empty text.
INSTANTIATE_TEST_SUITE_P(Cases, DateReading,
                         testing::Values(tDateCase{"ShortUS", &kUS, "12/13/26", QDate(2026, 12, 13)},
                                         tDateCase{"FourDigitYear", &kUS, "12/13/2026", QDate(2026, 12, 13)},
                                         tDateCase{"CenturyWindowLow", &kUS, "1/2/50", QDate(1950, 1, 2)},
                                         tDateCase{"CenturyWindowHigh", &kUS, "1/2/49", QDate(2049, 1, 2)},
                                         tDateCase{"ShortGerman", &kGerman, "13.12.26", QDate(2026, 12, 13)},
                                         tDateCase{"LongForm", &kUS, "Sunday, December 13, 2026", QDate()},
                                         tDateCase{"Leftover", &kUS, "12/13/26 x", QDate()},
                                         tDateCase{"OtherSeparators", &kUS, "12-13-26", QDate()},
                                         tDateCase{"OtherLocalesOrder", &kGerman, "12/13/26", QDate()},
                                         tDateCase{"NoSuchDay", &kUS, "2/30/26", QDate()},
                                         tDateCase{"Empty", &kUS, "", QDate()}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(DateTimeTexts, TimesAreShownAndReadWithOrWithoutSeconds) {
    const ClassicDateTime value = classicDateTime(QDate(2026, 1, 1), QTime(14, 5, 9));
    EXPECT_EQ(formatTime(value, false, kUS), "2:05 PM");
    EXPECT_EQ(formatTime(value, true, kUS), "2:05:09 PM");
    EXPECT_EQ(formatTime(value, true, kGerman), "14:05:09");
    EXPECT_EQ(readTime("2:05 PM", kUS), QTime(14, 5));
    EXPECT_EQ(readTime("2:05:09 PM", kUS), QTime(14, 5, 9));
    EXPECT_EQ(readTime("14:05", kGerman), QTime(14, 5));
    // The short form drops the 9 seconds, so 14:05:09 comes back as 14:05:00.
    EXPECT_EQ(readTime(formatTime(value, false, kUS), kUS), QTime(14, 5)); // what it shows, it reads
    // The US form needs its AM or PM, so even "14:05" is refused, and nothing may follow it.
    for (const char* refused : {"", "2:05", "14:05", "2:05 PM x"})
        EXPECT_FALSE(readTime(refused, kUS)) << refused;
    // The German form uses the 24-hour clock: 25 is out of range, and a word or a PM after the
    // time is refused.
    for (const char* refused : {"25:00", "14:05 Uhr", "2:05 PM"})
        EXPECT_FALSE(readTime(refused, kGerman)) << refused;
}

} // namespace
