/*
 * Measures ticks on a steady clock and converts between POSIX time, classic seconds and date
 * fields. Classic seconds hold local wall-clock time, so only the conversions to and from POSIX
 * time consult the time zone. Those between seconds and date fields use the UTC functions as plain
 * calendar arithmetic.
 */
#include "platform/toolbox/Clock.h"

#include <chrono>
#include <thread>

namespace {

// First use fixes the start, so a tick read during another file's static set-up is sound.
std::chrono::steady_clock::time_point startTime() {
    static const auto start = std::chrono::steady_clock::now();
    return start;
}

// Local wall-clock fields read as if they were UTC, which is what classic seconds count.
std::time_t wallClockAsUtc(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return timegm(&local);
}

} // namespace

UInt32 TickCount() {
    const auto elapsed = std::chrono::steady_clock::now() - startTime();
    // Multiplying before dividing keeps the precision: 50000 microseconds give 50000 * 60 /
    // 1000000 = 3 ticks.
    return static_cast<UInt32>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * 60 / 1000000);
}

void Delay(UInt32 ticks) {
    // Widened to 64 bits first, as the product soon exceeds 32 bits; 3 ticks sleep 50000
    // microseconds.
    std::this_thread::sleep_for(std::chrono::microseconds(std::int64_t(ticks) * 1000000 / 60));
}

UInt32 classicSecondsFromPosix(std::time_t t) {
    return static_cast<UInt32>(std::int64_t(wallClockAsUtc(t)) + kClassicEpochOffset);
}

std::time_t posixFromClassicSeconds(UInt32 seconds) {
    std::time_t wall = std::time_t(std::int64_t(seconds) - kClassicEpochOffset);
    std::tm fields{};
    gmtime_r(&wall, &fields);
    // -1 lets mktime work out whether daylight saving applies at that wall time; 0 would put
    // summer times off by the daylight saving shift.
    fields.tm_isdst = -1;
    return mktime(&fields);
}

void GetDateTime(UInt32* seconds) {
    if (seconds)
        *seconds = classicSecondsFromPosix(std::time(nullptr));
}

void SecondsToDate(UInt32 seconds, DateTimeRec* date) {
    if (!date)
        return;
    // Signed 64-bit arithmetic lets dates before 1970 go negative: 0 seconds becomes -2082844800,
    // which is 1 January 1904.
    std::time_t wall = std::time_t(std::int64_t(seconds) - kClassicEpochOffset);
    std::tm f{};
    gmtime_r(&wall, &f);
    *date = DateTimeRec{SInt16(f.tm_year + 1900), SInt16(f.tm_mon + 1), SInt16(f.tm_mday), SInt16(f.tm_hour),
                        SInt16(f.tm_min), SInt16(f.tm_sec), SInt16(f.tm_wday + 1)};
}

void DateToSeconds(const DateTimeRec* date, UInt32* seconds) {
    if (!date || !seconds)
        return;
    // `dayOfWeek` is not read, and timegm carries fields out of range: 32 January counts as 1
    // February.
    std::tm f{};
    f.tm_year = date->year - 1900;
    f.tm_mon = date->month - 1;
    f.tm_mday = date->day;
    f.tm_hour = date->hour;
    f.tm_min = date->minute;
    f.tm_sec = date->second;
    *seconds = static_cast<UInt32>(std::int64_t(timegm(&f)) + kClassicEpochOffset);
}

void GetTime(DateTimeRec* date) {
    UInt32 now = 0;
    GetDateTime(&now);
    SecondsToDate(now, date);
}
