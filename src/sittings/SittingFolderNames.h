#pragma once
// The names of sitting folders: the date and time texts of a sitting, the date-time folder name
// built from them, the test that tells such a name from any other, and the age after which old
// sitting folders are removed. Every text is Mac OS Roman; each takes the moment it names, so
// names can be checked for any day.

#include "platform/toolbox/Clock.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <string_view>

// Folder modes of the start-sitting settings.
enum : SInt16 {
    kSittingFolderDateFirst = 1, // a date-time name, the date first
    kSittingFolderTimeFirst = 2, // any mode but 1, 3, 4 and 5 names the folder this way
    kSittingFolderNamed = 3,
    kSittingFolderChosen = 4,
    kSittingFolderTemporary = 5,
};

// The comment every sitting folder this program makes carries.
inline constexpr std::string_view kSittingFolderComment = "Vorn1000 Folder";
// The temporary sitting folder beside the program (Mac OS Roman).
inline constexpr std::string_view kTemporarySittingFolderName = "VORN TEMP FOLDER";
inline constexpr std::string_view kMainImagesFolderName = "MAIN IMAGES FOLDER \xC4";
// The last character of a date-time folder name: "ƒ".
inline constexpr char kFolderMark = '\xC4';

// "03-07-2026": month and day with two digits, the year in full.
void GetDateString(const DateTimeRec* date, Str32& text);
// "3;07;09 PM": hours above 12 lose 12 (0 and 12 stay), no leading zero; " AM" below 12.
void GetTimeString(const DateTimeRec* time, Str32& text);

// The date-time folder name of the moment: date, "-", time and "ƒ" in mode 1; time, "-", date
// and "ƒ" in every other mode.
Str63 dateTimeSittingFolderName(SInt16 folderMode, const DateTimeRec& now);
// Whether the name is one that dateTimeSittingFolderName makes in that mode, for some moment.
bool isDateTimeSittingFolderName(std::string_view macName, SInt16 folderMode);

// The named folder's date name of folder-name option 2: "20260307".
Str31 dateSittingFolderName(const DateTimeRec& now);

// The age in days of the age choice: choices below 3 give 2, 3 to 7 give the choice, 8 gives
// 14, 9 gives 30, 10 gives 60, anything larger 90.
short oldSittingFolderAgeInDays(short ageChoice);
// Folders created before this moment (classic seconds) are old: `days` days, the hours of the
// day so far and one hour more before now (7 days at 14:25 gives 23:25 eight days back).
UInt32 oldSittingFolderCutOff(UInt32 now, short days);
