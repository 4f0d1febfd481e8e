/*
 * Checks the pure naming and age rules of sitting folders with fixed moments and no disk. The
 * names built from a moment are compared with literal texts, then given back to the function that
 * recognises them, so that building and recognising cannot drift apart. The last tests cover the
 * age limit and the cut-off time.
 */
#include "sittings/SittingFolderNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

DateTimeRec moment(int year, int month, int day, int hour, int minute, int second) {
    DateTimeRec date;
    date.year = SInt16(year), date.month = SInt16(month), date.day = SInt16(day);
    date.hour = SInt16(hour), date.minute = SInt16(minute), date.second = SInt16(second);
    return date;
}

// One byte, because text() gives the name in its own encoding; ƒ is C4 in Mac Roman, while names
// on the disk use UTF-8.
const std::string kMark = "\xC4";

TEST(SittingFolderNames, DateAndTimeTexts) {
    struct Case {
        const char* label;
        DateTimeRec when;
        const char* date;
        const char* time;
    };
    // Hour 0 is written 0 AM and not 12 AM, noon stays 12 PM, and 15 becomes 3 PM without a
    // leading zero. Minutes and seconds keep two digits.
    const Case cases[] = {
        {"afternoon", moment(2026, 3, 7, 15, 7, 9), "03-07-2026", "3;07;09 PM"},
        {"after midnight", moment(2026, 12, 31, 0, 5, 0), "12-31-2026", "0;05;00 AM"},
        {"half past noon", moment(2026, 1, 1, 12, 30, 0), "01-01-2026", "12;30;00 PM"},
        {"before noon", moment(1999, 10, 10, 11, 59, 59), "10-10-1999", "11;59;59 AM"},
    };
    for (const Case& c : cases) {
        Str32 date, time;
        GetDateString(&c.when, date);
        GetTimeString(&c.when, time);
        EXPECT_EQ(std::string(date.text()), c.date) << c.label;
        EXPECT_EQ(std::string(time.text()), c.time) << c.label;
    }
}

TEST(SittingFolderNames, DateTimeFolderNameByMode) {
    const DateTimeRec when = moment(2026, 3, 7, 15, 7, 9);
    EXPECT_EQ(std::string(dateTimeSittingFolderName(1, when).text()), "03-07-2026-3;07;09 PM" + kMark);
    // Mode 1 alone puts the date first; the others, a negative one included, fall to time first.
    for (SInt16 mode : {0, 2, 6, -1})
        EXPECT_EQ(std::string(dateTimeSittingFolderName(mode, when).text()), "3;07;09 PM-03-07-2026" + kMark)
            << "mode " << mode;
    EXPECT_EQ(std::string(dateSittingFolderName(when).text()), "20260307");
}

// The test agrees with the names built, in every mode: what a mode builds it accepts, and the
// other order only where that mode would build it.
TEST(SittingFolderNames, NamesBuiltAreRecognisedInTheirOwnMode) {
    const DateTimeRec moments[] = {moment(2026, 12, 10, 9, 30, 0), moment(2026, 1, 2, 0, 0, 0),
                                   moment(2030, 11, 30, 12, 0, 1), moment(2026, 7, 4, 23, 59, 59)};
    for (SInt16 mode : {0, 1, 2, 3, 4, 5, 7}) {
        for (const DateTimeRec& when : moments) {
            const Str63 built = dateTimeSittingFolderName(mode, when);
            EXPECT_TRUE(isDateTimeSittingFolderName(built.text(), mode)) << built.toUtf8() << " mode " << mode;
            // Mode 1 is tested against 2 and the rest against 1, so the mode asked about is one
            // that builds the opposite order.
            const SInt16 otherOrder = mode == 1 ? 2 : 1;
            EXPECT_FALSE(isDateTimeSittingFolderName(built.text(), otherOrder)) << built.toUtf8();
        }
    }
}

TEST(SittingFolderNames, OtherNamesAreNotSittingFolderNames) {
    struct Case {
        std::string name;
        SInt16 mode;
    };
    // Most rows spoil one part of a name that would otherwise pass. The hour rows follow from the
    // way names are written: 12 goes with PM and 0 with AM.
    const Case cases[] = {
        {"Holiday" + kMark, 1},
        {"Holiday" + kMark, 2},
        {"12-10-2026-9;30;00 AM", 1},          // no mark
        {"12-10-2026-9;30;00 AMx", 1},         // another last character
        {"12-10-2026-9;30;00 XM" + kMark, 1},  // neither AM nor PM
        {"13-10-2026-9;30;00 AM" + kMark, 1},  // no month 13
        {"12-10-2026-12;30;00 AM" + kMark, 1}, // 12 is written PM
        {"12-10-2026-0;30;00 PM" + kMark, 1},  // 0 is written AM
        {"12-10-2026-09;30;00 AM" + kMark, 1}, // no leading zero
        {"12-10-2026-9;60;00 AM" + kMark, 1},
        {"ab-cd-efgh-9;30;00 AM" + kMark, 1}, // dashes right, digits wrong
        {"xx-xx-xxxxx-xx-xx" + kMark, 3},     // the dashes of the old test, nothing else
        {"9;30;00 AM-12-10-2026" + kMark + "x", 2},
        {"", 1},
        {kMark, 2},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(isDateTimeSittingFolderName(c.name, c.mode)) << c.name << " mode " << c.mode;
}

TEST(SittingFolderNames, AgeOfOldSittingFolders) {
    // Choices up to 2 give 2 days, 3 and 7 stand for themselves, 8 to 10 step up to 60, and from
    // 11 on it stays at 90.
    const std::pair<short, short> cases[] = {{-5, 2}, {0, 2},  {1, 2},   {2, 2},   {3, 3},   {7, 7},
                                             {8, 14}, {9, 30}, {10, 60}, {11, 90}, {12, 90}, {400, 90}};
    for (const auto& [choice, days] : cases)
        EXPECT_EQ(oldSittingFolderAgeInDays(choice), days) << "choice " << choice;
}

TEST(SittingFolderNames, CutOffCountsWholeDaysFromTheHourBefore) {
    UInt32 now = 0;
    const DateTimeRec when = moment(2026, 3, 20, 14, 25, 0);
    DateToSeconds(&when, &now);
    UInt32 expected = 0;
    // 20 March 14:25 less 15 hours, the 14 of the clock and one more, is 19 March 23:25; seven
    // days earlier is 12 March 23:25. The minutes are kept.
    const DateTimeRec eighthDayBack = moment(2026, 3, 12, 23, 25, 0);
    DateToSeconds(&eighthDayBack, &expected);
    EXPECT_EQ(oldSittingFolderCutOff(now, 7), expected);
    // 100 seconds is less than seven days, 604800 seconds, so an unsigned subtraction would wrap
    // to a huge cut-off; 0 is expected.
    EXPECT_EQ(oldSittingFolderCutOff(100, 7), 0u) << "never before the epoch";
}

} // namespace
