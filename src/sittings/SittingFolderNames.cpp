/*
 * Turns a moment into the texts that name a sitting folder and recognises such names again.
 * dateText and timeText write the parts that dateTimeSittingFolderName joins; isDateText and
 * isTimeText read the same shapes back for isDateTimeSittingFolderName, so a change to one side
 * needs the matching change to the other. The last two functions work out from which moment a
 * folder counts as old. No state is kept between calls.
 */
#include "sittings/SittingFolderNames.h"

#include <cstdio>
#include <string>

namespace {

std::string twoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string dateText(const DateTimeRec& date) {
    char year[8];
    std::snprintf(year, sizeof year, "%04d", int(date.year));
    return twoDigits(date.month) + "-" + twoDigits(date.day) + "-" + year;
}

std::string timeText(const DateTimeRec& time) {
    const int hour = time.hour > 12 ? time.hour - 12 : time.hour;
    return std::to_string(hour) + ";" + twoDigits(time.minute) + ";" + twoDigits(time.second) +
           (time.hour < 12 ? " AM" : " PM");
}

// Reads `count` digits at `at` into *value; false when they are not all digits.
bool readDigits(std::string_view text, size_t at, size_t count, int* value) {
    if (at + count > text.size())
        return false;
    int result = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        result = result * 10 + (text[i] - '0');
    }
    *value = result;
    return true;
}

// "MM-DD-YYYY" exactly.
bool isDateText(std::string_view text) {
    int month = 0, day = 0, year = 0;
    return text.size() == 10 && readDigits(text, 0, 2, &month) && text[2] == '-' && readDigits(text, 3, 2, &day) &&
           text[5] == '-' && readDigits(text, 6, 4, &year) && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// "h;mm;ss AM" or "h;mm;ss PM", as timeText writes it: AM hours 0 to 11, PM hours 1 to 12.
bool isTimeText(std::string_view text) {
    if (text.size() != 10 && text.size() != 11)
        return false;
    // What follows the hour is 9 characters long, as in ";07;09 PM", so a length of 10 means one
    // hour digit and 11 means two. The fixed length of rest keeps the indexes below inside the
    // text.
    const size_t hourDigits = text.size() - 9;
    int hour = 0, minute = 0, second = 0;
    // timeText writes no leading zero, so "03;07;09 PM" is refused.
    if (!readDigits(text, 0, hourDigits, &hour) || (hourDigits == 2 && text[0] == '0'))
        return false;
    const std::string_view rest = text.substr(hourDigits);
    if (rest[0] != ';' || !readDigits(rest, 1, 2, &minute) || rest[3] != ';' || !readDigits(rest, 4, 2, &second) ||
        minute > 59 || second > 59)
        return false;
    const std::string_view half = rest.substr(6);
    if (half == " AM")
        return hour <= 11;
    if (half == " PM")
        return hour >= 1 && hour <= 12;
    return false;
}

} // namespace

void GetDateString(const DateTimeRec* date, Str32& text) { text.assign(date ? dateText(*date) : std::string()); }

void GetTimeString(const DateTimeRec* time, Str32& text) { text.assign(time ? timeText(*time) : std::string()); }

Str63 dateTimeSittingFolderName(SInt16 folderMode, const DateTimeRec& now) {
    const std::string date = dateText(now), time = timeText(now);
    const std::string name = folderMode == kSittingFolderDateFirst ? date + "-" + time : time + "-" + date;
    return Str63(name + kFolderMark);
}

bool isDateTimeSittingFolderName(std::string_view name, SInt16 folderMode) {
    // 22 is the shortest name: 10 for the date, 1 dash, 10 for a time with one hour digit, 1 mark.
    // It also keeps name[10] and the subtraction for dash in range.
    if (name.size() < 22 || name.back() != kFolderMark)
        return false;
    name.remove_suffix(1);
    if (folderMode == kSittingFolderDateFirst)
        return name[10] == '-' && isDateText(name.substr(0, 10)) && isTimeText(name.substr(11));
    // Counted from the end, because the time in front has 10 or 11 characters: 21 remaining
    // characters put the dash at 10, 22 put it at 11.
    const size_t dash = name.size() - 11;
    return name[dash] == '-' && isTimeText(name.substr(0, dash)) && isDateText(name.substr(dash + 1));
}

Str31 dateSittingFolderName(const DateTimeRec& now) {
    char year[8];
    std::snprintf(year, sizeof year, "%04d", int(now.year));
    return Str31(year + twoDigits(now.month) + twoDigits(now.day));
}

short oldSittingFolderAgeInDays(short ageChoice) {
    // Choice 8 gives index 7 and so 14 days; 0 or less is raised to index 1, which gives 2 days.
    const short index = ageChoice - 1 < 1 ? 1 : short(ageChoice - 1);
    if (index <= 6)
        return short(index + 1);
    switch (index) {
    case 7:
        return 14;
    case 8:
        return 30;
    case 9:
        return 60;
    default:
        return 90;
    }
}

UInt32 oldSittingFolderCutOff(UInt32 now, short days) {
    DateTimeRec date;
    SecondsToDate(now, &date);
    // Signed 64-bit arithmetic lets an early moment go below 0 instead of wrapping to a huge
    // UInt32. Held at 0, the cut-off has no creation date before it.
    const long long cutOff = (long long)now - (long long)days * 86400 - (long long)date.hour * 3600 - 3600;
    return cutOff < 0 ? 0 : UInt32(cutOff);
}
