#pragma once
// Dates and times as the operator types and reads them, in the formats of the program's locale
// (QLocale's default, the system's unless changed). Values are classic seconds: since 1 January
// 1904, wall-clock time, 64-bit. Headless: the date and time fields of the windows build on it.

#include "platform/toolbox/MacTypes.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <optional>
#include <string>
#include <string_view>

using ClassicDateTime = SInt64;

// The forms a date is shown in; only the short form is read back.
enum class DateForm : signed char { shortDate = 0, longDate = 1, abbreviatedDate = 2 };

ClassicDateTime classicDateTime(QDate date, QTime time = QTime(0, 0));
QDate dateOfClassic(ClassicDateTime value);
QTime timeOfClassic(ClassicDateTime value);

std::string formatDate(ClassicDateTime value, DateForm form, const QLocale& locale = QLocale());
std::string formatTime(ClassicDateTime value, bool wantSeconds, const QLocale& locale = QLocale());

// The whole text as a date in the locale's short form (a two-digit year is taken within
// 1950–2049, a four-digit year as typed); nothing for anything else: a long form, leftover
// characters, other separators, a day that does not exist.
std::optional<QDate> readShortDate(std::string_view text, const QLocale& locale = QLocale());
// The whole text as a time in the locale's short form, with or without seconds.
std::optional<QTime> readTime(std::string_view text, const QLocale& locale = QLocale());
