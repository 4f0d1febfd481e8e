/*
 * Keeps one parsed property list in a function-local static and hands its values to the user
 * defaults store, to the settings records, or to both. loadFactoryPreferences or
 * setFactoryPreferences has to run first; until then factoryPreferences answers null and the
 * functions that read the list report failure. Bulk filling, single keys and printer canvases go
 * through the settings exchange, while takeFactorySetting passes the value straight to the record.
 * A refused single value is shown to the operator; problems in loading and bulk filling go to the
 * log file.
 */
#include "settings/FactoryPreferences.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/resources/EmbeddedResources.h"
#include "settings/CanvasSettingsRegistration.h"
#include "settings/MediaSettingsRegistration.h"
#include "settings/SettingsExchange.h"
#include "settings/SettingsKeyTable.h"
#include "settings/SettingsPasses.h"
#include "settings/SettingsRegistry.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/UserMessages.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Built on first use, so it exists whatever the order in which other static objects are
// initialised. A pointer from factoryPreferences refers to the object inside, so it must not be
// kept across a load or a set.
std::optional<tPropertyListDictionary>& listInForce() {
    static std::optional<tPropertyListDictionary> list;
    return list;
}

// The property-list reader takes files only, so the bytes pass through a private temporary file.
std::optional<tPropertyListDictionary> readRoot(std::string_view bytes) {
    // mkstemp replaces the six X characters in place, which is why the name is a writable string;
    // afterwards it holds the real path.
    std::string name = (std::filesystem::temp_directory_path() / "vorn-factory-XXXXXX").string();
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return std::nullopt;
    // Only the created file is wanted from mkstemp; the stream below opens it again by name.
    close(fd);
    std::optional<tPropertyListDictionary> root;
    {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Closing flushes the buffer before the file is read back, and a failed write or close
        // leaves `out` false for the test below.
        out.close();
        tPropertyListDictionary read;
        if (out && readPropertyListFile(name, read) == noErr)
            root = std::move(read);
    }
    // Reached after a good and a failed read alike, so no temporary file stays behind on either
    // path.
    std::remove(name.c_str());
    return root;
}

// The prefix, trailing space included, must have a row in the key table, because the row found is
// dereferenced directly.
std::string keyOf(std::string_view prefix, SInt16 printerType) {
    return settingsKeyText(*findSettingsKeyRow(prefix), printerType);
}

void showFactoryProblem(std::string_view key, std::string_view why) {
    const std::string text = "The factory settings file gives no value for \"" + std::string(key) + "\" (" +
                             std::string(why) + "); the built-in factory values are used.";
    DisplayNormalMessage(text.c_str());
}

} // namespace

std::optional<tPropertyListDictionary> parseFactoryPreferences(std::string_view bytes) {
    const std::optional<tPropertyListDictionary> root = readRoot(bytes);
    if (!root)
        return std::nullopt;
    const tPropertyListDictionary* settings = settingsDictionaryOf(*root);
    if (settings == nullptr)
        return std::nullopt;
    return *settings;
}

bool loadFactoryPreferences() {
    // The old list goes first, so a failed load leaves none in force rather than the previous one.
    listInForce().reset();
    for (const vorn::EmbeddedFile& file : vorn::embeddedFiles()) {
        if (file.path != kFactoryPreferencesResource)
            continue;
        listInForce() = parseFactoryPreferences(file.bytes);
        if (!listInForce())
            writeToLogFile("The factory settings file of the resources is not a settings file.");
        // The first file with the resource's path decides; an unsound one ends the search.
        return listInForce().has_value();
    }
    writeToLogFile("The resources hold no factory settings file.");
    return false;
}

void setFactoryPreferences(std::optional<tPropertyListDictionary> settings) { listInForce() = std::move(settings); }

const tPropertyListDictionary* factoryPreferences() { return listInForce() ? &*listInForce() : nullptr; }

bool LoadFromVORNXv14PreferencesFile() {
    const tPropertyListDictionary* list = factoryPreferences();
    if (list == nullptr)
        return false;
    const tSettingsImportReport report = CopyToUserDefaultsObjectForAllKeys(*list, false);
    for (const std::string& line : report.skipped)
        writeToLogFile(("Factory settings: skipped " + line).c_str());
    return true;
}

bool CopyOneObjectFromFactoryDefaultToNSUserDefaults(std::string_view key) {
    const tPropertyListDictionary* list = factoryPreferences();
    // This reason stands when there is no list; with one, the copy call gets `why` for its own
    // reason.
    std::string why = "there is no factory settings file";
    if (list != nullptr && CopyToUserDefaultsObjectForKey(*list, key, true, &why)) {
        synchronize();
        return true;
    }
    showFactoryProblem(key, why);
    return false;
}

bool takeFactorySetting(std::string_view key) {
    const tPropertyListDictionary* list = factoryPreferences();
    // The empty iterator only fills the type: without a list the test below stops at `!list` and
    // never compares it.
    const auto entry = list ? list->find(key) : tPropertyListDictionary::const_iterator();
    // A missing key is answered silently, while a value that is present but refused is reported
    // below.
    if (!list || entry == list->end())
        return false;
    const std::optional<tDefaultsValue> value = defaultsValue(entry->second);
    if (value && takeSettingsValue(key, *value) == tSettingsValueResult::taken)
        return true;
    showFactoryProblem(key, "refused by its record");
    return false;
}

MFactoryCanvasSource::tResult CFactoryPreferencesCanvasSource::copyPrinterCanvases(SInt16 printerType) {
    const tPropertyListDictionary* list = factoryPreferences();
    if (list == nullptr)
        return tResult::listUnavailable;
    const std::string canvases = keyOf("OutputCanvases ", printerType);
    // Tested before copying, so a type the list does not cover gets its answer without a message.
    if (!list->contains(canvases))
        return tResult::noCanvasesForType;
    std::string why;
    if (!CopyToUserDefaultsObjectForKey(*list, canvases, true, &why)) {
        showFactoryProblem(canvases, why);
        return tResult::noCanvasesForType;
    }
    // A type without media settings (type 1, say) has no such key in the list.
    const std::string media = keyOf("mediaPrefs ", printerType);
    const bool mediaCopied = list->contains(media) && CopyToUserDefaultsObjectForKey(*list, media, true, &why);
    if (list->contains(media) && !mediaCopied)
        showFactoryProblem(media, why);
    // Done once, after both copies and before the records are read again.
    synchronize();
    myReadOutputCanvasesForPrinter(printerType);
    if (mediaCopied)
        myReadMediaPrefsForPrinter(printerType);
    // The canvases alone decide this result: it is also given when the media value was absent or
    // refused.
    return tResult::copied;
}

bool CopyPrinterCanvasesFromDefaultPrefFile(SInt16 printerType) {
    CFactoryPreferencesCanvasSource source;
    return CopyPrinterCanvasesFromDefaultPrefFile(printerType, source);
}
