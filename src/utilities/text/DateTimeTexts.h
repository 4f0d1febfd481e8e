#pragma once
// Date and time texts in local time. Each text made from the current time has a twin that
// takes the time, so the texts can be checked for any moment.

#include "platform/toolbox/Clock.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <ctime>

// The size of the caller's buffer for getStdCDateTime, terminator included.
inline constexpr size_t kStdCDateTimeSize = 80;

// Formats the local time with a strftime pattern (null: "%Y%m%d%H%M%S") into a buffer of
// kStdCDateTimeSize bytes. 1 when written; 0 when the text does not fit or the buffer is
// null, with the buffer left empty.
short getStdCDateTime(char* buffer, const char* format);
short getStdCDateTime(char* buffer, const char* format, std::time_t when);

// Hours (no leading zero), minutes and seconds without separators: 9:05:07 gives "90507".
Str255 getTimeString(const DateTimeRec& time);
Str255 getCurrentTimeString();

// Twelve-hour clock: "2:05:07PM"; midnight reads "0:00:00AM", noon "12:00:00PM".
Str255 getTimeString2(const DateTimeRec& time);
Str255 getCurrentTimeString2();

enum : short {
    kDateMonthDayYear = 0, // "03-07-2008", as style 3
    kDateLongLocal = 1,    // the locale's long date
    kDateShortLocal = 2,   // the locale's abbreviated date, also for unknown styles
    kDateMonthDayYear2 = 3,
    kDateYearMonthDay = 4, // "2008-03-07"
    kDateDigitsOnly = 99,  // "20080307"
};

// The date by style. The locale texts follow the environment's LC_TIME.
Str255 getDateString(short style, const DateTimeRec& date);
Str255 getCurrentDateString(short style);
// A date written "MM-DD-YYYY" (a sitting's date) in that style; the text as it is when it is
// not such a date.
Str255 restyledDateString(const Str255& monthDayYear, short style);
