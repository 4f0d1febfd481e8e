/*
 * Builds date and time texts from a DateTimeRec or a time_t. The versions for the current moment
 * read the clock once and pass the result to their twins, so all fields of a text belong to the
 * same moment. Numeric styles are printed directly, while the two locale styles go through
 * strftime_l and are converted to Mac OS Roman.
 */
#include "utilities/text/DateTimeTexts.h"

#include "platform/toolbox/MacRoman.h"

#include <cstdio>
#include <locale.h>

namespace {

// Longer results are cut at 255 characters, the most a Str255 can hold.
template <typename... Args> Str255 formatted(const char* format, Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return Str255(text);
}

std::tm tmFromDate(const DateTimeRec& date) {
    // The C structure counts years from 1900 and months from 0, so March 2008 becomes tm_year 108
    // and tm_mon 2.
    std::tm fields{};
    fields.tm_year = date.year - 1900;
    fields.tm_mon = date.month - 1;
    fields.tm_mday = date.day;
    fields.tm_hour = date.hour;
    fields.tm_min = date.minute;
    fields.tm_sec = date.second;
    fields.tm_wday = date.dayOfWeek - 1;
    fields.tm_isdst = -1;
    return fields;
}

// The locale's names of days and months, by the environment's LC_TIME (read on every call,
// as the platform's date texts follow the system's current setting).
Str255 localeDate(const char* format, const DateTimeRec& date) {
    // An environment that names a locale the system lacks makes this fail, and the "C" names are
    // used instead. If that fails too, the text stays empty.
    locale_t locale = newlocale(LC_TIME_MASK, "", locale_t(0));
    if (!locale)
        locale = newlocale(LC_TIME_MASK, "C", locale_t(0));
    char text[256] = {0};
    const std::tm fields = tmFromDate(date);
    if (locale) {
        strftime_l(text, sizeof text, format, &fields, locale);
        freelocale(locale);
    }
    return Str255(utf8ToMacRoman(text));
}

} // namespace

short getStdCDateTime(char* buffer, const char* format) { return getStdCDateTime(buffer, format, std::time(nullptr)); }

short getStdCDateTime(char* buffer, const char* format, std::time_t when) {
    if (!buffer)
        return 0;
    buffer[0] = '\0';
    if (!format)
        format = "%Y%m%d%H%M%S";
    // strftime returns 0 for an empty result as well as for one that does not fit, so an empty
    // pattern is answered as a success before the call.
    if (format[0] == '\0')
        return 1;
    std::tm fields{};
    localtime_r(&when, &fields);
    if (std::strftime(buffer, kStdCDateTimeSize, format, &fields) == 0) {
        // The buffer's contents are unspecified after strftime returns 0, so it is emptied again.
        buffer[0] = '\0';
        return 0;
    }
    return 1;
}

Str255 getTimeString(const DateTimeRec& time) { return formatted("%d%02d%02d", time.hour, time.minute, time.second); }

Str255 getCurrentTimeString() {
    DateTimeRec now;
    GetTime(&now);
    return getTimeString(now);
}

Str255 getTimeString2(const DateTimeRec& time) {
    // Only hours above 12 are reduced: 14 gives 2, while 12 and 0 are printed as they are.
    const int hour = time.hour > 12 ? time.hour - 12 : time.hour;
    return formatted("%d:%02d:%02d%s", hour, time.minute, time.second, time.hour >= 12 ? "PM" : "AM");
}

Str255 getCurrentTimeString2() {
    DateTimeRec now;
    GetTime(&now);
    return getTimeString2(now);
}

Str255 getDateString(short style, const DateTimeRec& date) {
    switch (style) {
    case kDateMonthDayYear:
    case kDateMonthDayYear2:
        return formatted("%02d-%02d-%04d", date.month, date.day, date.year);
    case kDateYearMonthDay:
        return formatted("%04d-%02d-%02d", date.year, date.month, date.day);
    case kDateDigitsOnly:
        return formatted("%04d%02d%02d", date.year, date.month, date.day);
    case kDateLongLocal:
        // The "-" flag drops the padding, so the 7th reads "7" and not "07".
        return localeDate("%A, %B %-d, %Y", date);
    default:
        return localeDate("%a, %b %-d, %Y", date);
    }
}

Str255 getCurrentDateString(short style) {
    DateTimeRec today;
    GetTime(&today);
    return getDateString(style, today);
}

Str255 restyledDateString(const Str255& monthDayYear, short style) {
    const std::string_view text = monthDayYear.text();
    // Gives -1 when a character is not a digit, which the range tests below then refuse.
    const auto number = [&text](size_t at, size_t count) {
        int value = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    // Checking the length first keeps the fixed positions read by number() inside the text.
    if (text.size() != 10 || text[2] != '-' || text[5] != '-')
        return monthDayYear;
    DateTimeRec date;
    date.month = SInt16(number(0, 2));
    date.day = SInt16(number(3, 2));
    date.year = SInt16(number(6, 4));
    // "03-07-2008" gives 3, 7 and 2008 and is restyled; "0a-07-2008" gives month -1 and comes back
    // unchanged.
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31 || date.year < 0)
        return monthDayYear;
    return getDateString(style, date);
}
