/*
 * Builds the store and older-file registrations of the printer families and gives the panels their
 * calls to read or write one Sony, Kodak or Fuji record. Records take two forms: a streamed value
 * holds what a stream object writes for one record, and a whole value holds the raw layouts of one
 * or more records end to end. Both forms work on the same global records, so the order in which
 * values are taken decides which one stands. For Mitsubishi and Shinko the whole form is compared
 * with the streamed value of each type before it replaces anything. The panel calls turn a printer
 * type into a key and leave the rest to the registry.
 */
#include "preferences/printers/PrinterFamilyRecords.h"

#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"
#include "platform/streams/CStream_AC.h"
#include "preferences/printers/FujiSettings.h"
#include "preferences/printers/KodakSettingsRecord.h"
#include "preferences/printers/MitsubishiMediaSettings.h"
#include "preferences/printers/MitsubishiSettings.h"
#include "preferences/printers/NoritsuOlmecSettings.h"
#include "preferences/printers/ShinkoSettings.h"
#include "preferences/printers/SonySettings.h"
#include "settings/FactoryPreferences.h"
#include "settings/OlderPrefRecordForms.h"
#include "settings/SettingsRegistry.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr std::string_view kKodakSettingsKey = "KodakPrinterPrefs";
constexpr std::string_view kMitsubishiMediaKey = "Mitsu8000MediaPrefs";
// The two whole-family values carry no type numbers: a record is known only by its position in the
// family's type list. Reordering that list would keep the total length, so old values would still
// be accepted and would land in the wrong records.
constexpr std::string_view kMitsubishiWholeKey = "MitsubishiPrefsV2";
constexpr std::string_view kShinkoWholeKey = "ShinkoPrefsV2";

// A record in a stream object's order. The store pads a value to its row's length; the older
// program stored only what its stream object wrote, so values from `streamLength` bytes on are
// taken as well.
tSettingsRecord streamedPrinterRecord(std::string_view key, tSettingsFieldWriter write, tSettingsFieldReader read,
                                      std::function<void(int)> setFactory, size_t streamLength) {
    return streamedSettingsRecord(key, std::move(write), std::move(read), std::move(setFactory),
                                  {.shortest = streamLength, .padShortValues = true});
}

// Records kept whole, one after the other, each in its layout with every number little-endian
// at its full width. Taken all or nothing; `agrees` may keep a record as its older key left it.
template <DefinedRecord R>
tSettingsRecord wholeRecords(std::string_view key, std::function<std::vector<R*>()> records,
                             std::function<void(int)> setFactory,
                             std::function<bool(const R& decoded, size_t index)> agrees = {}) {
    tSettingsRecord record;
    record.key = key;
    // The pointers are fetched again at each call, so the value shows the records as they are when
    // it is made. The index is ignored because one value holds the full list.
    record.makeValue = [records](int) -> tDefaultsValue {
        tDefaultsData bytes;
        for (const R* r : records()) {
            const std::vector<unsigned char> one = recordBytes(*r, ByteOrder::little);
            bytes.insert(bytes.end(), one.begin(), one.end());
        }
        return bytes;
    };
    // An empty string means the value was accepted; any other string is the reason for refusing
    // it, and then no record has been touched.
    record.takeValue = [records, agrees](const tDefaultsValue& value, int) -> std::string {
        const std::vector<R*> targets = records();
        const size_t expected = targets.size() * kStoredSize<R>;
        if (std::string problem = storedBlockProblem(value, expected, expected, expected); !problem.empty())
            return problem;
        // The pointer is used below without a test, so this step depends on the check above having
        // refused a value that does not hold data.
        const tDefaultsData* data = std::get_if<tDefaultsData>(&value);
        std::vector<R> copies;
        for (size_t i = 0; i < targets.size(); ++i) {
            // Decoding starts from a copy of the live record, so a member the layout does not name
            // keeps its present value. As an example of the offsets, with records of 200 stored
            // bytes the third one (i = 2) is read from bytes 400 to 599.
            copies.push_back(*targets[i]);
            readRecord(copies.back(), std::span(*data).subspan(i * kStoredSize<R>, kStoredSize<R>), ByteOrder::little);
        }
        // Live records change only in this second loop, after all of them are decoded. `agrees` is
        // asked record by record, so one model can keep its older values while its neighbours take
        // the new ones.
        for (size_t i = 0; i < targets.size(); ++i)
            if (!agrees || agrees(copies[i], i))
                *targets[i] = copies[i];
        return {};
    };
    record.setFactory = std::move(setFactory);
    return record;
}

// Whether the older key still holds what the whole form says: when something else wrote the
// older key since (the older program, a factory copy), the older key's values stand.
template <typename R, typename TObject>
bool olderKeyAgrees(std::string_view olderKey, const R& decoded, size_t streamLength) {
    // With no data under the older key there is nothing to contradict the whole form, so it is
    // accepted.
    const std::optional<tDefaultsData> stored = defaultsData(ReadFromMyUserDefaults(olderKey));
    if (!stored)
        return true;
    // The decoded record is written once more in the older form and the bytes are compared,
    // because the two forms cannot be compared directly. A value of 70000 that the older form
    // narrows to 16 bits becomes 4464 on both sides, so it still agrees and the full 70000 is
    // restored. A value the older form leaves out cannot cause a mismatch.
    CBufferStream_AC buffer;
    CLittleEndianFilter_AC stream(buffer);
    TObject().WriteRecord(&stream, decoded);
    const auto olderForm = buffer.Bytes();
    // Both lengths are tested first so that the comparison cannot run past either buffer. Only the
    // first `streamLength` bytes count, since the stored value may carry padding behind them; a
    // value that is too short counts as a disagreement.
    return stored->size() >= streamLength && olderForm.size() >= streamLength &&
           std::equal(olderForm.begin(), olderForm.begin() + long(streamLength), stored->begin());
}

// The whole form of a printer family's records (one per printer type), read after their older
// keys: every value at its full width. A refused value keeps what the older keys gave; a model
// whose older key was written since keeps the older key's values.
template <DefinedRecord R, typename TObject>
tSettingsRecord wholeFamilyRecord(std::string_view key, std::span<const short> types, R* (*recordOf)(short type),
                                  std::string_view (*olderKey)(short type), size_t streamLength, bool (*validate)(R*)) {
    // The lambdas below live on in the registered record, long after this call, so they hold their
    // own copy of the types and not the caller's span.
    const std::vector<short> family(types.begin(), types.end());
    const auto records = [family, recordOf] {
        std::vector<R*> all;
        for (short type : family)
            all.push_back(recordOf(type));
        return all;
    };
    // The factory step is empty because the per-type streamed records already reset these same
    // records. The index given to the check is the position in `family`, which leads back to the
    // type and from there to its older key.
    tSettingsRecord whole = wholeRecords<R>(
        key, records, [](int) {},
        [family, olderKey, streamLength](const R& decoded, size_t i) {
            return olderKeyAgrees<R, TObject>(olderKey(family[i]), decoded, streamLength);
        });
    // Runs over the whole family, including records that kept their older values, so whichever
    // source won is brought into range.
    whole.validate = [records, validate] {
        for (R* record : records())
            validate(record);
    };
    return whole;
}

// A 'Pref' resource of the older settings file in its big-endian form.
template <DefinedRecord R>
tOlderPrefRecord olderRecord(SInt16 id, std::string name, R* record, tOlderRecordAction<R> setFactory,
                             tOlderRecordAction<R> validate = {}) {
    // An empty `validate` is handed on as it is; the Kodak and Fuji registrations give none.
    return olderPrefRecordOf(id, std::move(name), tPrefResourceOrder::bigEndian, record, std::move(setFactory),
                             std::move(validate));
}

// The lambdas keep `target` itself, so it must point to a record that outlives the registration,
// as the global records do. Sony and Kodak colour records share this one stream form and its
// length.
tSettingsRecord colorAdjustRecord(std::string_view key, myUpdColorAdjustInfo2* target,
                                  std::function<void(int)> setFactory) {
    return streamedPrinterRecord(
        key, [target](CStream_AC& stream, int) { TUpdColorAdjustObject().WriteTo(&stream, target); },
        [target](CStream_AC& stream, int) { TUpdColorAdjustObject().ReadFrom(&stream, target); }, std::move(setFactory),
        kUpdColorAdjustStreamLength);
}

// Values are streamed through the record pointer, but the factory reset goes by type, so both
// lookups must lead to the same record for each type in the list.
void registerSonyRecords() {
    for (short type : kSonyColorAdjustPrinterTypes)
        registerSettingsRecord(colorAdjustRecord(sonyPrinterPrefKey(type), getSonyColorAdjustSettings(type),
                                                 [type](int) { setSonyPrinterPrefToFactoryDefaults(type); }));
}

// Two kinds of Kodak data are registered here. The colour records are streamed, one for the 86xx
// models and one each for types 24, 29 and 33, while the single KodakSettings record is kept whole
// and also has an older-file resource.
void registerKodakRecords() {
    registerSettingsRecord(colorAdjustRecord("Kodak 86xx Prefs", getMyKodak86xxPrinterPrefs(), [](int) {
        setMyKodak86xxPrinterPrefToFactoryDefaults(getMyKodak86xxPrinterPrefs());
    }));
    const std::pair<std::string_view, short> kodakKeys[] = {
        {"Kodak 6800 Prefs", 24}, {"Kodak 8500 Prefs", 29}, {"Kodak 9810 Prefs", 33}};
    // A lambda takes a copy, not the binding: clang 14 cannot capture structured bindings.
    for (const auto& [key, kodakType] : kodakKeys) {
        const short type = kodakType;
        registerSettingsRecord(colorAdjustRecord(key, getKodakColorAdjustSettings(type),
                                                 [type](int) { setKodakColorAdjustToFactoryDefaults(type); }));
    }
    // The braces build a vector with one pointer in it, so the stored value is exactly one record
    // long.
    registerSettingsRecord(wholeRecords<KodakSettings>(
        kKodakSettingsKey, [] { return std::vector{getMyKodakPrinterPrefs()}; },
        [](int) { setKodakSettingsWordsToFactoryDefaults(getMyKodakPrinterPrefs()); }));
    registerOlderPrefRecord(
        olderRecord(5006, "KodakPrinter Pr.", getMyKodakPrinterPrefs(), setKodakSettingsWordsToFactoryDefaults));
}

// Each type gets a store entry and an older-file entry over the same record. The stream object is
// given the type and finds the record itself.
void registerFujiRecords() {
    for (short type : kFujiPrinterTypes) {
        registerSettingsRecord(streamedPrinterRecord(
            fujiPrinterPrefKey(type),
            [type](CStream_AC& stream, int) { TFujiPrinterPrefObject().WriteTo(&stream, type); },
            [type](CStream_AC& stream, int) { TFujiPrinterPrefObject().ReadFrom(&stream, type); },
            [type](int) { setFujiPrinterPrefToFactoryDefaults(type); }, kFujiStreamLength));
        // The record passed to the factory action is ignored; the reset finds it by type, which is
        // why the type is captured.
        registerOlderPrefRecord(olderRecord(fujiPrinterPrefResID(type), std::string(fujiPrinterPrefResName(type)),
                                            getMyFujiPrinterPrefs(type),
                                            [type](auto*) { setFujiPrinterPrefToFactoryDefaults(type); }));
    }
}

// Several numberings meet here: printer types choose the store keys, models choose the records,
// and resource ids choose the older-file entries.
void registerMitsubishiRecords() {
    for (short type : kMitsubishiPrinterTypes) {
        const short model = mitsubishiModelOfPrinterType(type);
        tMitsubishiSettings* target = getMyMitsubishiPrinterPrefs(model);
        // Writing goes by printer type and reading goes through `target`, so the stream object's
        // own lookup has to reach the same model as the one above, or a value would be saved from
        // one record and loaded into another.
        tSettingsRecord record = streamedPrinterRecord(
            mitsubishiPrinterPrefKey(type),
            [type](CStream_AC& stream, int) { TMitsubishiPrinterPrefObj().WriteDataTo(&stream, type); },
            [target](CStream_AC& stream, int) { TMitsubishiPrinterPrefObj().ReadRecord(&stream, *target); },
            [target, model](int) { setMyMitsubishiPrinterPrefToFactoryDefaults(target, model); },
            kMitsubishiStreamLength);
        record.validate = [target] { validateMyMitsubishiPrinterPrefs(target); };
        registerSettingsRecord(std::move(record));
    }
    // The whole form has to be taken after the per-type keys. The other way round, their 16-bit
    // values would overwrite the full-width ones.
    registerSettingsRecord(wholeFamilyRecord<tMitsubishiSettings, TMitsubishiPrinterPrefObj>(
        kMitsubishiWholeKey, kMitsubishiPrinterTypes,
        [](short type) { return getMyMitsubishiPrinterPrefs(mitsubishiModelOfPrinterType(type)); },
        mitsubishiPrinterPrefKey, kMitsubishiStreamLength, validateMyMitsubishiPrinterPrefs));

    // The last column is a model number, not a printer type, so it goes to the record lookup
    // without conversion. Two rows share a name, so only the id tells them apart.
    const struct {
        SInt16 id;
        const char* name;
        short model;
    } older[] = {{5055, "Mitsubishi Printer Prefs", 5},
                 {5072, "Mitsubishi Printer Prefs", 4},
                 {5078, "Mitsubishi 3020 Prefs", 3},
                 {5084, "Mitsubishi 9550 Prefs", 1}};
    for (const auto& entry : older) {
        tMitsubishiSettings* target = getMyMitsubishiPrinterPrefs(entry.model);
        // The table is local and gone when this function returns, so the lambda keeps the number
        // and not a reference to the row.
        const short model = entry.model;
        registerOlderPrefRecord(olderRecord(
            entry.id, entry.name, target,
            [model](tMitsubishiSettings* record) { setMyMitsubishiPrinterPrefToFactoryDefaults(record, model); },
            validateMyMitsubishiPrinterPrefs));
    }
}

// Both registrations fill the same global record, so the one read last decides its values.
void registerMitsubishiMediaRecord() {
    registerSettingsRecord(wholeRecords<tMitsubishiPref>(
        kMitsubishiMediaKey, [] { return std::vector{getMyMitsubishiPrefs()}; },
        [](int) { setMyMitsubishiPrefToFactoryDefaults(getMyMitsubishiPrefs()); }));
    registerOlderPrefRecord(olderRecord(5054, "Mitsubishi Media Prefs", getMyMitsubishiPrefs(),
                                        setMyMitsubishiPrefToFactoryDefaults, validateMyMitsubishiMediaPref));
}

// The record lookup answers with the 1245 record for a type it does not know. A new type in the
// list therefore needs its own case there and in the key lookup, or it would share that model's
// record and key.
void registerShinkoRecords() {
    for (short type : kShinkoPrinterTypes) {
        tShinkoPrinterSettings* target = getShinkoSettingsOfPrinterType(type);
        tSettingsRecord record = streamedPrinterRecord(
            shinkoPrinterPrefKey(type),
            [type](CStream_AC& stream, int) { TShinkoPrinterPrefObj().WriteDataTo(&stream, type); },
            [type](CStream_AC& stream, int) { TShinkoPrinterPrefObj().ReadDataFrom(&stream, type); },
            [target](int) { setMyShinkoPrinterPrefToFactoryDefaults(target); }, kShinkoStreamLength);
        record.validate = [target] { validateMyShinkoPrinterPrefs(target); };
        registerSettingsRecord(std::move(record));
    }
    // The Shinko lookup already takes a printer type, so it is passed directly, where Mitsubishi
    // needs a lambda to convert the type to a model first.
    registerSettingsRecord(wholeFamilyRecord<tShinkoPrinterSettings, TShinkoPrinterPrefObj>(
        kShinkoWholeKey, kShinkoPrinterTypes, getShinkoSettingsOfPrinterType, shinkoPrinterPrefKey, kShinkoStreamLength,
        validateMyShinkoPrinterPrefs));

    // The 2145 record has no row here, so this function registers it with the store alone.
    const std::pair<SInt16, const char*> older[] = {{5073, "Shinko S1245 Printer Prefs"},
                                                    {5074, "Shinko S9045 Printer Prefs"}};
    // No lambda captures these bindings, so the copies made in the Kodak loop are not needed.
    for (const auto& [id, name] : older) {
        tShinkoPrinterSettings* target = id == 5073 ? getMyShinko1245PrinterPrefs() : getMyShinko9045PrinterPrefs();
        registerOlderPrefRecord(
            olderRecord(id, name, target, setMyShinkoPrinterPrefToFactoryDefaults, validateMyShinkoPrinterPrefs));
    }
}

// Each of these two families has one record, so the stream objects need no printer type. They
// share one stream length.
void registerNoritsuOlmecRecords() {
    registerSettingsRecord(streamedPrinterRecord(
        "NoritsuNetOrderPrefs", [](CStream_AC& stream, int) { TNoritsuPrinterPrefObject().WriteTo(&stream); },
        [](CStream_AC& stream, int) { TNoritsuPrinterPrefObject().ReadFrom(&stream); },
        [](int) { setMyNoritsuPrinterPrefToFactoryDefaults(getMyNoritsuPrinterPrefs()); }, kNoritsuOlmecStreamLength));
    registerSettingsRecord(streamedPrinterRecord(
        "OlmecOP800Prefs", [](CStream_AC& stream, int) { TOlmecOP800PrinterPrefObject().WriteTo(&stream); },
        [](CStream_AC& stream, int) { TOlmecOP800PrinterPrefObject().ReadFrom(&stream); },
        [](int) { setMyOlmecOP800PrinterPrefToFactoryDefaults(getMyOlmecOP800PrinterPrefs()); },
        kNoritsuOlmecStreamLength));
    registerOlderPrefRecord(olderRecord(5089, "Noritsu Printer Prefs", getMyNoritsuPrinterPrefs(),
                                        setMyNoritsuPrinterPrefToFactoryDefaults, validateMyNoritsuPrinterPrefs));
}

// The key of a Sony or Kodak colour record's type; empty for another type.
std::string_view colorAdjustKey(short printerType) {
    switch (printerType) {
    // These three types share one key and one record: what is written for type 5 is what type 7
    // reads back.
    case 5:
    case 6:
    case 7:
        return "Kodak 86xx Prefs";
    case 24:
        return "Kodak 6800 Prefs";
    case 29:
        return "Kodak 8500 Prefs";
    case 33:
        return "Kodak 9810 Prefs";
    default:
        return sonyPrinterPrefKey(printerType);
    }
}

// The Sony setter is tried first and a true result ends the search. Types 5, 6 and 7 then go to
// their shared 86xx record, and whatever is left goes to the Kodak setter, whose result is passed
// back.
bool setColorAdjustToFactoryDefaults(short printerType) {
    if (setSonyPrinterPrefToFactoryDefaults(printerType))
        return true;
    if (printerType == 5 || printerType == 6 || printerType == 7)
        return setMyKodak86xxPrinterPrefToFactoryDefaults(getMyKodak86xxPrinterPrefs());
    return setKodakColorAdjustToFactoryDefaults(printerType);
}

} // namespace

void registerPrinterFamilyRecords() {
    registerSonyRecords();
    registerKodakRecords();
    registerFujiRecords();
    registerMitsubishiRecords();
    registerMitsubishiMediaRecord();
    registerShinkoRecords();
    registerNoritsuOlmecRecords();
}

void myWriteSonyPrinterPref(short printerType, bool synchronize) {
    writeRegisteredSettings(colorAdjustKey(printerType), synchronize);
}

void myReadSonyPrinterPref(short printerType, bool fromFactory) {
    const std::string_view key = colorAdjustKey(printerType);
    // A type without a colour record ends here, before either the factory list or the store is
    // asked.
    if (key.empty())
        return;
    if (fromFactory) {
        // Into the record only: a panel's Cancel must find the store as it was.
        if (!takeFactorySetting(key))
            setColorAdjustToFactoryDefaults(printerType);
        // Going on would read the stored value over the factory values just set.
        return;
    }
    readRegisteredSettings(key);
}

void myWriteFujiPrinterPref(short printerType, bool synchronize) {
    writeRegisteredSettings(fujiPrinterPrefKey(printerType), synchronize);
}

void myReadFujiPrinterPref(short printerType) { readRegisteredSettings(fujiPrinterPrefKey(printerType)); }
