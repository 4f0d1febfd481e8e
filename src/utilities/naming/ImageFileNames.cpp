/*
 * Forms image file names from a base, a number and an extension, takes such names apart, and finds
 * names still free in a folder. The naming preferences choose between plain, date-time and
 * date-coded names. Each free-name function fills a tFreeNameSearch, whose callback forms the name
 * for a number, and searchFreeName probes the folder and writes the result into the caller's
 * FSSpec. Numbers found taken are remembered per name pattern in a table under a mutex, so that
 * later searches skip them until forgetFreeNameNumbers empties it.
 */
#include "utilities/naming/ImageFileNames.h"

#include "platform/files/FileSpecs.h"
#include "platform/files/MacNames.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/files/FileErrors.h"
#include "utilities/naming/NamingSettings.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/text/DateTimeTexts.h"
#include "utilities/text/PascalStrings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

// Indexed by the month itself: 10 is "A" and 12 is "C". Entry 0 only fills the place before
// January.
const char bexaMonthTranslation[14] = "0123456789ABC";
// Indexed by the day of the month: 10 is "A" and 31 is "V". Entry 0 is no day.
const char bexaDayTranslation[33] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

std::string textOf(ConstStr255Param s) { return std::string(pascalText(s)); }

// The tail kept whole where it fits, what is left of the limit given to the base; a tail
// longer than the limit loses its end.
std::string fitWithin(std::string_view base, std::string_view tail, size_t limit) {
    // With a limit of 8, "Holiday" and "_12.tif" give "H_12.tif": seven characters go to the tail
    // and one is left for the base.
    if (tail.size() >= limit)
        return std::string(tail.substr(0, limit));
    return std::string(base.substr(0, limit - tail.size())).append(tail);
}

// joinFileName adds its own separator, so "Smith_" would otherwise give "Smith__12". Only one
// underscore is removed.
std::string withoutTrailingUnderscore(std::string text) {
    if (!text.empty() && text.back() == '_')
        text.pop_back();
    return text;
}

std::string normalisedExtension(std::string_view extension) {
    std::string result(extension);
    // "tif" becomes ".tif", while a single character is left without a dot. The dot is added
    // before the cut below and counts towards the limit.
    if (result.size() > 1 && result.front() != '.')
        result.insert(result.begin(), '.');
    if (result.size() > kMaxExtensionLength)
        result.resize(kMaxExtensionLength);
    return result;
}

// Base, "_" and number text, extension: the base gets the room the others leave (one less for
// the separator whenever the base is not empty).
std::string joinFileName(std::string_view base, std::string_view numberText, std::string_view extension, size_t limit) {
    // With a limit of 12, "Holidays", "012" and ".tif" use 4 + 3 + 1 = 8, so four letters of the
    // base stay: "Holi_012.tif".
    const size_t used = extension.size() + numberText.size() + (base.empty() ? 0 : 1);
    // The comparison keeps the unsigned subtraction from wrapping round when the other parts
    // already fill the limit.
    std::string name(base.substr(0, used < limit ? limit - used : 0));
    if (!name.empty() && !numberText.empty())
        name += '_';
    name.append(numberText).append(extension);
    // Reached only when number and extension alone exceed the limit; the base is empty by then and
    // the end of the extension is lost first.
    if (name.size() > limit)
        name.resize(limit);
    return name;
}

// Five digits at least: 42 gives "00042", while 123456 keeps its six digits.
std::string bexaNumberText(SInt32 number) {
    char text[16];
    std::snprintf(text, sizeof text, "%05i", int(number));
    return text;
}

std::string currentDateTimeBase() {
    char text[kStdCDateTimeSize];
    return getStdCDateTime(text, "%Y%m%d%H%M%S") ? std::string(text) : std::string();
}

// Both conditions count: under the date-coded scheme a base that does not begin with a date code
// is still named the ordinary way.
bool usesDateCodedNames(ConstStr255Param base) {
    return getBaseNamePrefPtr()->scheme == kBaseNameSchemeDateCoded && validateBexaBaseFileName(base);
}

// A number text of digits only, read when it lies within 1 to kMaxImageNumber; else 1.
SInt32 startingNumberFromText(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit))
        return 1;
    SInt64 value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        // Tested after every digit, so the value cannot overflow however long the text is.
        if (value > kMaxImageNumber)
            return 1;
    }
    return value >= 1 ? SInt32(value) : 1;
}

// The name a specification carries, or for a shortened long name the full one.
std::string presentName(const FSSpec& spec) {
    if (inodeOfShortenedName(spec.name.text()))
        return std::string(GetFullFileName(&spec).text());
    return std::string(spec.name.text());
}

struct tSplitName {
    std::string base;
    std::string extension; // from the last ".", empty without one
    bool hasExtension = false;
};

// "photo.v2.tif" splits into "photo.v2" and ".tif". A dot at the very end still counts as an
// extension, consisting of the dot alone.
tSplitName splitAtLastDot(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {name, {}, false};
    return {name.substr(0, dot), name.substr(dot), true};
}

// --- The free-name search ---

// Which numbers a search found taken, per folder and name pattern: [first, next) were taken,
// next is where the following search starts.
struct tTakenRun {
    SInt32 first = 0;
    SInt32 next = 0;
};

constexpr size_t kRememberedPatterns = 64;
std::mutex gTakenMutex;
std::unordered_map<std::string, tTakenRun> gTakenRuns;

std::string patternKey(const FSSpec& spec, std::string_view kind, std::string_view base, std::string_view extension,
                       short padFlag, short digitCount) {
    // The separator character keeps neighbouring fields apart: base "ab" with extension "c" and
    // base "a" with extension "bc" get different keys. Padding and digit count belong to the key
    // because they change the names that numbers produce.
    std::string key(kind);
    key += '\x1f' + std::to_string(spec.vRefNum) + '\x1f' + std::to_string(spec.parID) + '\x1f' +
           std::to_string(padFlag) + '\x1f' + std::to_string(digitCount) + '\x1f';
    key.append(base).append(1, '\x1f').append(extension);
    return key;
}

SInt32 rememberedStart(const std::string& key, SInt32 start, SInt32* runFirst) {
    *runFirst = start;
    if (key.empty())
        return start;
    std::lock_guard lock(gTakenMutex);
    const auto found = gTakenRuns.find(key);
    // With 1 to 7 taken and next at 8, a start of 3 jumps to 8. A start of 0 or 12 is searched
    // from itself, as nothing is known about the numbers outside the run.
    if (found == gTakenRuns.end() || start < found->second.first || start > found->second.next)
        return start;
    *runFirst = found->second.first;
    // The caller also gets the first number of the old run, so that the run grows when the search
    // ends further on.
    return found->second.next;
}

void rememberTaken(const std::string& key, SInt32 first, SInt32 next) {
    if (key.empty())
        return;
    std::lock_guard lock(gTakenMutex);
    // Only a new pattern can cause the clearing. Forgotten patterns are simply probed again from
    // their start number.
    if (gTakenRuns.size() >= kRememberedPatterns && !gTakenRuns.count(key))
        gTakenRuns.clear();
    gTakenRuns[key] = {first, next};
}

struct tFreeNameSearch {
    // Called only while searchFreeName runs, so the callbacks may capture their caller's local
    // variables by reference.
    std::function<std::string(SInt32)> nameFor;
    SInt32 start = 0;
    SInt32 last = 0;                        // the last number whose name differs from all before it
    std::string key;                        // where the taken numbers are remembered; empty: nowhere
    const char* exhaustedMessage = nullptr; // null: the file-error message of dupFNErr
};

OSErr failSearch(FSSpec* spec, OSErr code, const char* message) {
    // The name is emptied so that a caller cannot go on with the old one, which may belong to an
    // existing file.
    spec->name = Str63();
    if (message)
        DisplayNormalMessage(message);
    else
        checkFileError(code);
    return code;
}

// The first free name from search.start; *used gets its number.
OSErr searchFreeName(FSSpec* spec, const tFreeNameSearch& search, SInt32* used) {
    std::filesystem::path folder;
    if (OSErr err = pathForFolder(spec->vRefNum, spec->parID, &folder))
        return failSearch(spec, err, nullptr);
    SInt32 runFirst = search.start;
    SInt32 number = rememberedStart(search.key, search.start, &runFirst);
    // Two limits apply: tries bounds the probes of one call, search.last the numbers themselves.
    // Tries counts from the remembered start, so a long known run uses up none of them.
    for (SInt32 tries = 0; tries < kMaxFileNameLoop && number <= search.last; ++tries, ++number) {
        const std::string name = search.nameFor(number);
        std::filesystem::path item;
        const OSErr err = pathForChild(folder, name, &item);
        // noErr means that the name is taken. fnfErr is the result wanted here, and any other code
        // ends the search because it says nothing about the name.
        if (err == noErr)
            continue;
        if (err != fnfErr)
            return failSearch(spec, err, nullptr);
        spec->name.assign(name);
        // Written only on success, so after a failure the caller's number is unchanged.
        if (used)
            *used = number;
        // The number just found is stored as next, not the one after it: if the caller never
        // creates the file, the same number is offered again.
        rememberTaken(search.key, runFirst, number);
        return noErr;
    }
    return failSearch(spec, dupFNErr, search.exhaustedMessage);
}

} // namespace

// --- Name forming ---

Str31 FormImageNumber(SInt32 number, short padFlag, short digitCount) {
    // -1 stands for no number and gives an empty text, for which joinFileName leaves out the
    // separator too.
    if (number == -1)
        return Str31();
    const int textLength = int(std::to_string(number).size());
    // The width grows with the number: 12345 with a digit count of 3 still gets five places, up to
    // kMaxImageNumberDigits.
    const int count = std::clamp(std::max(int(digitCount), textLength), 1, int(kMaxImageNumberDigits));
    // The largest number of that width, 10 * 10 * 10 - 1 = 999 for three places. Larger numbers
    // are held at this value and negative ones at 0, so the text never outgrows its width.
    const SInt32 largest = simplePower(10, short(count)) - 1;
    const SInt32 value = std::min(std::max(number, SInt32(0)), largest);
    char text[32];
    // Only the value 1 pads here, whereas createName pads for any non-zero flag.
    if (padFlag == 1)
        std::snprintf(text, sizeof text, "%0*i", count, int(value));
    else
        std::snprintf(text, sizeof text, "%i", int(value));
    return Str31(text);
}

Str31 FormImageNumberAsPerPrefs(SInt32 number) {
    const tBaseNameStruct* prefs = getBaseNamePrefPtr();
    return FormImageNumber(number, prefs->padZeros, prefs->digitCount);
}

Str63 FormFileName(ConstStr255Param base, ConstStr255Param numberText, ConstStr255Param extension) {
    return Str63(joinFileName(pascalText(base), pascalText(numberText), normalisedExtension(pascalText(extension)),
                              kImageFileNameLimit));
}

Str63 FormFileName(ConstStr255Param base, SInt32 number, ConstStr255Param extension, short padFlag, short digitCount) {
    return FormFileName(base, FormImageNumber(number, padFlag, digitCount), extension);
}

// Differs from FormFileName only in the length limit and the string type returned.
Str31 FormFileNameOld(ConstStr255Param base, ConstStr255Param numberText, ConstStr255Param extension) {
    return Str31(joinFileName(pascalText(base), pascalText(numberText), normalisedExtension(pascalText(extension)),
                              kPrintToFileNameLimit));
}

Str31 FormFileNameOld(ConstStr255Param base, SInt32 number, ConstStr255Param extension, short padFlag,
                      short digitCount) {
    return FormFileNameOld(base, FormImageNumber(number, padFlag, digitCount), extension);
}

Str63 createName(ConstStr255Param base, SInt32 number, ConstStr255Param extension, short padFlag, short digitCount) {
    const std::string_view ext = pascalText(extension);
    // Date-coded names have no separator: "B5240012" with number 42 and ".tif" gives
    // "B524001200042.tif". When the name is too long, the base gives way.
    if (usesDateCodedNames(base))
        return Str63(fitWithin(pascalText(base), bexaNumberText(number) + std::string(ext), kImageFileNameLimit));
    std::string numberText = std::to_string(number);
    const size_t width = size_t(std::clamp(int(digitCount), 1, int(kMaxImageNumberDigits)));
    if (padFlag && numberText.size() < width)
        numberText.insert(0, width - numberText.size(), '0');
    // The extension goes in as given and must bring its own dot; FormFileName would add a missing
    // one.
    return Str63(joinFileName(withoutTrailingUnderscore(textOf(base)), numberText, ext, kImageFileNameLimit));
}

Str63 createNameNew(ConstStr255Param base, SInt32 number, ConstStr255Param extension) {
    // The separator is part of the tail, so it stays when the base has to be shortened.
    std::string tail = "_";
    tail.append(FormImageNumberAsPerPrefs(number).text());
    tail.append(pascalText(extension));
    return Str63(fitWithin(pascalText(base), tail, kImageFileNameLimit));
}

Str63 createNameForSittingImages(ConstStr255Param base, SInt32 number, ConstStr255Param extension) {
    const tBaseNameStruct* prefs = getBaseNamePrefPtr();
    if (usesDateCodedNames(base)) {
        // The date-coded part stays whole; only an extension too long for a name gives way.
        std::string name(pascalText(base).substr(0, kBexaBaseLength));
        name += bexaNumberText(number);
        name.append(pascalText(extension));
        return Str63(name.substr(0, kImageFileNameLimit));
    }
    // Under the date-time scheme the base passed in is ignored and the current time takes its
    // place.
    std::string text = prefs->scheme == kBaseNameSchemeDateTime ? currentDateTimeBase() : textOf(base);
    const Str255 trimmed(withoutTrailingUnderscore(std::move(text)));
    return FormFileName(trimmed, number, extension, prefs->padZeros, prefs->digitCount);
}

short formBexaBasePrefix(StringPtr base, const DateTimeRec& date, SInt32 stationNumber) {
    // The checks run in a fixed order, each with its own code, and the base is not touched until
    // all have passed.
    if (stationNumber <= 0 || stationNumber > kMaxBexaStationNumber)
        return -1;
    if (date.month < 1 || date.month > 12)
        return -31;
    if (date.day < 1 || date.day > 31)
        return -32;
    if (date.year < 2000 || date.year > 2040)
        return -33;
    if (!base)
        return paramErr;
    char year[16];
    std::snprintf(year, sizeof year, "%4i", int(date.year));
    char station[16];
    std::snprintf(station, sizeof station, "%04i", int(stationNumber));
    std::string text;
    // 5 November 2024 at station 12 gives "B", "5", "24" and "0012", together "B5240012". The
    // range checks above keep both table indexes within bounds.
    text += bexaMonthTranslation[date.month];
    text += bexaDayTranslation[date.day];
    text += std::string_view(year).substr(std::strlen(year) - 2);
    text += station;
    pstrcpy(base, Str255(text));
    return 0;
}

short formBexaBasePrefix(StringPtr base, SInt32 stationNumber) {
    // Checked here as well, so that a bad station number is refused before the clock is read.
    if (stationNumber <= 0 || stationNumber > kMaxBexaStationNumber)
        return -1;
    DateTimeRec now;
    GetTime(&now);
    return formBexaBasePrefix(base, now, stationNumber);
}

short formBexaFileNameNoExt(StringPtr base, SInt32 number) {
    if (number < 0)
        return -1;
    // Appends in place: the buffer must already hold the prefix and have room for at least five
    // more characters.
    if (base)
        pstrcat(base, Str255(bexaNumberText(number)));
    return 0;
}

bool validBexaMonth(unsigned char character) {
    const char c = upperAscii(char(character));
    // strchr also finds the terminator, so 0 needs a test of its own. The search starts at entry 1
    // because there is no month 0.
    return c != 0 && std::strchr(bexaMonthTranslation + 1, c) != nullptr;
}

bool validBexaDay(unsigned char character) {
    const char c = upperAscii(char(character));
    // Lower-case letters are folded first, so "v" is accepted as day 31.
    return c != 0 && std::strchr(bexaDayTranslation + 1, c) != nullptr;
}

bool validateBexaBaseFileName(ConstStr255Param name) {
    const std::string_view text = pascalText(name);
    // Only the first three characters decide, so a typed base such as "Ad3" passes too, as 13
    // October.
    return text.size() >= 3 && validBexaMonth(text[0]) && validBexaDay(text[1]) && isDigit(text[2]);
}

bool getImageNumberFromBexaBaseFileName(ConstStr255Param name, SInt32* number) {
    const std::string_view text = pascalText(name);
    // With a code of eight characters, "B524001200042" gives "00042" and so 42. A missing number,
    // a 0 or any character that is no digit gives 1.
    const std::string_view digits =
        text.size() > kBexaBaseLength ? text.substr(kBexaBaseLength, 5) : std::string_view();
    SInt32 value = 0;
    if (!digits.empty() && std::all_of(digits.begin(), digits.end(), isDigit))
        for (char c : digits)
            value = value * 10 + (c - '0');
    if (number)
        *number = value > 0 ? value : 1;
    // True for any text; a name without a number shows only as 1 in *number.
    return true;
}

SInt32 simplePower(SInt32 base, short exponent) {
    SInt32 result = 1;
    // There is no overflow check: with base 10 the result fits SInt32 up to an exponent of 9.
    for (short i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

// --- Name parts ---

Str255 getExtensionFromInputType(short typeCode) {
    // These codes do not agree with those of fileTypeExtension: 5 is ".pct" here and ".raw" there,
    // so the two must not be exchanged.
    switch (typeCode) {
    case 2:
        return Str255(".TIF");
    case 3:
        return Str255(".jpg");
    case 5:
        return Str255(".pct");
    case 6:
        return Str255(".tif");
    default:
        return Str255();
    }
}

Str255 getExtensionFromSourceFile(ConstStr255Param name) {
    const std::string_view text = pascalText(name);
    const size_t dot = text.rfind('.');
    if (dot == std::string_view::npos)
        return Str255(".gen");
    std::string_view extension = text.substr(dot);
    // Anything from the first blank on is cut: "a.tif copy" gives ".tif".
    if (const size_t blank = extension.find(' ', 1); blank != std::string_view::npos)
        extension = extension.substr(0, blank);
    return Str255(extension);
}

short getBaseNameAndExtension(ConstStr255Param name, StringPtr base, StringPtr extension, ConstStr255Param separator) {
    const std::string_view text = pascalText(name);
    const std::string_view mark = pascalText(separator);
    Str255 basePart, extensionPart;
    // An empty separator is kept from rfind, which would otherwise match it at the end of the
    // text.
    const size_t at = mark.empty() ? std::string_view::npos : text.rfind(mark);
    if (at != std::string_view::npos) {
        basePart.assign(text.substr(0, at));
        // The separator stays with the second part. When it is not found, both parts are empty and
        // the result is still 0; only an empty name gives -1.
        extensionPart.assign(text.substr(at));
    }
    if (base)
        pstrcpy(base, basePart);
    if (extension)
        pstrcpy(extension, extensionPart);
    return text.empty() ? -1 : 0;
}

Str255 getBaseNameFromName(ConstStr255Param name) {
    const std::string_view text = pascalText(name);
    // Without a dot rfind gives npos, and the minimum then keeps the whole name.
    return Str255(text.substr(0, std::min(text.rfind('.'), text.size())));
}

SInt32 getImageNumberFromFileName(ConstStr255Param name, short digitCount) {
    // Nine decimal digits fit SInt32 whatever they are; ten may not.
    if (digitCount < 1 || digitCount > 9) {
        DisplayNormalMessage("Error in getImageNumberFromFileName: numOfDigits out of range!");
        return -1;
    }
    const Str255 base = getBaseNameFromName(name);
    if (base.empty())
        return -1;
    const std::string_view text = base.text();
    // Takes the last characters before the extension: "Smith_0042.jpg" with a count of 4 passes on
    // "0042". A shorter base is taken whole.
    const size_t count = std::min(size_t(digitCount), text.size());
    return ConvertCStrToLong(Str255(text.substr(text.size() - count)), digitCount);
}

// --- Free names ---

OSErr getUniqueName(ConstStr255Param base, SInt32* number, ConstStr255Param extension, FSSpec* fileSpec) {
    return getUniqueNameDravo(base, number, extension, fileSpec);
}

OSErr getUniqueNameDravo(ConstStr255Param base, SInt32* number, ConstStr255Param extension, FSSpec* fileSpec) {
    if (!number || !fileSpec)
        return paramErr;
    const tBaseNameStruct prefs = *getBaseNamePrefPtr();
    const Str255 baseText = Str255::fromPascal(base);
    const Str255 extensionText = Str255::fromPascal(extension);
    tFreeNameSearch search;
    search.nameFor = [&](SInt32 n) {
        return std::string(createNameForSittingImages(baseText, n, extensionText).text());
    };
    // Numbers past the largest the name can carry, and negative numbers, would repeat a name.
    if (usesDateCodedNames(baseText)) {
        search.start = std::max(*number, SInt32(0));
        search.last = kMaxBexaImageNumber;
    } else {
        // -1 is let through: the name without a number is tried first, then 0, 1 and so on.
        search.start = *number < -1 ? 0 : *number;
        search.last = kMaxImageNumber;
    }
    // A date-time base changes every second: what was taken says nothing about the next search.
    if (prefs.scheme != kBaseNameSchemeDateTime)
        search.key = patternKey(*fileSpec, std::to_string(prefs.scheme), baseText.text(), extensionText.text(),
                                prefs.padZeros, prefs.digitCount);
    search.exhaustedMessage = "getUniqueName: counter > kMaxFileNameLoop value";
    return searchFreeName(fileSpec, search, number);
}

OSErr getUniqueNameFromExisting(FSSpec* fileSpec) {
    if (!fileSpec)
        return paramErr;
    const std::string name = presentName(*fileSpec);
    tSplitName split = splitAtLastDot(name);
    SInt32 number = 1;
    const size_t underscore = name.rfind('_');
    const bool leadingDigit = !name.empty() && isDigit(name.front());
    // Marks the end of the base, so that the extension is never read as part of the number.
    const size_t numberEnd = split.hasExtension ? split.base.size() : name.size();
    if (getBaseNamePrefPtr()->scheme == kBaseNameSchemeDateCoded) {
        // The base is kept whole, since createNameForSittingImages cuts it to the code length
        // itself.
        if (validateBexaBaseFileName(Str255(split.base)))
            getImageNumberFromBexaBaseFileName(Str255(split.base), &number);
    } else if (underscore != std::string::npos) {
        const size_t from = underscore + 1;
        // "Smith_12.tif" starts the search at 12 with the base "Smith". In "Smith_.tif" nothing
        // lies between underscore and dot, and the comparison avoids a negative length; the number
        // is then 1.
        number = startingNumberFromText(from < numberEnd ? std::string_view(name).substr(from, numberEnd - from)
                                                         : std::string_view());
        split.base = name.substr(0, underscore);
    } else if (leadingDigit) {
        // A name that is only a number, such as "0042.jpg", has no base left and is counted on
        // from 42.
        number = startingNumberFromText(std::string_view(name).substr(0, numberEnd));
        split.base.clear();
    }
    return getUniqueName(Str255(split.base), &number, Str255(split.extension), fileSpec);
}

OSErr getUniqueNameFromExistingForCustomerMode(FSSpec* fileSpec, SInt32 number) {
    if (!fileSpec)
        return paramErr;
    const tSplitName split = splitAtLastDot(presentName(*fileSpec));
    // A number already in the name stays part of the base: in plain naming without padding,
    // "Smith_12" and 3 give "Smith_12_3". The number finally used goes into the local copy, so the
    // caller sees it only in the name.
    return getUniqueName(Str255(split.base), &number, Str255(split.extension), fileSpec);
}

OSErr getUniqueNameWithCopyBeforeExtension(FSSpec* fileSpec) {
    if (!fileSpec)
        return paramErr;
    const tSplitName split = splitAtLastDot(presentName(*fileSpec));
    std::string root = split.base;
    if (split.hasExtension)
        root = root.substr(0, std::min(root.find(" copy"), root.size()));
    tFreeNameSearch search;
    search.nameFor = [&](SInt32 n) {
        // The first candidate has no number: " copy", then " copy 1", " copy 2" and so on.
        const std::string tail = n == 0 ? " copy" : " copy " + std::to_string(n);
        return fitWithin(root, tail + split.extension, kImageFileNameLimit);
    };
    // The search starts at 0, so this allows kMaxCopyNameCandidates names. No key is set, and each
    // call probes from the beginning.
    search.last = kMaxCopyNameCandidates - 1;
    return searchFreeName(fileSpec, search, nullptr);
}

OSErr getUniqueNameWithCopyBeforeExtForLongNames(FSSpec* fileSpec) {
    if (!fileSpec)
        return paramErr;
    const tSplitName split = splitAtLastDot(presentName(*fileSpec));
    // The text before the copy mark gives way when a candidate is too long for a specification.
    std::string stem = split.base;
    std::string mark = " copy";
    if (const size_t copy = split.base.find("copy"); copy != std::string::npos) {
        // A blank before the mark stays in the stem: "A copy 2" gives the stem "A " and the
        // candidates "A copy", "A copy 1". Text behind the old mark is dropped.
        stem = split.base.substr(0, copy);
        mark = "copy";
    }
    tFreeNameSearch search;
    search.nameFor = [&](SInt32 n) {
        const std::string tail = n == 0 ? mark : mark + " " + std::to_string(n);
        return fitWithin(stem, tail + split.extension, kImageFileNameLimit);
    };
    search.last = kMaxCopyNameCandidates - 2;
    return searchFreeName(fileSpec, search, nullptr);
}

// Needed once files are deleted or renamed, because searches starting inside a remembered run
// would go on passing over the numbers that became free.
void forgetFreeNameNumbers() {
    std::lock_guard lock(gTakenMutex);
    gTakenRuns.clear();
}
