#include "settings/MediaSettingsRegistration.h"

#include "settings/MediaSettingsStream.h"
#include "settings/SettingsRegistry.h"

#include <string>
#include <variant>

namespace {

constexpr std::string_view kMediaKey = "mediaPrefs ";

tSettingsRecord mediaRecord() {
    tSettingsRecord record;
    record.key = kMediaKey;
    record.makeValue = [](int type) -> tDefaultsValue { return writeMediaPrefs(SInt16(type)); };
    // The block is read whole or not at all, so a refused value leaves it as it was.
    record.takeValue = [](const tDefaultsValue& value, int type) -> std::string {
        const auto* bytes = std::get_if<tDefaultsData>(&value);
        if (!bytes)
            return "it is a list where one block of media settings belongs";
        if (bytes->size() < kMediaPrefsStoredLength)
            return "it is shorter than the media settings";
        if (!readMediaPrefs(SInt16(type), *bytes))
            return "it cannot be read";
        return {};
    };
    // Every block gets factory values, also those of the types that once started zeroed: a
    // media type of 0 chooses no page size.
    record.setFactory = [](int type) {
        setMediaPrefsToFactoryDefaults(SInt16(type), getMediaPrefsOfPrinter(SInt16(type)));
    };
    return record;
}

} // namespace

void registerMediaSettings() { registerSettingsRecord(mediaRecord()); }

void myWriteMediaPrefs(bool synchronize) {
    if (const tSettingsRecord* record = registeredSettingsRecord(kMediaKey))
        writeSettingsRecord(*record, synchronize);
}

void myReadMediaPrefs() {
    if (const tSettingsRecord* record = registeredSettingsRecord(kMediaKey))
        readSettingsRecord(*record);
}

void myReadMediaPrefsForPrinter(short printerType) {
    if (const tSettingsRecord* record = registeredSettingsRecord(kMediaKey))
        readSettingsRecordNumber(*record, printerType);
}
