/*
 * Keeps the one global log-file record, gives it factory values, moves it to and from a stream and
 * builds the name of a day's log file. The shorter getLogFileName passes the global location name
 * and the current date to the longer one, which does the work. Writer and reader must handle the
 * fields in the same order, because nothing here marks where one field ends and the next begins.
 */
#include "preferences/general/LogFileSettings.h"

#include "platform/streams/CStream_AC.h"
#include "settings/FolderChoiceStream.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/text/DateTimeTexts.h"

#include <string>

namespace {

tLogFilePrefs gLogFilePrefs;

} // namespace

tLogFilePrefs* getMyLogFilePrefs() { return &gLogFilePrefs; }

bool setMyLogFilePrefToFactoryDefaults(tLogFilePrefs* record) {
    if (record == nullptr)
        return false;
    *record = tLogFilePrefs{};
    // Set after the whole record is replaced, since that assignment would overwrite it.
    record->logFolder.aliasID = kLogFolderAliasID;
    record->locationName.assign("Location 1");
    return true;
}

void validateLogFilePrefs(tLogFilePrefs*) {}

Str255 getLogFileName(ConstStringPtr locationName, const DateTimeRec& date) {
    const std::string_view location = pascalText(locationName);
    std::string name;
    // An empty location drops the underscore too, so the name starts with the date; "Location 1"
    // puts "Location 1_" before it.
    if (!location.empty())
        name.append(location).append("_");
    name.append(getDateString(kDateMonthDayYear2, date).text()).append(".log");
    return Str255(safeFileNameComponent(name));
}

Str255 getLogFileName() {
    DateTimeRec today;
    GetTime(&today);
    return getLogFileName(gLogFilePrefs.locationName, today);
}

void writeLogFilePrefs(CStream_AC& stream, const tLogFilePrefs& record) {
    writeFolderFSSpec(stream, record.logFolder);
    stream.WriteBytes(record.locationName.bytes, sizeof record.locationName.bytes);
    stream.WriteInteger(record.keepPrintLog);
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

void readLogFilePrefs(CStream_AC& stream, tLogFilePrefs& record) {
    readFolderFSSpec(stream, record.logFolder);
    stream.ReadBytes(record.locationName.bytes, sizeof record.locationName.bytes);
    // Raw bytes from outside: a length beyond the field would read past it.
    if (record.locationName.bytes[0] > Str31::kCapacity)
        record.locationName.bytes[0] = Str31::kCapacity;
    record.keepPrintLog = stream.ReadInteger();
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}
