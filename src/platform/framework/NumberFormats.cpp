/*
 * Turns format strings into tNumberFormat values and uses them in both directions: formatNumber
 * writes a double as text, and readNumber turns text into a double with a verdict on how well it
 * matched. The locale's separators are passed in as parts, so neither function asks for the locale
 * itself. Float2String chains the parser, the system's parts and the writer, and answers "?" when
 * parsing or writing fails.
 */
#include "platform/framework/NumberFormats.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

bool isPlace(char c) { return c == '#' || c == '0'; }

bool startsWith(std::string_view text, std::string_view start) {
    // An empty start must not match: an empty thousands separator would match without using up
    // text, and the loop in readNumber would not end.
    return !start.empty() && text.substr(0, start.size()) == start;
}

bool endsWith(std::string_view text, std::string_view end) {
    return !end.empty() && text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string grouped(const std::string& digits, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes where the digits left are a multiple of three: "1234567" gets one with
        // six left and one with three left, giving 1,234,567. The test on i keeps "123" from
        // starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

// Takes a leading minus sign (the locale's or '-') off the text.
bool takeMinus(std::string_view& text, const tNumberParts& parts) {
    for (std::string_view minus : {std::string_view(parts.minusSign), std::string_view("-")})
        if (startsWith(text, minus)) {
            text.remove_prefix(minus.size());
            return true;
        }
    return false;
}

} // namespace

tNumberParts systemNumberParts() {
    const QLocale locale;
    return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString(),
            locale.negativeSign().toStdString()};
}

std::optional<tNumberFormat> parseNumberFormat(std::string_view formatString) {
    tNumberFormat format;
    size_t i = 0;
    while (i < formatString.size() && !isPlace(formatString[i]) && formatString[i] != ',' && formatString[i] != '.')
        format.prefix += formatString[i++];
    int places = 0;
    // "$#,##0.00" gives the prefix "$", four integer places of which one is required, grouping,
    // and two fraction digits as both minimum and maximum. A comma only sets the flag; its
    // position is not kept.
    for (; i < formatString.size() && (isPlace(formatString[i]) || formatString[i] == ','); ++i) {
        if (formatString[i] == ',') {
            format.grouped = true;
            continue;
        }
        ++places;
        if (formatString[i] == '0')
            ++format.minimumIntegerDigits;
        else if (format.minimumIntegerDigits > 0)
            return std::nullopt; // "0#": an optional place after a required one
    }
    format.integerPlaces = places;
    if (i < formatString.size() && formatString[i] == '.') {
        for (++i; i < formatString.size() && isPlace(formatString[i]); ++i) {
            if (formatString[i] == '0') {
                // The maximum is ahead of the minimum only once a '#' has been read, so a '0'
                // after that is out of order.
                if (format.maximumFractionDigits > format.minimumFractionDigits)
                    return std::nullopt; // ".#0"
                ++format.minimumFractionDigits;
            }
            ++format.maximumFractionDigits;
        }
    }
    format.suffix = std::string(formatString.substr(i));
    // Placeholders left over here mean a malformed string: "0.0.0" leaves the suffix ".0" and is
    // refused.
    for (char c : format.suffix)
        if (isPlace(c) || c == ',' || c == '.')
            return std::nullopt;
    if (format.integerPlaces == 0 && format.maximumFractionDigits == 0)
        return std::nullopt;
    return format;
}

std::optional<std::string> formatNumber(double value, const tNumberFormat& format, const tNumberParts& parts) {
    if (!std::isfinite(value))
        return std::nullopt;
    // The largest double has 309 integer digits, which fit with room for a fraction; the length
    // check refuses what is still too long.
    char buffer[400];
    // The sign is left out here and added at the end, once it is known whether the value rounded
    // to zero.
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", format.maximumFractionDigits, std::fabs(value));
    if (length <= 0 || size_t(length) >= sizeof buffer)
        return std::nullopt;
    const std::string_view text(buffer, size_t(length));
    const size_t point = text.find('.');
    std::string integer(text.substr(0, point));
    std::string fraction(point == std::string_view::npos ? std::string_view() : text.substr(point + 1));
    // Optional places lose their trailing zeros: 1.5 in "0.0##" is written as "1.500" and cut back
    // to "1.5".
    while (fraction.size() > size_t(format.minimumFractionDigits) && fraction.back() == '0')
        fraction.pop_back();
    // Judged on the rounded digits: -0.001 with two decimals is "0.00" and gets no minus sign.
    const bool zero =
        integer.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
    // A lone "0" becomes empty here, so it uses no place; the padding below puts back the required
    // zeros. 0.5 in "##0.00" thus ends as "0.50".
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
    // Rounding came first, so 999.999 in "##0.00" has become 1000.00 and no longer fits three
    // places.
    if (int(integer.size()) > format.integerPlaces)
        return std::nullopt;
    if (int(integer.size()) < format.minimumIntegerDigits)
        integer.insert(0, size_t(format.minimumIntegerDigits) - integer.size(), '0');
    // Zero in "###" would otherwise show no digit at all.
    if (integer.empty() && fraction.empty())
        integer.push_back('0');
    std::string out;
    // The minus goes before the prefix: -5 in "$0" shows as "-$5".
    if (value < 0 && !zero)
        out += parts.minusSign;
    out += format.prefix;
    out += format.grouped ? grouped(integer, parts.thousandsSeparator) : integer;
    if (!fraction.empty())
        out += parts.decimalPoint + fraction;
    out += format.suffix;
    return out;
}

tReadNumber readNumber(std::string_view text, const tNumberFormat& format, const tNumberParts& parts) {
    text = trimmed(text);
    bool guessed = false;
    bool negative = takeMinus(text, parts);
    if (!negative && !text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        guessed = true;
    }
    if (!format.prefix.empty()) {
        if (startsWith(text, format.prefix))
            text.remove_prefix(format.prefix.size());
        else
            guessed = true;
    }
    // Accepts the minus after the prefix too, so "$-5" reads like "-$5". It is skipped when one
    // was taken already, so "--5" fails in the digit loop.
    if (!negative)
        negative = takeMinus(text, parts);
    if (!format.suffix.empty()) {
        if (endsWith(text, format.suffix))
            text.remove_suffix(format.suffix.size());
        else
            guessed = true;
    }
    text = trimmed(text);

    std::string integer;
    std::string fraction;
    std::vector<size_t> groupStarts; // the integer digits before each separator
    bool inFraction = false;
    while (!text.empty()) {
        const char c = text.front();
        if (c >= '0' && c <= '9') {
            (inFraction ? fraction : integer) += c;
            text.remove_prefix(1);
        } else if (startsWith(text, parts.decimalPoint) && !inFraction) {
            inFraction = true;
            text.remove_prefix(parts.decimalPoint.size());
        } else if (startsWith(text, parts.thousandsSeparator) && !inFraction) {
            // "1,234,567" records 1 and 4, with 7 digits in the end.
            groupStarts.push_back(integer.size());
            text.remove_prefix(parts.thousandsSeparator.size());
        } else {
            return {};
        }
    }
    if (integer.empty() && fraction.empty())
        return {};
    if (!groupStarts.empty()) {
        // The first group needs one to three digits and the later ones exactly three. "12,34"
        // records 2 with 4 digits in all, so its last group has two: it still reads as 1234, but
        // as a best guess. Without grouping in the format, a separator makes the reading a guess
        // too.
        bool wellGrouped = format.grouped && groupStarts.front() >= 1 && groupStarts.front() <= 3;
        for (size_t k = 0; k < groupStarts.size(); ++k) {
            const size_t next = k + 1 < groupStarts.size() ? groupStarts[k + 1] : integer.size();
            wellGrouped = wellGrouped && next - groupStarts[k] == 3;
        }
        guessed = guessed || !wellGrouped;
    }
    // Extra digits are kept in the value: "1.234" under "##0.00" reads as 1.234, a best guess.
    if (int(fraction.size()) > format.maximumFractionDigits)
        guessed = true;
    // Rebuilt with '.' because std::from_chars ignores the locale; ".5" becomes "0.5" and "5."
    // becomes "5". A number beyond the range of a double is reported as an error and fails.
    const std::string plain = (integer.empty() ? "0" : integer) + (fraction.empty() ? "" : "." + fraction);
    double value = 0.0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size())
        return {};
    return {guessed ? NumberReading::bestGuess : NumberReading::exact, negative ? -value : value};
}

std::string Float2String(double value, std::string_view formatString) {
    const std::optional<tNumberFormat> format = parseNumberFormat(formatString);
    if (!format)
        return "?";
    return formatNumber(value, *format, systemNumberParts()).value_or("?");
}

// Three integer places mean that values which round to 1000.00 or more, of either sign, give "?".
std::string floatToString(float value) { return Float2String(value, "##0.00"); }
