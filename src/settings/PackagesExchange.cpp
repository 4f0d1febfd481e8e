/*
 * Moves printing packages, with the canvases and media settings stored beside them, between the
 * user defaults and a property-list file. Export gathers whichever known keys the store holds into
 * one dictionary nested under a root key, writes that file and then stamps it with the creator
 * code. Import runs the other way: it finds the nested dictionary, judges each key and value
 * separately, stores the accepted ones and reports the rest with a reason. A file that does not
 * read as a property list is tried as an older settings file instead. The overloads without a file
 * argument ask the operator for one and hand it to the overloads that do the work.
 */
#include "settings/PackagesExchange.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/files/SideFiles.h"
#include "platform/framework/FileDialogs.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/ResultReasons.h"
#include "settings/Packages.h"
#include "settings/PrinterTypes.h"
#include "settings/SettingsExchange.h"
#include "settings/SettingsStartup.h"
#include "utilities/operator/UserMessages.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <optional>

namespace {

// Stamped on exported files and compared on import, where a different creator brings a message but
// does not stop the import.
constexpr OSType kCreator = fourCC("KUVz");
constexpr OSType kOlderSettingsFileType = fourCC("pref");
constexpr size_t kCanvasesPerType = 40;

// Two digits at least, so type 7 gives "OutputCanvases 07". The refusal check passes in whatever
// int it parsed, and the longest, -2147483648, still fits: 15 + 11 characters and the terminator
// make 27 of the 32 bytes.
std::string canvasesKey(int type) {
    char key[32];
    std::snprintf(key, sizeof key, "OutputCanvases %02d", type);
    return key;
}

// Unlike the canvases key this number is not padded: type 7 gives "mediaPrefs 7". Import compares
// against this exact spelling.
std::string mediaKey(int type) { return "mediaPrefs " + std::to_string(type); }

// A key missing from the store adds nothing, so the export never holds an empty placeholder that
// import would have to refuse.
void copyIfStored(const std::string& key, tPropertyListDictionary& into) {
    if (std::optional<tDefaultsValue> value = ReadFromMyUserDefaults(key))
        into[key] = propertyListValue(*value);
}

// The number after the prefix, when the key is the prefix and a plain decimal number.
std::optional<int> numberAfter(std::string_view key, std::string_view prefix) {
    if (!key.starts_with(prefix))
        return std::nullopt;
    const std::string_view digits = key.substr(prefix.size());
    int number = 0;
    // from_chars takes no leading blanks or plus sign but does take a minus, so "mediaPrefs -1"
    // yields -1 and the callers must test the range themselves. It also stops quietly at the first
    // foreign character; comparing end with the end of the text is what turns down "12x".
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

// Why the value under the key is refused; empty when it is taken.
std::string refusal(const std::string& key, const std::optional<tDefaultsValue>& value) {
    // This test must come first, because the lines below dereference the value.
    if (!value)
        return "not a byte block or an array of byte blocks";
    // At most one of these two pointers is set, and each branch tests its pointer before using it,
    // so a value of the wrong kind gets the reason for that key.
    const auto* data = std::get_if<tDefaultsData>(&*value);
    const auto* array = std::get_if<tDefaultsArray>(&*value);
    if (key == kPackageIdKey) {
        tPackageIdStruct header;
        return data && packageIdFromValue(*data, &header) ? "" : "not a package header of 8 bytes";
    }
    // Building the key again from the parsed number accepts only the spelling the program itself
    // uses. The range test is needed as well, since short(*n) wraps: 65537 becomes 1.
    if (const auto n = numberAfter(key, "Package "); n && key == packageKey(short(*n)) && *n >= 1 && *n <= 32767) {
        tPrintPackage package;
        return data && packageFromValue(*data, &package) ? "" : "not a sound package";
    }
    // "OutputCanvases 7" parses as 7 but is rebuilt as "OutputCanvases 07", so it does not match
    // and falls through to the last answer. Storing it would leave a key that export never looks
    // up.
    if (const auto type = numberAfter(key, "OutputCanvases ");
        type && key == canvasesKey(*type) && *type >= kFirstPrinterType && *type <= kLastPrinterType) {
        if (!array || array->size() != kCanvasesPerType)
            return "not an array of 40 canvases";
        // One empty canvas refuses the whole array; a set is stored complete or not at all.
        for (const tDefaultsData& canvas : *array)
            if (canvas.empty())
                return "holds an empty canvas";
        return "";
    }
    if (const auto type = numberAfter(key, "mediaPrefs ");
        type && key == mediaKey(*type) && *type >= kFirstPrinterType && *type <= kLastPrinterType)
        return data && !data->empty() ? "" : "not a block of media settings";
    // Well-formed keys with a number out of range also end here, for example "mediaPrefs 99" when
    // the types stop at 44.
    return "not a key of packages";
}

} // namespace

tPropertyListDictionary CopyPackagePreferencesToDictionary() {
    tPropertyListDictionary packages;
    copyIfStored(kPackageIdKey, packages);
    for (int type = kFirstPrinterType; type <= kLastPrinterType; ++type) {
        copyIfStored(canvasesKey(type), packages);
        copyIfStored(mediaKey(type), packages);
    }
    tPackageIdStruct header;
    // The header supplies the upper bound of the package numbers, so without a readable header no
    // package is exported, while canvases and media settings still are. A number with no stored
    // package is passed over.
    if (readPackageIDDefaults(&header))
        for (short n = 1; n <= header.highest; ++n)
            copyIfStored(packageKey(n), packages);
    tPropertyListDictionary root;
    root[kPackagesDictionaryKey] = tPropertyListValue{packages};
    return root;
}

OSErr SaveToNewPackagePreferencesFile(const std::filesystem::path& file) {
    OSErr error = writePropertyListFile(file, CopyPackagePreferencesToDictionary(), ePropertyListFormat::xml);
    if (error == noErr) {
        tFinderInfo info;
        // The existing info is read first so that only the creator changes and the other fields
        // are written back as they were.
        error = readFinderInfo(file, &info);
        info.creator = kCreator;
        if (error == noErr)
            error = writeFinderInfo(file, info);
    }
    // Covers a failed write and a failed stamping alike. In the second case the property list has
    // already been written, yet the caller still gets the error.
    if (error != noErr) {
        const std::string text =
            "The packages could not be saved to \"" + file.filename().string() + "\": " + writeFailureInWords(file, error);
        DisplayFailureMessage(text.c_str());
    }
    return error;
}

tPackageImportReport importPackageDictionary(const tPropertyListDictionary& packages) {
    tPackageImportReport report;
    for (const auto& [key, plistValue] : packages) {
        // A value with no counterpart in the defaults comes back empty. The refusal check gives a
        // reason for that, so the dereference at the store call below is reached only with a value
        // present.
        const std::optional<tDefaultsValue> value = defaultsValue(plistValue);
        const std::string why = refusal(key, value);
        if (!why.empty()) {
            report.skipped.push_back(key + ": " + why);
            continue;
        }
        // Stored without writing out; the single synchronise after the loop covers all keys. Keys
        // that the dictionary does not mention are not touched, so an import merges into the store
        // and does not replace it.
        WriteToMyUserDefaults(*value, key, false);
        report.imported.push_back(key);
    }
    // A failure here adds a line to the skipped list while the keys stay listed as imported, so a
    // caller must look at both lists.
    if (synchronize() != noErr)
        // Made in place: gcc 12 falsely reports moving a temporary string in as out of bounds.
        report.skipped.emplace_back("(the store could not be written out)");
    return report;
}

bool LoadFromNewPackagesPreferencesFile(const std::filesystem::path& file, tPackageImportReport* report) {
    tFinderInfo info;
    if (readFinderInfo(file, &info) != noErr)
        return false;
    if (info.creator != kCreator)
        DisplayFailureMessage("This Preference File Was NOT Created with this App???");
    tPropertyListDictionary root;
    // Only a file that fails to read as a property list takes the older route, and on that route
    // the caller's report is left as it was.
    if (readPropertyListFile(file, root) != noErr)
        return isOlderSettingsFile(file) && copyPackageResourceFromFile2File(file);
    const auto found = root.find(kPackagesDictionaryKey);
    // Null both when the key is missing and when its value is something other than a dictionary.
    const auto* packages = found == root.end() ? nullptr : std::get_if<tPropertyListDictionary>(&found->second.value);
    if (!packages)
        return false;
    tPackageImportReport result = importPackageDictionary(*packages);
    if (!result.skipped.empty()) {
        std::string text = "Skipped in the packages file:";
        for (const std::string& line : result.skipped)
            text += " " + line + ";";
        DisplayFailureMessage(text.c_str());
    }
    // Moved out only after the message has been built from the skipped list. The answer below is
    // true even if every key was skipped; the report tells the difference.
    if (report)
        *report = std::move(result);
    return true;
}

std::string defaultPackagesFileName(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    // The leading blank separates the date from the words before it.
    std::strftime(date, sizeof date, " %Y-%m-%d", &local);
    return std::string("Vorn v14 Packages on") + date;
}

OSErr SaveToNewPackagePreferencesFile() {
    tSaveFileRequest request;
    request.title = "Save Vorn Packages to File...";
    request.prompt = "Please Enter the Name of the Packages Pref File to Save...";
    request.startFolder = defaultPreferencesFolder();
    request.proposedName = defaultPackagesFileName();
    request.requiredExtension = "plist";
    const tFileDialogAnswer chosen = chooseWhereToSave(request);
    // Cancelling returns before any write and without a message.
    if (!chosen)
        return userCanceledErr;
    const OSErr error = SaveToNewPackagePreferencesFile(*chosen);
    // Only success is announced here, because the overload that writes the file has already shown
    // any failure.
    if (error == noErr) {
        Str255 title = Str255::fromUtf8("Preference File Saved at:");
        Str255 where = Str255::fromUtf8(chosen->string());
        DisplayNormalMessage(title, where);
    }
    return error;
}

bool isOlderSettingsFile(const std::filesystem::path& file) {
    tFinderInfo info;
    if (readFinderInfo(file, &info) != noErr)
        return false;
    // The resource fork is read only when the type does not already settle the question.
    return info.type == kOlderSettingsFileType || !readResourceFork(file).empty();
}

bool LoadFromNewPackagesPreferencesFile() {
    tOpenFileRequest request;
    request.title = "Load Packages Pref File...";
    request.prompt = "Please Choose the Package File to LOAD From...";
    request.startFolder = defaultPreferencesFolder();
    const tFileDialogAnswer chosen = chooseFileToOpen(request);
    // Cancelling short-circuits the import, so false can mean either a cancelled dialog or a
    // failed import.
    return chosen && LoadFromNewPackagesPreferencesFile(*chosen);
}
