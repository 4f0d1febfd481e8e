/*
 * Keeps the global input record and the in-memory configurations beside it, and gives them factory
 * values, repairs and a stored form. A source choice from the panel becomes an input type through
 * the two translate functions, and validateInputPrefs later brings a stored record back into the
 * ranges the rest relies on. Streaming goes field by field through writeInputPrefs and
 * readInputPrefs, whose orders must match exactly. Reading does not repair, so validation is a
 * separate step after it.
 */
#include "preferences/general/InputSettings.h"

#include "platform/streams/CStream_AC.h"
#include "platform/toolbox/Failure.h"
#include "preferences/general/StartSittingSettings.h"
#include "settings/ByteOrder.h"
#include "settings/SettingsPasses.h"
#include "settings/StoredFields.h"

#include <string>

namespace {

constexpr size_t kStoredStringBound = 32;

tInputPrefs gInputPrefs;
// Places 0 and 1 unused: configuration 1 is the global record.
tInputPrefs gInputConfigurations[kInputConfigurationCount + 1];

void setSource(tSource& source, SInt16 item, SInt16 mode, SInt16 useCard) {
    source.source = item;
    source.mode = mode;
    source.useCard = useCard;
}

// Changes kind, type and file source together so they agree: file source 3 is what
// translateFileSourceToInput turns into type 2. The camera source is left alone, so the earlier
// camera choice survives.
void useFileSourceAllReadable(tInputPrefs& record) {
    record.sourceKind = kFileSourceKind;
    record.inputType = kInputTypeAllReadableFiles;
    record.fileSource.source = kFileSourceAllReadable;
    record.fileSource.mode = 1;
}

void writeSource(CStream_AC& stream, const tSource& source) {
    stream.WriteInteger(source.source);
    stream.WriteInteger(source.mode);
    stream.WriteInteger(source.useCard);
}

void readSource(CStream_AC& stream, tSource& source) {
    source.source = stream.ReadInteger();
    source.mode = stream.ReadInteger();
    source.useCard = stream.ReadInteger();
}

} // namespace

tInputPrefs* getMyInputPrefs() { return &gInputPrefs; }

// Places 2 to 10 index the array directly. Everything else, such as 0, 1, 11 or a negative number,
// falls through to the global record, so the result can be used without a null check.
tInputPrefs* getNewInputPrefs(short n) {
    if (n >= 2 && n <= kInputConfigurationCount)
        return &gInputConfigurations[n];
    return &gInputPrefs;
}

// The record is cleared first, so any field not set below ends as 0 or empty. That includes
// currentConfiguration, which validateInputPrefs later raises from 0 to 1. Both sources get a
// valid choice although only the file source is active, so switching the kind to camera finds a
// usable one.
bool setMyInputPrefToFactoryDefaults(tInputPrefs* record) {
    if (record == nullptr)
        return false;
    *record = tInputPrefs{};
    record->inputType = kInputTypeAllReadableFiles;
    record->defaultRotation = 3;
    record->useEmbeddedThumbnails = 1;
    record->sourceKind = kFileSourceKind;
    setSource(record->cameraSource, kCameraSourceKodak, 1, 0);
    setSource(record->fileSource, kFileSourceAllReadable, 1, 0);
    record->cameraName.assign("My Camera");
    record->showNewImages = 1;
    record->trimPendingHotFolderFiles = 1;
    record->kodakSearchOrder = 4;
    return true;
}

void validateInputPrefs(tInputPrefs* record) {
    if (record == nullptr)
        return;
    if (record->cameraName.empty())
        record->cameraName.assign("My Camera");
    // A cleared record has type 0 and ends up here, as would 19 or -1. Unnamed numbers inside the
    // range, such as 16, pass unchanged.
    if (record->inputType < 1 || record->inputType > kInputTypeCanon)
        useFileSourceAllReadable(*record);
    // The retired Fuji inputs become the camera hot folder, which serves the same files and
    // which the panel can still show.
    if (record->inputType == kInputTypeFujiMode1 || record->inputType == kInputTypeFujiMode3) {
        // Kind, type and source must change together: source 5 is the one
        // translateCameraSourceToInput maps to type 15, so translating the repaired source again
        // gives the same type.
        record->sourceKind = kCameraSourceKind;
        record->inputType = kInputTypeCameraHotFolder;
        record->cameraSource.source = kCameraSourceHotFolder;
        record->cameraSource.useCard = 0;
    }
    // Only mode 4 is replaced, by the first mode; other values pass as they are.
    if (record->cameraSource.mode == 4)
        record->cameraSource.mode = 1;
    // Any value but 1 counts as off, so a stray 7 becomes 0. The trim switch below goes the other
    // way: there a stray 7 becomes 1, its factory value.
    record->showNewImages = record->showNewImages == 1 ? 1 : 0;
    validateStartSittingPrefs(getMyStartSittingPrefs());
    if (record->kodakSearchOrder < 1 || record->kodakSearchOrder > 5)
        record->kodakSearchOrder = 4;
    if (record->trimPendingHotFolderFiles != 0 && record->trimPendingHotFolderFiles != 1)
        record->trimPendingHotFolderFiles = 1;
    if (record->currentConfiguration < 1 || record->currentConfiguration > kInputConfigurationCount)
        record->currentConfiguration = 1;
    // Fills names in the global record and configurations 2 to 10, whichever record was passed in.
    // The count starts at 1 because getNewInputPrefs answers the global record for it. An empty
    // third name becomes "Input 3"; names already set are kept.
    for (short n = 1; n <= kInputConfigurationCount; ++n) {
        Str31& name = getNewInputPrefs(n)->configurationName;
        if (name.empty())
            name.assign("Input " + std::to_string(n));
    }
}

// Popup items and input types are numbered separately, and items 2 and 3 even cross over: item 2
// gives type 3, item 3 gives type 2. The -1 for null or an unlisted item is no input type; if it
// were stored, validateInputPrefs would replace it with type 2.
SInt16 translateFileSourceToInput(const tSource* source) {
    if (source == nullptr)
        return -1;
    switch (source->source) {
    case 1:
        return 1;
    case 2:
        return 3;
    case 3:
        return 2;
    case 4:
        return 6;
    case 5:
        return 5;
    case 6:
        return 14;
    default:
        return -1;
    }
}

SInt16 translateCameraSourceToInput(const tSource* source) {
    if (source == nullptr)
        return -1;
    switch (source->source) {
    case kCameraSourceSonySt5:
        // Mode 1 gives 8 and mode 2 gives 13. Mode 3 and any other value give 1, the same type as
        // file source item 1, so the type alone does not tell which source was chosen.
        return source->mode == 1 ? 8 : source->mode == 2 ? 13 : 1;
    case kCameraSourceSonyDKC5000:
        return 4;
    case kCameraSourceKodak:
        // The card box decides here, not the mode: 10 with the card, 7 for the tethered camera.
        return source->useCard != 0 ? 10 : kInputTypeKodakTethered;
    case kCameraSourceFuji:
        // Both results are types that validateInputPrefs turns into the camera hot folder.
        return source->mode == 3 ? kInputTypeFujiMode3 : kInputTypeFujiMode1;
    case kCameraSourceHotFolder:
        return kInputTypeCameraHotFolder;
    case kCameraSourceNikon:
        return kInputTypeNikon;
    case kCameraSourceCanon:
        return kInputTypeCanon;
    case kCameraSourcePCCard:
        // The PC card shares type 15 with the hot folder, so this switch is what tells them apart.
        // It is set on the global record even when the source belongs to another record, which
        // makes this translation more than a plain lookup.
        gInputPrefs.usePCCard = 1;
        return kInputTypeCameraHotFolder;
    default:
        return -1;
    }
}

void swap_MytSource(tSource& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_MytSource(tSource& record, bool flag) { swapRecordFromHost(record, flag); }
void swap_MyInputPrefs(tInputPrefs& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_MyInputPrefs(tInputPrefs& record, bool flag) { swapRecordFromHost(record, flag); }

bool IsSchoolPhotographyMode() { return gInputPrefs.schoolPhotographyMode != 0; }

// Type, kind and source are set as one consistent choice: source 3 without card translates to type
// 7. Saving comes last so that the new values are the ones stored.
void setInputToKodakDirectConnect() {
    gInputPrefs.inputType = kInputTypeKodakTethered;
    gInputPrefs.sourceKind = kCameraSourceKind;
    setSource(gInputPrefs.cameraSource, kCameraSourceKodak, 1, 0);
    SavePreferences();
}

// This order is not the record's memory order: both strings go last, and configurationName and
// reserved are not written. A field added, dropped or moved here needs the same change in
// readInputPrefs, or every later value is read from the wrong place.
void writeInputPrefs(CStream_AC& stream, const tInputPrefs& record) {
    stream.WriteInteger(record.inputType);
    stream.WriteInteger(record.defaultRotation);
    stream.WriteInteger(record.useEmbeddedThumbnails);
    stream.WriteUnsignedLong(record.sourceKind);
    writeSource(stream, record.cameraSource);
    writeSource(stream, record.fileSource);
    for (SInt16 value :
         {record.confirmEachImage, record.acqpPreference, record.renameNewImages, record.askPackageQuantities,
          record.fgapPreference, record.showNewImages, record.launchCameraApp, record.cameraAppToFront,
          record.clearHotFolderAtStart, record.clearHotFolderOnReturn, record.keepImageProperties,
          record.schoolPhotographyMode, record.trimPendingHotFolderFiles, record.kodakSearchOrder,
          record.schoolAcceptAllFiles, record.markNewImages})
        stream.WriteInteger(value);
    // The float sits between two runs of 16-bit values, which is why the list is split in two.
    stream.WriteFloat(record.settleDelay);
    for (SInt16 value :
         {record.usePCCard, record.showOnExternalDisplays, record.currentConfiguration, record.rotateByMetadata})
        stream.WriteInteger(value);
    vorn::writeFieldString(stream, record.cameraName);
    vorn::writeFieldString(stream, record.cameraAppName);
}

// Each value is assigned as soon as it is read, so a failure part way leaves a mix of new and old
// fields. The lists hold pointers in the same order as the values in writeInputPrefs.
void readInputPrefs(CStream_AC& stream, tInputPrefs& record) {
    record.inputType = stream.ReadInteger();
    record.defaultRotation = stream.ReadInteger();
    record.useEmbeddedThumbnails = stream.ReadInteger();
    record.sourceKind = stream.ReadUnsignedLong();
    readSource(stream, record.cameraSource);
    readSource(stream, record.fileSource);
    for (SInt16* value :
         {&record.confirmEachImage, &record.acqpPreference, &record.renameNewImages, &record.askPackageQuantities,
          &record.fgapPreference, &record.showNewImages, &record.launchCameraApp, &record.cameraAppToFront,
          &record.clearHotFolderAtStart, &record.clearHotFolderOnReturn, &record.keepImageProperties,
          &record.schoolPhotographyMode, &record.trimPendingHotFolderFiles, &record.kodakSearchOrder,
          &record.schoolAcceptAllFiles, &record.markNewImages})
        *value = stream.ReadInteger();
    record.settleDelay = stream.ReadFloat();
    for (SInt16* value :
         {&record.usePCCard, &record.showOnExternalDisplays, &record.currentConfiguration, &record.rotateByMetadata})
        *value = stream.ReadInteger();
    vorn::readBoundedString(stream, record.cameraName, kStoredStringBound);
    vorn::readBoundedString(stream, record.cameraAppName, kStoredStringBound);
}

// Reads straight into the global record. If the value ends just after the two sources, for
// example, those are new while the switches and names keep their earlier contents. Numbers out of
// range are taken as stored.
void TInputPrefs::ReadFrom(CStream_AC* stream) {
    if (stream == nullptr)
        return;
    try {
        readInputPrefs(*stream, gInputPrefs);
    } catch (const TFailure&) {
        // What was read before the end stays; the rest of the record is as it was.
    }
}

void TInputPrefs::WriteTo(CStream_AC* stream) const {
    if (stream != nullptr)
        writeInputPrefs(*stream, gInputPrefs);
}
