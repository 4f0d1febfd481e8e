#pragma once
// Numbers as the operator types and reads them: a format string ("##0.00", "$#,##0.00") turned
// into a format, values shown in it, and texts read back as numbers, with the decimal point,
// thousands separator and minus sign of the system's locale (the number parts). The format
// string always uses '.' and ',' for the point and the separator; the parts replace them when a
// number is shown or read. Headless: the fields of the windows build on this.

#include <optional>
#include <string>
#include <string_view>

// The separators of a locale, each one character (UTF-8).
struct tNumberParts {
    std::string decimalPoint = ".";
    std::string thousandsSeparator = ",";
    std::string minusSign = "-";
};

// The parts of the program's locale (QLocale's default, the system's unless changed).
tNumberParts systemNumberParts();

// A format string: an optional literal prefix, the integer places ('#' an optional digit, '0' a
// digit always shown, ',' anywhere among them grouping by thousands), optionally '.' and the
// fraction places ('0's, then '#'s), and an optional literal suffix.
struct tNumberFormat {
    std::string prefix;
    std::string suffix;
    int integerPlaces = 1;
    int minimumIntegerDigits = 0;
    bool grouped = false;
    int minimumFractionDigits = 0;
    int maximumFractionDigits = 0;
};

// The format of the string; nothing when it has no digit places or places out of order.
std::optional<tNumberFormat> parseNumberFormat(std::string_view formatString);

// The format that reads what operators type: many places, no grouping.
inline constexpr std::string_view kGeneralNumberFormat = "##########0.##########";

// The value in the format; nothing when it does not fit (more integer digits than places, not a
// finite number).
std::optional<std::string> formatNumber(double value, const tNumberFormat& format, const tNumberParts& parts);

// Reading a text: exact when it matches the format, best guess when it is a number written
// otherwise (a '+', separators out of place, more fraction digits, the prefix or suffix missing),
// failed when it is no number.
enum class NumberReading { exact, bestGuess, failed };
struct tReadNumber {
    NumberReading reading = NumberReading::failed;
    double value = 0.0;
};
tReadNumber readNumber(std::string_view text, const tNumberFormat& format, const tNumberParts& parts);

// The value in the format string with the system's parts; "?" when the format string or the
// value cannot be used.
std::string Float2String(double value, std::string_view formatString);
// A value with two decimals ("##0.00").
std::string floatToString(float value);
