/*
 * Builds file base names and sitting-folder names from the naming settings. The functions without
 * a time argument read the clock once and pass that moment to their twins, so all parts of a name
 * share it. A scheme or a set of switches selects the parts, a helper joins them, and composedName
 * then cuts the result to 31 characters and makes it usable as a file name. The summary function
 * describes the same schemes for display and can also correct the record it is given.
 */
#include "preferences/general/BaseNameComposition.h"

#include "preferences/general/InputSettings.h"
#include "preferences/general/InternetUploadSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/naming/ImageFileNames.h"
#include "utilities/text/DateTimeTexts.h"

#include <cstdio>

namespace {

constexpr size_t kComposedNameLimit = 31;
constexpr SInt32 kLastStartingNumber = 999999;

// The source in place until another is installed; it lets the caller call the source without a
// null test.
Str63 noSittingFolderName() { return {}; }

DateTimeRec currentTime() {
    DateTimeRec now;
    GetTime(&now);
    return now;
}

// Within 31 characters and usable as one file or folder name; empty stays empty.
Str31 composedName(std::string_view text) {
    if (text.empty())
        return {};
    return Str31(safeFileNameComponent(text.substr(0, std::min(text.size(), kComposedNameLimit)), kComposedNameLimit));
}

struct tNameParts {
    bool useText = false;
    std::string_view text;
    bool useDate = false;
    bool useLocation = false;
};

// Text, date and location id joined by "_" where the parts before are not empty.
std::string composeCustomName(const tNameParts& parts, const DateTimeRec& now) {
    // With text "Spring", the date March 5, 2024 and a location id text of "0007", all switched
    // on, the result is "Spring_03-05-2024_0007".
    std::string name;
    if (parts.useText)
        name = parts.text;
    if (parts.useDate) {
        if (!name.empty())
            name += '_';
        name += getDateString(kDateMonthDayYear, now).text();
    }
    if (parts.useLocation) {
        // The date switch alone is enough for this separator. With the date off and the text
        // switched on but empty, the name is still empty here, so the location id stands alone
        // with no leading "_".
        if (parts.useDate || !name.empty())
            name += '_';
        name += getLocationIDString(true).text();
    }
    return name.substr(0, std::min<size_t>(name.size(), 255));
}

// The leading zero keeps each time part two digits wide: 7 gives "07".
std::string twoDigits(SInt16 value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", int(value));
    return text;
}

std::string sittingFolderBaseName(const DateTimeRec& now) {
    // get() returns the installed function and the second parentheses call it.
    const Str63 folderName = gSittingFolderNameSource.get()();
    std::string name(folderName.text().substr(0, std::min(folderName.length(), kComposedNameLimit)));
    // At 9:05:07 this appends "090507". The six digits stay whole after folder names of up to 25
    // characters, since composedName cuts the joined name at 31.
    if (getMyBaseNamePrefs()->numberingMode == kNumberingModeFolderAndTime)
        name += twoDigits(now.hour) + twoDigits(now.minute) + twoDigits(now.second);
    return name;
}

std::string dateCodedBaseName(const DateTimeRec& now) {
    Str255 prefix;
    // A non-zero result means that no prefix was formed; the empty string then passes through
    // composedName unchanged.
    if (formBexaBasePrefix(prefix, now, getMyInternetUploadPrefs()->locationNumber) != 0)
        return {};
    return std::string(prefix.text());
}

std::string quoted(std::string_view label, std::string_view example) {
    return std::string(label) + '"' + std::string(example) + '"';
}

} // namespace

Str31 getBaseNameNew(const tBaseNameStruct* record) { return getBaseNameNew(record, currentTime()); }

Str31 getBaseNameNew(const tBaseNameStruct* record, const DateTimeRec& now) {
    if (record == nullptr)
        return {};
    switch (record->scheme) {
    case kBaseNameSchemeFixedText:
        return composedName(record->fixedText.text());
    case kBaseNameSchemeSittingFolder:
        return composedName(sittingFolderBaseName(now));
    case kBaseNameSchemeCustom1:
        // Returned directly because that function has already applied composedName.
        return formCustom1BaseNameType(record, now);
    case kBaseNameSchemeDateCoded:
        return composedName(dateCodedBaseName(now));
    // The original-name, Custom3 and date-time schemes end here too, so a caller gets an empty
    // name for them and not an error.
    default:
        return {};
    }
}

Str31 formCustom1BaseNameType(const tBaseNameStruct* record) { return formCustom1BaseNameType(record, currentTime()); }

Str31 formCustom1BaseNameType(const tBaseNameStruct* record, const DateTimeRec& now) {
    if (record == nullptr)
        return {};
    // The braces fill tNameParts by position: text switch, text, date switch, location switch. The
    // text is a view into the record, which has to stay unchanged until the name is composed.
    return composedName(composeCustomName({record->custom1UseText != 0, record->custom1Text.text(),
                                           record->custom1UseDate != 0, record->custom1UseLocation != 0},
                                          now));
}

Str31 getCustomFolderName() { return getCustomFolderName(currentTime()); }

Str31 getCustomFolderName(const DateTimeRec& now) {
    const tStartSittingPrefStruct& prefs = *getMyStartSittingPrefs();
    return composedName(composeCustomName({prefs.folderNameUseText != 0, prefs.folderNameText.text(),
                                           prefs.folderNameUseDate != 0, prefs.folderNameUseLocation != 0},
                                          now));
}

Str31 FormDefaultSittingFolderName() { return FormDefaultSittingFolderName(currentTime()); }

Str31 FormDefaultSittingFolderName(const DateTimeRec& now) {
    const tStartSittingPrefStruct& prefs = *getMyStartSittingPrefs();
    // Any mode other than 0 selects the composed name, not just 1.
    if (prefs.folderNameMode != 0)
        return getCustomFolderName(now);
    return composedName(prefs.fixedFolderName.text());
}

std::string baseNameOptionSummary(tCopyImagesPref* record) { return baseNameOptionSummary(record, currentTime()); }

std::string baseNameOptionSummary(tCopyImagesPref* record, const DateTimeRec& now) {
    if (record == nullptr)
        return {};
    tBaseNameStruct& baseName = record->baseName;
    // Gives the quoted example something visible when the name is empty.
    auto orEmpty = [](const Str31& name) {
        return name.empty() ? std::string("(Empty String)") : std::string(name.text());
    };
    std::string line;
    switch (baseName.scheme) {
    case kBaseNameSchemeFixedText:
        line = quoted("Default Text String: ", orEmpty(Str31::fromPascal(baseName.fixedText)));
        break;
    case kBaseNameSchemeSittingFolder:
        line = "Sitting Folder Name";
        break;
    case kBaseNameSchemeCustom1:
        line = quoted("Custom1: ", orEmpty(formCustom1BaseNameType(&baseName, now)));
        break;
    case kBaseNameSchemeDateCoded:
        line = "Custom2 (Orlendax): \"MDYYLLLLNNNNN.EXT\"";
        break;
    case kBaseNameSchemeOriginalName:
        line = "Original Image Name";
        break;
    case kBaseNameSchemeCustom3:
        line = "Custom3 (Orlendax)";
        break;
    case kBaseNameSchemeDateTime:
        line = "Custom4 \"YYYYMMDDHHMMSS_n.ext\"";
        break;
    default:
        line = "Undefined Option - Please Edit Base Name Option =>";
        // The reason the record is not const: this call still returns the "Undefined" line, but
        // the next one finds Custom1 and shows its example.
        baseName.scheme = kBaseNameSchemeCustom1;
        break;
    }
    // Tested after the switch, so an undefined scheme is corrected in school photography mode as
    // well, though its line is replaced.
    if (IsSchoolPhotographyMode())
        line = "( School Photography Mode )";
    return line;
}

// Zero is kept as it is: -5 gives 1, 0 gives 0 and 1200000 gives 999999.
SInt32 startingNumberInRange(SInt32 number) {
    if (number < 0)
        return 1;
    return std::min(number, kLastStartingNumber);
}

// constinit has the default source in place before any dynamic initialization runs, so start-up
// code in other places can install its own.
constinit vorn::Installed<SittingFolderNameSource> gSittingFolderNameSource{noSittingFolderName};
