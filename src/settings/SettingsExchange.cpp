/*
 * Exports the stored settings to a property list file and imports them again. Export walks the key
 * table, collects the values present in the defaults store under one identity key, writes the file
 * and marks it with the creator code. Import checks the file, finds that dictionary, and judges
 * each entry before storing it: a registered record may take the value into memory, otherwise its
 * shape is checked. What is skipped is logged and shown. The full import then rereads the records
 * and offers to quit, leaving a request flag and calling a hook.
 */
#include "settings/SettingsExchange.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/files/SideFiles.h"
#include "platform/framework/Alerts.h"
#include "platform/toolbox/ResultReasons.h"
#include "settings/Packages.h"
#include "settings/SettingsKeyTable.h"
#include "settings/SettingsPasses.h"
#include "settings/SettingsRegistry.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/program/ApplicationFolder.h"

#include <optional>
#include <utility>

namespace {

constexpr std::string_view kAliasPrefix = "AliasHandle ";
// Only the alias records of the settings travel; other alias ids belong to this station.
constexpr int kFirstExportedAlias = 4500;
// Both ends are included, which makes 41 ids.
constexpr int kLastExportedAlias = 4540;
constexpr size_t kCanvasesPerArray = 40;

bool gImportQuitRequested = false;

// Read afresh on each call, so a newly installed identity takes effect at once. The installed
// pointer must not be null.
const tSettingsFileIdentity& identity() { return *gSettingsFileIdentity.get(); }

// Aliases get their numbers from the export range and not from the key table, matching the test in
// isSettingsExportKey.
std::vector<int> exportedNumbers(const tSettingsKeyInfo& row) {
    if (row.key != kAliasPrefix)
        return settingsKeyNumbers(row);
    std::vector<int> numbers;
    for (int n = kFirstExportedAlias; n <= kLastExportedAlias; ++n)
        numbers.push_back(n);
    return numbers;
}

// Why a value of a key whose owner has not registered its record is refused; empty when it is
// sound as far as the key table can tell.
std::string shapeRefusal(const tSettingsKeyInfo& row, std::string_view key, const tDefaultsValue& value) {
    const auto* data = std::get_if<tDefaultsData>(&value);
    const auto* array = std::get_if<tDefaultsArray>(&value);
    if (row.kind == tSettingsValueKind::canvasArray) {
        if (array == nullptr || array->size() != kCanvasesPerArray)
            return "not a list of 40 canvases";
        // A nominal length of 0 means the table fixes no size; then an entry only has to be
        // non-empty.
        for (const tDefaultsData& entry : *array)
            if (entry.empty() || (row.nominalLength > 0 && entry.size() != row.nominalLength))
                return "a canvas of the wrong size";
        return {};
    }
    if (data == nullptr)
        return "a list where one value belongs";
    if (row.nominalLength > 0 && data->size() != row.nominalLength)
        return std::to_string(data->size()) + " bytes instead of " + std::to_string(row.nominalLength);
    // The header, like the package below, is parsed into a local that is thrown away: only whether
    // it parses matters here.
    if (key == kPackageIdKey) {
        tPackageIdStruct header;
        return packageIdFromValue(*data, &header) ? "" : "not a package header";
    }
    if (row.key == "Package ") {
        tPrintPackage package;
        return packageFromValue(*data, &package) ? "" : "not a sound package";
    }
    return data->empty() ? "an empty value" : "";
}

// Why the entry is not stored; empty when its value is sound (and, for a registered record,
// already taken into memory by it).
std::string refusal(std::string_view key, const tPropertyListValue& entry, std::optional<tDefaultsValue>& value) {
    // Comes first because the last line of this function uses the key's match without testing it,
    // and only a matched key gets past this point.
    if (!isSettingsExportKey(key))
        return "not a setting of this program that settings files carry";
    value = defaultsValue(entry);
    if (!value)
        return "not a byte block or a list of byte blocks";
    // This can already change a record in memory, so callers decide whether the key is wanted at
    // all before they ask for a refusal.
    switch (takeSettingsValue(key, *value)) {
    case tSettingsValueResult::taken:
        return {};
    case tSettingsValueResult::refused:
        return "refused by its record";
    case tSettingsValueResult::unknownKey:
        return "not a setting of this program";
    // A known key without a registered record is left to the shape check after the switch.
    case tSettingsValueResult::notOurs:
        break;
    }
    return shapeRefusal(*matchSettingsKey(key)->row, key, *value);
}

// One message names what an import left out, as far as a message holds; the log keeps every
// skipped key with its reason.
void showSkipped(const std::filesystem::path& path, const std::vector<std::string>& skipped) {
    if (skipped.empty())
        return;
    constexpr size_t kMessageLimit = 255;
    for (const std::string& line : skipped)
        writeToLogFile(("Settings import of [" + path.string() + "] skipped " + line).c_str());
    std::string text = "Skipped " + std::to_string(skipped.size()) + (skipped.size() == 1 ? " setting" : " settings") +
                       " of \"" + path.filename().string() + "\" (listed in the log):";
    for (size_t i = 0; i < skipped.size(); ++i) {
        // Cuts the reason off and keeps the quoted key. The line about the store has no ": ", so
        // find gives npos and the whole line is kept.
        const std::string key = skipped[i].substr(0, skipped[i].find(": "));
        const std::string more = " and " + std::to_string(skipped.size() - i) + " more";
        // A key is added only if the closing count would still fit after it. With three skipped
        // and no room for the second, the text ends in " and 2 more".
        if (text.size() + 1 + key.size() + more.size() > kMessageLimit) {
            text += more;
            break;
        }
        text += " " + key;
    }
    DisplayFailureMessage(text.c_str());
}

// A file that is not imported is said in a window, named with the reason: the operator chose it
// and must not be left guessing whether anything happened.
bool refuseImport(const std::filesystem::path& path, const std::string& why) {
    writeToLogFile(("Settings import of [" + path.string() + "] refused: " + why).c_str());
    DisplayFailureMessage(
        ("The settings file \"" + path.filename().string() + "\" was not imported: " + why + ".").c_str());
    return false;
}

// Any answer but the import item counts as no.
bool confirmForeignCreator(const std::filesystem::path& path) {
    const Str255 name = Str255::fromUtf8(path.filename().string());
    ParamText(name, nullptr, nullptr, nullptr);
    return Alert(kForeignSettingsFileAlert) == kForeignSettingsFileImportItem;
}

} // namespace

constinit vorn::Installed<const tSettingsFileIdentity*> gSettingsFileIdentity{&kPhotoStationSettingsFile};

const tSettingsFileIdentity& settingsFileIdentity() { return identity(); }

// The name holds only the local day, so two calls on the same day give the same name.
std::string defaultPreferencesFileName(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    std::strftime(date, sizeof date, " %Y-%m-%d", &local);
    return std::string(identity().defaultNamePrefix) + date;
}

std::filesystem::path defaultPreferencesFolder() { return applicationFolder() / "VORN PREFERENCES FOLDER \xC6\x92"; }

// Export and import share this rule: alias 4540 travels, 4541 does not, even if the key table
// knows it.
bool isSettingsExportKey(std::string_view storedKey) {
    const std::optional<tSettingsKeyMatch> match = matchSettingsKey(storedKey);
    if (!match || !match->row->exported)
        return false;
    if (match->row->key == kAliasPrefix)
        return match->number >= kFirstExportedAlias && match->number <= kLastExportedAlias;
    return true;
}

// A key without a stored value gets no entry, so importing the file leaves that key alone
// elsewhere. The settings sit one level down, under the identity's key, where settingsDictionaryOf
// looks for them.
tPropertyListDictionary CopyUserPreferencesToDictionary() {
    tPropertyListDictionary settings;
    for (const tSettingsKeyInfo& row : settingsKeyTable()) {
        if (!row.exported)
            continue;
        for (int number : exportedNumbers(row)) {
            const std::string key = settingsKeyText(row, number);
            if (const std::optional<tDefaultsValue> value = ReadFromMyUserDefaults(key))
                settings[key] = propertyListValue(*value);
        }
    }
    tPropertyListDictionary root;
    root[std::string(identity().dictionaryKey)] = tPropertyListValue{std::move(settings)};
    return root;
}

// Reads the existing Finder information first, so that only the creator changes and the other
// fields are written back as they were.
OSErr WriteNSHFSCreatorCode(const std::filesystem::path& path, OSType creator) {
    tFinderInfo info;
    OSErr error = readFinderInfo(path, &info);
    if (error == noErr) {
        info.creator = creator;
        error = writeFinderInfo(path, info);
    }
    return error;
}

OSErr SaveToNewPreferencesFile(const std::filesystem::path& path, bool confirm) {
    OSErr error = writePropertyListFile(path, CopyUserPreferencesToDictionary(), ePropertyListFormat::xml);
    // The creator can only be set once the file exists. Import compares it and asks the operator
    // when it differs.
    if (error == noErr)
        error = WriteNSHFSCreatorCode(path, identity().creator);
    if (error != noErr) {
        const std::string text =
            "The settings could not be saved to \"" + path.string() + "\": " + writeFailureInWords(path, error) + ".";
        DisplayFailureMessage(text.c_str());
        return error;
    }
    if (confirm) {
        Str255 title = Str255::fromUtf8("Preference File Saved at:");
        Str255 where = Str255::fromUtf8(path.string());
        DisplayNormalMessage(title, where);
    }
    return noErr;
}

// True means that the key now has a value, not that it was copied: without force an existing value
// is kept and also answers true. The reason is written only on false. Unlike the import of all
// keys, this does not call synchronize itself.
bool CopyToUserDefaultsObjectForKey(const tPropertyListDictionary& settings, std::string_view key, bool force,
                                    std::string* why) {
    const auto found = settings.find(key);
    if (found == settings.end()) {
        if (why)
            *why = "not in the settings";
        return false;
    }
    if (!force && ReadFromMyUserDefaults(key))
        return true;
    std::optional<tDefaultsValue> value;
    const std::string reason = refusal(key, found->second, value);
    if (!reason.empty()) {
        if (why)
            *why = reason;
        return false;
    }
    WriteToMyUserDefaults(*value, key, false);
    return true;
}

tSettingsImportReport CopyToUserDefaultsObjectForAllKeys(const tPropertyListDictionary& settings, bool force) {
    tSettingsImportReport report;
    for (const auto& [key, entry] : settings) {
        // Tested before refusal, which could otherwise load the file's value into a record whose
        // stored value is to be kept. Such a key appears in neither list of the report.
        if (!force && ReadFromMyUserDefaults(key))
            continue;
        std::optional<tDefaultsValue> value;
        const std::string reason = refusal(key, entry, value);
        if (!reason.empty()) {
            report.skipped.push_back("\"" + key + "\": " + reason);
            continue;
        }
        WriteToMyUserDefaults(*value, key, false);
        report.stored.push_back(key);
    }
    // The store is written out once for the whole import, and not at all if nothing was stored.
    if (!report.stored.empty() && synchronize() != noErr) {
        report.saved = false;
        // Made in place: gcc 12 falsely reports moving a temporary string in as out of bounds.
        report.skipped.emplace_back("(the settings store could not be written out)");
    }
    return report;
}

// Null stands for both a missing key and a value that is no dictionary. The result points into
// root, which must outlive it.
const tPropertyListDictionary* settingsDictionaryOf(const tPropertyListDictionary& root) {
    const auto found = root.find(identity().dictionaryKey);
    return found == root.end() ? nullptr : std::get_if<tPropertyListDictionary>(&found->second.value);
}

// All checks of the file, and the operator's consent to a foreign creator, come before the first
// value is stored, so a refused file changes nothing. The report is filled only once the import
// has run.
bool LoadFromNewPreferencesFile2(const std::filesystem::path& path, bool force, tSettingsImportReport* report) {
    tFinderInfo info;
    if (path.empty())
        return refuseImport(path, "no file was named");
    if (const OSErr err = readFinderInfo(path, &info); err != noErr)
        return refuseImport(path, resultInWords(err));
    tPropertyListDictionary root;
    if (const OSErr err = readPropertyListFile(path, root); err != noErr)
        return refuseImport(path, err == kPropertyListDamagedErr
                                      ? std::string("it is not a settings export (no property list could be read)")
                                      : resultInWords(err));
    const tPropertyListDictionary* settings = settingsDictionaryOf(root);
    if (settings == nullptr)
        return refuseImport(path, "it is a property list, but not a settings export of this program");
    // Asked last, so the operator is not questioned about a file that could not be imported
    // anyway. Declining gives no further message.
    if (info.creator != identity().creator && !confirmForeignCreator(path))
        return false;
    tSettingsImportReport result = CopyToUserDefaultsObjectForAllKeys(*settings, force);
    showSkipped(path, result.skipped);
    // Settings that were never written out are not imported: the caller must not say they were
    // (the store has told the operator where and why).
    const bool saved = result.saved;
    // The saved flag was copied out beforehand because result is given away here.
    if (report)
        *report = std::move(result);
    return saved;
}

// Imports with force, so values in the file replace those already stored. True also covers the
// case where the operator then chooses to quit.
bool LoadFromNewPreferencesFile(const std::filesystem::path& path, tSettingsImportReport* report) {
    if (!LoadFromNewPreferencesFile2(path, true, report))
        return false;
    // Going on after the import writes the records in memory back at the next write pass, so
    // they take the imported values first.
    myNewReadPrefs();
    // Clears the file name that the foreign-creator question may have left in the alert texts.
    ParamText(nullptr, nullptr, nullptr, nullptr);
    if (Alert(kSettingsImportedAlert) == kSettingsImportedQuitItem) {
        // Set before the hook runs, so the quit code can already see the request. Without a hook
        // the flag alone carries it.
        gImportQuitRequested = true;
        if (const std::function<void()> quit = gSettingsImportQuitHook.get())
            quit();
    }
    return true;
}

constinit vorn::Installed<std::function<void()>> gSettingsImportQuitHook;
// The request stays set until it is reset explicitly; a later import does not clear it.
bool settingsImportQuitRequested() { return gImportQuitRequested; }
void resetSettingsImportQuitRequest() { gImportQuitRequested = false; }
