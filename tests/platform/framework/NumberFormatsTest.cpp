/*
 * Checks how number format strings are parsed, how numbers are shown in them and how typed text is
 * read back. A format is parsed once into a tNumberFormat, which formatNumber and readNumber then
 * use together with the separators of a locale. Showing gives no text when the value does not fit,
 * while reading tells an exact result from a best guess and a failure. The last test covers the
 * calls that take their separators from Qt's default locale.
 */
#include "platform/framework/NumberFormats.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <string>

namespace {

// The parts are the decimal separator, the grouping separator and the minus sign, in that order.
const tNumberParts kDotParts{".", ",", "-"};
const tNumberParts kCommaParts{",", ".", "-"};

// A format that cannot be parsed fails the test but does not stop it: the caller goes on with a
// default format instead of reading an empty optional.
tNumberFormat formatOf(const char* formatString) {
    const std::optional<tNumberFormat> format = parseNumberFormat(formatString);
    EXPECT_TRUE(format) << formatString;
    return format.value_or(tNumberFormat{});
}

TEST(NumberFormats, FormatStringsAreReadOrRefused) {
    // The four places are the three # and the 0 before the point. Only the 0 forces a digit, so
    // the minimum there is 1, and the two zeros after the point make both fraction limits 2.
    const tNumberFormat money = formatOf("$#,##0.00 net");
    EXPECT_EQ(money.prefix, "$");
    EXPECT_EQ(money.suffix, " net");
    EXPECT_TRUE(money.grouped);
    EXPECT_EQ(money.integerPlaces, 4);
    EXPECT_EQ(money.minimumIntegerDigits, 1);
    EXPECT_EQ(money.minimumFractionDigits, 2);
    EXPECT_EQ(money.maximumFractionDigits, 2);
    // Refused are strings without a digit place, a # after a 0 before the point, and a 0 after a #
    // behind it.
    for (const char* unusable : {"", "abc", "0#", "#.#0", "#0.00#0"})
        EXPECT_FALSE(parseNumberFormat(unusable)) << unusable;
}

struct tShowCase {
    const char* label;
    double value;
    const char* format;
    const tNumberParts* parts;
    const char* shown; // null: does not fit
};

class NumberShowing : public testing::TestWithParam<tShowCase> {};

TEST_P(NumberShowing, ShowsTheValueInTheFormatOrRefuses) {
    const tShowCase& c = GetParam();
    const std::optional<std::string> shown = formatNumber(c.value, formatOf(c.format), *c.parts);
    if (c.shown) {
        EXPECT_EQ(shown, std::string(c.shown));
    } else {
        // The message is built only when the check fails, and then shown does hold a text.
        EXPECT_FALSE(shown) << *shown;
    }
}

// Whether a value fits is decided after rounding: 999.996 becomes 1000.00, which needs four places
// where ##0 has three. The sign is also settled then, so -0.001 shows as 0.00. The product 1e308 *
// 10 is too large for a double and gives infinity.
INSTANTIATE_TEST_SUITE_P(Cases, NumberShowing,
                         testing::Values(tShowCase{"TwoDecimals", 3, "##0.00", &kDotParts, "3.00"},
                                         tShowCase{"Rounded", 2.345678, "##0.00", &kDotParts, "2.35"},
                                         tShowCase{"OptionalDecimalsDropped", 2.5, "##0.0#", &kDotParts, "2.5"},
                                         tShowCase{"GeneralFormat", 12.125, "##########0.##########", &kDotParts,
                                                   "12.125"},
                                         tShowCase{"Negative", -4.5, "##0.00", &kDotParts, "-4.50"},
                                         tShowCase{"NegativeZeroHasNoSign", -0.001, "##0.00", &kDotParts, "0.00"},
                                         tShowCase{"Grouped", 1234567.891, "#,###,##0.00", &kDotParts, "1,234,567.89"},
                                         tShowCase{"GroupedInTheLocale", 1234.5, "#,##0.00", &kCommaParts, "1.234,50"},
                                         tShowCase{"PrefixAndSuffix", 7, "$##0.00 each", &kDotParts, "$7.00 each"},
                                         tShowCase{"LeadingZeros", 7, "000", &kDotParts, "007"},
                                         tShowCase{"FitsExactly", 999, "##0", &kDotParts, "999"},
                                         tShowCase{"TooManyDigits", 1000, "##0", &kDotParts, nullptr},
                                         tShowCase{"RoundsUpOutOfTheFormat", 999.996, "##0.00", &kDotParts, nullptr},
                                         tShowCase{"NotANumber", std::nan(""), "##0.00", &kDotParts, nullptr},
                                         tShowCase{"Infinite", 1e308 * 10, "##0.00", &kDotParts, nullptr}),
                         [](const auto& info) { return std::string(info.param.label); });

struct tReadCase {
    const char* label;
    const char* text;
    const tNumberParts* parts;
    NumberReading reading;
    double value;
};

class NumberReadingTest : public testing::TestWithParam<tReadCase> {};

TEST_P(NumberReadingTest, ReadsExactlyByGuessOrNotAtAll) {
    const tReadCase& c = GetParam();
    // The format allows two to four decimals. Reading does not insist on the minimum, so 12.5 is
    // exact, but 1.234567 has too many and is a best guess that still keeps all its digits.
    const tReadNumber read = readNumber(c.text, formatOf("#,###,###,##0.00##"), *c.parts);
    EXPECT_EQ(read.reading, c.reading);
    // After a failure the value means nothing, so it is not compared.
    if (c.reading != NumberReading::failed) {
        EXPECT_DOUBLE_EQ(read.value, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberReadingTest,
    testing::Values(tReadCase{"Plain", "12.5", &kDotParts, NumberReading::exact, 12.5},
                    tReadCase{"Spaces", "  12.5 ", &kDotParts, NumberReading::exact, 12.5},
                    tReadCase{"Negative", "-3", &kDotParts, NumberReading::exact, -3},
                    tReadCase{"Grouped", "1,234.5", &kDotParts, NumberReading::exact, 1234.5},
                    tReadCase{"NoIntegerPart", ".5", &kDotParts, NumberReading::exact, 0.5},
                    tReadCase{"LocaleParts", "1.234,5", &kCommaParts, NumberReading::exact, 1234.5},
                    tReadCase{"SeparatorOutOfPlace", "12,34.5", &kDotParts, NumberReading::bestGuess, 1234.5},
                    tReadCase{"PlusSign", "+4", &kDotParts, NumberReading::bestGuess, 4},
                    tReadCase{"MoreDecimals", "1.234567", &kDotParts, NumberReading::bestGuess, 1.234567},
                    tReadCase{"Empty", "", &kDotParts, NumberReading::failed, 0},
                    tReadCase{"OnlyAMinus", "-", &kDotParts, NumberReading::failed, 0},
                    tReadCase{"Letters", "12a", &kDotParts, NumberReading::failed, 0},
                    tReadCase{"TwoPoints", "1.2.3", &kDotParts, NumberReading::failed, 0},
                    tReadCase{"OtherLocalesPoint", "1.5", &kCommaParts, NumberReading::bestGuess, 15}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(NumberFormats, FloatToStringUsesTheLocaleAndAnswersAQuestionMarkWhenItCannot) {
    // A default-constructed QLocale holds the current default, which is put back at the end
    // because it applies to the whole program.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(floatToString(3.0f), "3.00");
    // This text has no digit place, and in the next check 12345 needs five places where the format
    // has three. Both problems give the same question mark.
    EXPECT_EQ(Float2String(2.5, "no places"), "?");
    EXPECT_EQ(Float2String(12345, "##0"), "?");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Float2String(1234.5, "#,##0.00"), "1.234,50");
    QLocale::setDefault(previous);
}

} // namespace
