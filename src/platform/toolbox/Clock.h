#pragma once
// Ticks (1/60 s) and the classic calendar date: seconds since 1 January 1904, local time.

#include "platform/toolbox/MacTypes.h"

#include <ctime>

// Ticks since the program started; wraps like the platform's 32-bit counter.
UInt32 TickCount();
// Sleeps for the given number of ticks.
void Delay(UInt32 ticks);

struct DateTimeRec {
    SInt16 year = 0;
    SInt16 month = 0;      // 1-12
    SInt16 day = 0;        // 1-31
    SInt16 hour = 0;       // 0-23
    SInt16 minute = 0;
    SInt16 second = 0;
    SInt16 dayOfWeek = 0;  // 1 = Sunday ... 7 = Saturday
};

// Seconds between 1 January 1904 and 1 January 1970.
inline constexpr UInt32 kClassicEpochOffset = 2082844800u;

// The current local time as classic seconds.
void GetDateTime(UInt32* seconds);
void SecondsToDate(UInt32 seconds, DateTimeRec* date);
void DateToSeconds(const DateTimeRec* date, UInt32* seconds);
void GetTime(DateTimeRec* date);

// Classic seconds (local wall-clock time) to and from POSIX time.
UInt32 classicSecondsFromPosix(std::time_t t);
std::time_t posixFromClassicSeconds(UInt32 seconds);
