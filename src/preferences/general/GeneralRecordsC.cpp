/*
 * Registers eleven image, preview and order records with the settings store and ten of them with
 * the older settings file. Store values pass through short-lived stream objects or plain functions
 * into the global records; the older file's resources are converted as whole blocks of bytes in a
 * byte order given per record. Two store records, preview window and chroma key mode, also accept
 * values shorter than nominal. The chroma key functions at the end build their record afresh and
 * so do not look it up in the registry. Registration also sets the source of the old-time-photo
 * toning.
 */
#include "preferences/general/GeneralRecordsC.h"

#include "imaging/ColorAdjust.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/CustomerOrderSettings.h"
#include "preferences/general/GraphicsFolderSettings.h"
#include "preferences/general/OutputFileSettings.h"
#include "preferences/general/PreviewImageSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/ResizeSettings.h"
#include "preferences/general/SepiaToneSettings.h"
#include "preferences/general/SlideShowSettings.h"
#include "settings/OlderSettingsRecords.h"
#include "settings/OlderSettingsResources.h"
#include "settings/SettingsRegistry.h"

#include <string>
#include <utility>
#include <variant>

namespace {

constexpr std::string_view kChromaKeyModeKey = "chromaKeyModePref";

// A new object is made for each call and dropped right after it, so it can only pass on values
// that live elsewhere, in the global records. The number is ignored.
template <typename Streamable> tSettingsFieldWriter writerOf() {
    return [](CStream_AC& stream, int) { Streamable().WriteTo(&stream); };
}

// What ReadFrom takes in must end up in the global record, because the temporary object is gone
// when the closure returns.
template <typename Streamable> tSettingsFieldReader readerOf() {
    return [](CStream_AC& stream, int) { Streamable().ReadFrom(&stream); };
}

// Keeps the record's address from the time of registration, where GeneralRecordsA.cpp and
// GeneralRecordsB.cpp call the accessor at each use. The accessor must therefore return the same
// lasting object throughout the run.
template <typename Record> std::function<void(int)> factoryOf(Record* record, bool (*setFactory)(Record*)) {
    return [record, setFactory](int) { setFactory(record); };
}

// A record whose stream object reads what a shorter (older) value holds and keeps the rest:
// only a list, or a value longer than the record, is refused.
tSettingsRecord partlyReadableRecord(std::string_view key, tSettingsFieldWriter write, tSettingsFieldReader read,
                                     std::function<void(int)> setFactory) {
    // The reader is copied here while the other two are moved, because takeValue below needs it
    // again.
    tSettingsRecord record = streamedSettingsRecord(key, std::move(write), read, std::move(setFactory));
    // The key must have a row in the settings key table: the result is used without a test for
    // null.
    const size_t nominal = findSettingsKeyRow(key)->nominalLength;
    // Returns an empty text when the value was taken, otherwise the reason for refusing it. With a
    // nominal length of 40, a value of 41 bytes is refused with both numbers in the text, while
    // one of 30 bytes goes on to the reader. Both refusals come before any reading, so they leave
    // the global record untouched.
    record.takeValue = [read, nominal](const tDefaultsValue& value, int number) -> std::string {
        const tDefaultsData* data = std::get_if<tDefaultsData>(&value);
        if (data == nullptr)
            return "it is a list where one value belongs";
        if (data->size() > nominal)
            return "it holds " + std::to_string(data->size()) + " bytes, more than the " + std::to_string(nominal) +
                   " of its record";
        // Stored numbers have their low byte first: the bytes 02 00 are the 16-bit number 2.
        // Without the filter in between, the reader would depend on the plain buffer's own byte
        // order.
        CBufferStream_AC buffer(std::span<const unsigned char>(data->data(), data->size()));
        CLittleEndianFilter_AC stream(buffer);
        read(stream, number);
        return {};
    };
    return record;
}

// Shared by the registration and by the two functions at the end, so that all three treat the
// value alike, shorter values and repair included.
tSettingsRecord chromaKeyModeRecord() {
    tSettingsRecord record =
        partlyReadableRecord(kChromaKeyModeKey, writerOf<TChromaKeyModePrefs>(), readerOf<TChromaKeyModePrefs>(),
                             factoryOf(getMyNewOneUpPrefs(), setMyNewOneUpPrefToFactoryDefaults));
    record.validate = [] { validatetMyNewOneUpPrefs(getMyNewOneUpPrefs()); };
    return record;
}

// Only preview window, output files and chroma key mode get a repair function here. Records are
// moved into the vector because they carry closures that would otherwise be copied.
std::vector<tSettingsRecord> storeRecords() {
    std::vector<tSettingsRecord> records;

    // A shorter value may leave some fields as they were before the read, so the repair looks at
    // the record as a whole and not just at what arrived.
    tSettingsRecord preview = partlyReadableRecord(
        "previewWindowPref", writerOf<TPreviewWindowPrefClass>(), readerOf<TPreviewWindowPrefClass>(),
        factoryOf(getMyPreviewPrefs(), setMyPreviewPrefToFactoryDefaults));
    preview.validate = [] { validatePreviewPrefs(getMyPreviewPrefs()); };
    records.push_back(std::move(preview));

    // The repair also runs on values from the store: a type out of range selects no popup item.
    tSettingsRecord output =
        streamedSettingsRecord("outputFilesPref", writerOf<TOutputPrefObject>(), readerOf<TOutputPrefObject>(),
                               factoryOf(getMyOutputPrefs(), setMyOutputPrefToFactoryDefaults));
    output.validate = [] { validateOutputPrefs(getMyOutputPrefs()); };
    records.push_back(std::move(output));

    records.push_back(streamedSettingsRecord("resizePrefs", writerOf<TResizeObject>(), readerOf<TResizeObject>(),
                                             factoryOf(getMyResizePrefs(), setMyResizePrefToFactoryDefaults)));
    records.push_back(streamedSettingsRecord("promptForImagesPref", writerOf<TSelectImagePrefObject>(),
                                             readerOf<TSelectImagePrefObject>(),
                                             factoryOf(getMySelectImagePrefs(), setMySelectImagePrefToFactoryDefaults)));
    records.push_back(chromaKeyModeRecord());
    records.push_back(streamedSettingsRecord(
        "customerOrderPrefs", writerOf<TCustomerOrderPrefObject>(), readerOf<TCustomerOrderPrefObject>(),
        factoryOf(getMyCustomerOrderPrefs(), setMyCustomerOrderPrefsToFactoryDefaults)));
    // Not repaired when read from the store: only the older file's action 3 is turned into 1.
    records.push_back(streamedSettingsRecord(
        "previewImagesPref",
        [](CStream_AC& stream, int) { writePreviewImagePrefs(stream, *getMyPreviewImagePrefs()); },
        [](CStream_AC& stream, int) { readPreviewImagePrefs(stream, *getMyPreviewImagePrefs()); },
        factoryOf(getMyPreviewImagePrefs(), setMyPreviewImagePrefToFactoryDefaults)));
    records.push_back(
        streamedSettingsRecord("graphicsPref", writerOf<TSelectGraphicPrefObject>(), readerOf<TSelectGraphicPrefObject>(),
                               factoryOf(getMySelectOverlayfolderPrefs(), setMySelectOverlayfolderPrefToFactoryDefaults)));
    records.push_back(streamedSettingsRecord(
        "sepiaTonePref", [](CStream_AC& stream, int) { writeSepiatonePrefs(stream, *getMySepiatonePrefs()); },
        [](CStream_AC& stream, int) { readSepiatonePrefs(stream, *getMySepiatonePrefs()); },
        factoryOf(getMySepiatonePrefs(), setMySepiatonePrefToFactoryDefaults)));
    // The only record of this list without an entry in registerOlderRecords: its values come from
    // the store or the factory settings.
    records.push_back(streamedSettingsRecord(
        "oldTimeColorPref", [](CStream_AC& stream, int) { writeOldTimePhotoPrefs(stream, *getMyOldTimePhotoPrefs()); },
        [](CStream_AC& stream, int) { readOldTimePhotoPrefs(stream, *getMyOldTimePhotoPrefs()); },
        factoryOf(getMyOldTimePhotoPrefs(), setMyOldTimePhotoPrefToFactoryDefaults)));
    records.push_back(streamedSettingsRecord("slideShowPrefs", writerOf<TSlideShowPrefObject>(),
                                             readerOf<TSlideShowPrefObject>(),
                                             factoryOf(getMySlideShowPrefs(), setMySlideShowPrefToFactoryDefaults)));
    return records;
}

// One 'Pref' resource of the older settings file. Records without a byte-swap pair lie there
// as the little-endian program held them in memory; the others are big-endian.
template <DefinedRecord R>
tOlderPrefRecord olderRecord(SInt16 id, std::string name, ByteOrder order, R* record, bool (*setFactory)(R*),
                             std::function<void()> validate = {}) {
    // The first closure saves, the second loads. The name is captured as a string of its own, so
    // the caller's text need not outlive the registration.
    return {id, name,
            [=] {
                // The conversion works on a separate block of bytes, so saving in big-endian order
                // leaves the record in memory as it is.
                const std::vector<unsigned char> bytes = recordBytes(*record, order);
                SaveStruct(bytes.data(), id, name, long(bytes.size()), kPrefResType);
            },
            [=](SInt16) {
                // Factory values come first because they also fill the block that the resource is
                // read over.
                setFactory(record);
                // A shorter resource replaces only the bytes it covers.
                std::vector<unsigned char> bytes = recordBytes(*record, order);
                // For a 20-byte record and a 12-byte resource, bytes 0 to 11 come from the file
                // and 12 to 19 keep their factory values. If the read does not succeed, the block
                // is not converted back and the record stays at factory values.
                if (ReadStruct2(bytes.data(), long(bytes.size()), kPrefResType, id) == kReadStructDone)
                    readRecord(*record, bytes, order);
                // Runs after a failed read too, so a repair function must accept factory values;
                // the older records of GeneralRecordsB.cpp are repaired only after a successful
                // read.
                if (validate)
                    validate();
            }};
}

// Five records are big-endian and five little-endian. The choice belongs to the file format: a
// 16-bit 1 saved big-endian as 00 01 would come back as 256 if the entry were switched to the
// other order.
void registerOlderRecords() {
    constexpr ByteOrder big = ByteOrder::big;
    constexpr ByteOrder inMemory = ByteOrder::little;
    registerOlderPrefRecord(olderRecord(kResizePrefResID, "Resize Prefs", big, getMyResizePrefs(),
                                        setMyResizePrefToFactoryDefaults));
    registerOlderPrefRecord(olderRecord(kOutputPrefResID, "Output Prefs", big, getMyOutputPrefs(),
                                        setMyOutputPrefToFactoryDefaults,
                                        [] { validateOutputPrefs(getMyOutputPrefs()); }));
    registerOlderPrefRecord(olderRecord(kPreviewWindowPrefResID, "PreviewWindow Prefs", big, getMyPreviewPrefs(),
                                        setMyPreviewPrefToFactoryDefaults,
                                        [] { validatePreviewPrefs(getMyPreviewPrefs()); }));
    registerOlderPrefRecord(olderRecord(kSlideShowPrefResID, "Slide show Prefs", inMemory, getMySlideShowPrefs(),
                                        setMySlideShowPrefToFactoryDefaults));
    registerOlderPrefRecord(olderRecord(kSelectImagePrefResID, "Select Image Prefs", inMemory,
                                        getMySelectImagePrefs(), setMySelectImagePrefToFactoryDefaults));
    registerOlderPrefRecord(olderRecord(kPreviewImagePrefResID, "Preview Image Prefs", inMemory,
                                        getMyPreviewImagePrefs(), setMyPreviewImagePrefToFactoryDefaults,
                                        [] { validateMyPreviewImagePrefs(getMyPreviewImagePrefs()); }));
    // Fills the same global record that the store keeps under graphicsPref.
    registerOlderPrefRecord(olderRecord(kOverlayFolderPrefResID, "Overlay Folder Prefs", inMemory,
                                        getMySelectOverlayfolderPrefs(),
                                        setMySelectOverlayfolderPrefToFactoryDefaults));
    // This is the record behind the store key chromaKeyModePref, so both sources use the same
    // repair function.
    registerOlderPrefRecord(olderRecord(kNewOneUpPrefResID, "New One-Up Prefs", inMemory, getMyNewOneUpPrefs(),
                                        setMyNewOneUpPrefToFactoryDefaults,
                                        [] { validatetMyNewOneUpPrefs(getMyNewOneUpPrefs()); }));
    registerOlderPrefRecord(olderRecord(kCustomerOrderPrefResID, "Customer Order Prefs", big,
                                        getMyCustomerOrderPrefs(), setMyCustomerOrderPrefsToFactoryDefaults));
    registerOlderPrefRecord(olderRecord(kSepiatonePrefResID, "Sepiatone Prefs", big, getMySepiatonePrefs(),
                                        setMySepiatonePrefToFactoryDefaults));
}

// Copies the two values at the moment of the call, so a later change to the record shows at the
// next call.
vorn::tOldTimePhotoValues oldTimePhotoValues() {
    const tOldTimePhotoPrefs& prefs = *getMyOldTimePhotoPrefs();
    return {prefs.oldTimeColor, prefs.oldTimeOpacity};
}

} // namespace

void registerGeneralPreferenceRecordsC() {
    // The list exists only for this loop, so its records can be moved out into the registry.
    for (tSettingsRecord& record : storeRecords())
        registerSettingsRecord(std::move(record));
    registerOlderRecords();
    // Hands over the function and not its result; values taken here would be fixed at what the
    // record held during registration.
    vorn::setOldTimePhotoSource(oldTimePhotoValues);
}

// Works without prior registration, since the record is built on the spot; replacing the registry
// entry would not change what this function does.
void myWriteChromaKeyPrefs(bool synchronize) { writeSettingsRecord(chromaKeyModeRecord(), synchronize); }

// Accepts a stored value shorter than nominal, just as the registered record does, because both
// come from chromaKeyModeRecord.
void myReadChromaKeyPrefs() {
    const tSettingsRecord record = chromaKeyModeRecord();
    readSettingsRecord(record);
}
