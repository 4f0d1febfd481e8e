/*
 * Makes the names under which prints are written as files, and reserves those files on disk. The
 * naming method in the print-to-file settings picks where a name part comes from, and data from
 * the rest of the program arrives through gPrintToFileNameSources. getMySpecialPrintToFilePrefs
 * builds a job's record from these; the special method and record must be set before it is called,
 * as it reads both from globals. Claiming works apart from that: claimPrintToFileName lists the
 * folder to skip taken numbers, but the file creation in claimOutputFileName decides who gets a
 * name.
 */
#include "preferences/printers/PrintToFileNames.h"

#include "utilities/naming/FileTypeExtension.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "settings/CanvasModel.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/naming/ImageFileNames.h"

#include <cstdio>
#include <string>
#include <unordered_set>
#include <utility>

namespace {

// The default target of gPrintToFileNameSources, so sources() can dereference without a null test.
// Its members are empty, and calling an empty std::function throws, so each one is tested before
// use.
const tPrintToFileNameSources kNoSources;

const tPrintToFileNameSources& sources() { return *gPrintToFileNameSources.get(); }
tSpecialPrintToFilePref gSpecialPrintToFilePref;
short gSpecialPrintToFileMethod = 1;

Str255 safeName(std::string_view macRoman) { return Str255(safeFileNameComponent(macRoman)); }

Str255 imageNameWithoutExtension() {
    const Str255 name = sources().currentImageFileName ? sources().currentImageFileName() : Str255();
    return getBaseNameFromName(name);
}

std::string_view canvasName(const tNewCanvasSizesVersion14* canvas) {
    return canvas ? canvas->name.text() : std::string_view();
}

std::string_view baseName() { return getMyPrintToFilePrefs()->baseName.text(); }

DateTimeRec now() {
    if (sources().now)
        return sources().now();
    DateTimeRec date;
    GetTime(&date);
    return date;
}

// The fields both methods take from the print-to-file settings.
void copyOutputSettings(tSpecialPrintToFilePref& out) {
    const tPrintToFilePrefs& prefs = *getMyPrintToFilePrefs();
    out.orientation = prefs.wantedOrientation;
    out.turnDirection = prefs.turnDirection;
    out.fileType = prefs.fileType;
    out.extension = prefs.extension;
    out.forceOrientation = prefs.forceOrientation;
}

// Without a source the fields keep the zeros the caller has just put into the record.
void copyDatabaseFields(tSpecialPrintToFilePref& out) {
    if (!sources().databaseNameFields)
        return;
    const tDatabaseNameFields fields = sources().databaseNameFields();
    out.nameFromFields = fields.nameFromFields;
    out.nameField1 = fields.nameField[0];
    out.nameField2 = fields.nameField[1];
    out.nameField3 = fields.nameField[2];
    out.nameField4 = fields.nameField[3];
    out.nameText1 = fields.nameText[0];
    out.nameText2 = fields.nameText[1];
    out.nameText3 = fields.nameText[2];
    out.nameText4 = fields.nameText[3];
}

// The names in the folder, each with its extension in lower case, so that a print written with an
// upper-case extension (".PSD" before ".psd") still holds its number.
std::unordered_set<std::string> folderNames(const std::filesystem::path& folder, OSErr* error) {
    std::unordered_set<std::string> names;
    std::error_code code;
    // The error_code forms report a failure instead of throwing. A failure part way ends the loop
    // and leaves a partial set, so the caller must look at *error before it relies on the names.
    for (std::filesystem::directory_iterator it(folder, code), end; !code && it != end; it.increment(code))
        names.insert(withFoldedExtension(it->path().filename().string()));
    *error = code ? (code == std::errc::no_such_file_or_directory ? dirNFErr : ioErr) : noErr;
    return names;
}

// The counted output name with the number padded to `digits`, made safe as one file name.
Str31 countedName(ConstStr255Param namePart, SInt32 number, ConstStr255Param extension, short digits) {
    // For number 1 and the part "Print", one digit gives "Print_1.jpg" and three give
    // "Print_001.jpg". The result is made safe as a whole, because the name part and extension
    // come from the caller.
    Str31 name = FormFileNameOld(namePart, FormImageNumber(number, 1, digits), extension);
    makeSafeFileNameComponent(name, kPrintToFileNameLimit);
    return name;
}

// Whether the listing holds the counted name of the number in any padding.
bool numberListed(const std::unordered_set<std::string>& listing, ConstStr255Param namePart, SInt32 number,
                  ConstStr255Param extension) {
    // Candidates pass through withFoldedExtension as the listing did; without that "Print_1.JPG"
    // on disk would not match ".jpg" and its number would be used again.
    for (short digits = 1; digits <= kMaxImageNumberDigits; ++digits)
        if (listing.count(withFoldedExtension(countedName(namePart, number, extension, digits).toUtf8())) != 0)
            return true;
    return false;
}

} // namespace

// constinit sets this pointer before any start-up code runs, so the default cannot overwrite
// sources that another file installs during start-up. An installed object must outlive its use
// here, since only the pointer is held.
constinit vorn::Installed<const tPrintToFileNameSources*> gPrintToFileNameSources{&kNoSources};

Str255 printToFileDateTimeName(const DateTimeRec& when) {
    char text[40];
    // The hour alone has no leading zero: 9:30:15 gives "93015" and 10:05:07 gives "100507". Names
    // from one day therefore do not sort by time.
    std::snprintf(text, sizeof text, "%04d%02d%02d_%d%02d%02d", when.year, when.month, when.day, when.hour, when.minute,
                  when.second);
    return Str255(text);
}

Str255 getPrintToFileName(const tNewCanvasSizesVersion14* canvas) {
    switch (getMyPrintToFilePrefs()->namingMethod) {
    case kPrintToFileNameCanvas:
        return safeName(canvasName(canvas));
    case kPrintToFileNameImage:
        return safeName(imageNameWithoutExtension().text());
    case kPrintToFileNameDateTime:
        // Built from numbers and an underscore, not operator text, so it skips safeName.
        return printToFileDateTimeName(now());
    default:
        return safeName(baseName());
    }
}

Str255 getPrintToFileName(const tNewCanvasSizesVersion14* canvas, short counter) {
    switch (getMyPrintToFilePrefs()->namingMethod) {
    case kPrintToFileNameCanvas:
        return safeName(canvasName(canvas));
    case kPrintToFileNameImage:
        return safeName(imageNameWithoutExtension().text());
    case kPrintToFileNameCanvasCounterImage: {
        // Canvas "A", counter 2 and image "dog.jpg" give "A_2_dog". The parts are joined first and
        // made safe once, as one component.
        const std::string name = std::string(canvasName(canvas)) + "_" + std::to_string(counter) + "_" +
                                 std::string(imageNameWithoutExtension().text());
        return safeName(name);
    }
    default:
        return safeName(baseName());
    }
}

void setMySpecialPrintToFileMethod(short method) { gSpecialPrintToFileMethod = method; }
short getMySpecialPrintToFileMethod() { return gSpecialPrintToFileMethod; }

void setMySpecialPrintToFilePref(const tSpecialPrintToFilePref* record) {
    if (record)
        gSpecialPrintToFilePref = *record;
}

tSpecialPrintToFilePref* getMySpecialPrintToFilePref() { return &gSpecialPrintToFilePref; }

void getMySpecialPrintToFilePrefs(tSpecialPrintToFilePref* out, const tNewCanvasSizesVersion14* canvas) {
    if (!out)
        return;
    *out = tSpecialPrintToFilePref{};
    const std::filesystem::path imageFolder = sources().currentImageFolder ? sources().currentImageFolder() : "";
    out->imageFolderPath = Str63::fromUtf8(imageFolder.string());
    out->imageFolderName = Str63::fromUtf8(imageFolder.filename().string());
    copyOutputSettings(*out);
    const short method = gSpecialPrintToFileMethod;
    // In the special methods the base name is the image name whatever naming method is set, and
    // the canvas is not used. The output folder comes from the print-to-file settings, the
    // yearbook fields from the record stored by setMySpecialPrintToFilePref.
    if (method == 2 || method == 3) {
        out->folder = getMyPrintToFilePrefs()->folder;
        out->predefinedStringsFlag = gSpecialPrintToFilePref.predefinedStringsFlag;
        out->yearbookFolderName = gSpecialPrintToFilePref.yearbookFolderName;
        out->yearbookWord = gSpecialPrintToFilePref.yearbookWord;
        out->baseName = Str63(safeFileNameComponent(imageNameWithoutExtension().text()));
        out->method = method;
        copyDatabaseFields(*out);
        return;
    }
    out->baseName = Str63::fromPascal(getPrintToFileName(canvas));
    // Any method other than 2 or 3 ends up here and is recorded as 1, so a job never carries an
    // unknown value.
    out->method = 1;
}

OSErr claimOutputFileName(const std::filesystem::path& folder, ConstStr255Param name, std::filesystem::path* file) {
    if (!file)
        return paramErr;
    std::filesystem::path item;
    const OSErr found = pathForChild(folder, pascalText(name), &item);
    if (found == noErr)
        return dupFNErr;
    // Only fnfErr means the name is free. Other codes, such as one for an unreachable folder, go
    // back unchanged, and *file is set only on success.
    if (found != fnfErr)
        return found;
    // Created with O_EXCL: of two writers racing for the name, one gets dupFNErr.
    if (const OSErr created = createFileAtPath(item, 0, 0); created != noErr)
        return created;
    *file = item;
    return noErr;
}

OSErr claimPrintToFileName(const std::filesystem::path& folder, ConstStr255Param namePart, ConstStr255Param extension,
                           Str31* name, std::filesystem::path* file) {
    if (!name || !file)
        return paramErr;
    OSErr error = noErr;
    // Read once, so files added later are missing from it. That costs only a retry, because
    // claiming such a name answers dupFNErr and the loop moves on.
    const std::unordered_set<std::string> taken = folderNames(folder, &error);
    if (error != noErr)
        return error;
    // With "Print_1.jpg" and "Print_002.JPG" in the folder and extension ".jpg", numbers 1 and 2
    // are skipped and "Print_3.jpg" is claimed.
    for (SInt32 number = 1; number <= kMaxFileNameLoop; ++number) {
        // The listing answers most candidates of a full folder without a call to the file system.
        if (numberListed(taken, namePart, number, extension))
            continue;
        const Str31 candidate = countedName(namePart, number, extension, 1);
        error = claimOutputFileName(folder, candidate, file);
        if (error == dupFNErr)
            continue;
        if (error == noErr)
            *name = candidate;
        // Any failure other than a taken name ends the search here, rather than being met again
        // for each further number. *name is then left as it was.
        return error;
    }
    return dupFNErr;
}
