/*
 * Ties each subject's global record to the places its values are kept: a keyed value in the
 * settings store and, for all but the old-time-photo toning, a numbered resource of the older
 * settings file. A registration bundles the key or resource id with access to the record, its
 * factory setter and, where one is given, its repair function, so the general settings code can
 * work on it without knowing its type. Both lists name the same getters, so either source fills
 * the same record. The chroma-key mode record can also be written or read by itself.
 */
#include "preferences/general/WindowAndImageRecords.h"

#include "imaging/ColorAdjust.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/CustomerOrderSettings.h"
#include "preferences/general/GraphicsFolderSettings.h"
#include "preferences/general/OutputFileSettings.h"
#include "preferences/general/PreviewImageSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/ResizeSettings.h"
#include "preferences/general/SepiaToneSettings.h"
#include "preferences/general/SlideShowSettings.h"
#include "settings/GlobalSettingsRecords.h"
#include "settings/OlderPrefRecordForms.h"

namespace {

// Its stream object reads what a shorter (older) value holds and keeps the rest.
tSettingsRecord chromaKeyModeRecord() {
    // Built in one place because the registration, the single write and the single read all need
    // the same key, functions and kPartlyReadableValues. A copy that differed in one of them would
    // treat the same stored value differently.
    return globalSettingsRecord<TChromaKeyModePrefs>("chromaKeyModePref", getMyNewOneUpPrefs,
                                                     setMyNewOneUpPrefToFactoryDefaults, validatetMyNewOneUpPrefs,
                                                     kPartlyReadableValues);
}

// An entry names its stream class as template argument or passes a write and a read function
// instead. Where the arguments end at the factory setter, the registration carries no repair, so
// it offers no correction for a value out of range. The factory setters are handed over here, not
// called.
void registerStoreRecords() {
    registerSettingsRecord(globalSettingsRecord<TPreviewWindowPrefClass>("previewWindowPref", getMyPreviewPrefs,
                                                                         setMyPreviewPrefToFactoryDefaults,
                                                                         validatePreviewPrefs, kPartlyReadableValues));
    // The repair also runs on values from the store: a type out of range selects no popup item.
    registerSettingsRecord(globalSettingsRecord<TOutputPrefObject>(
        "outputFilesPref", getMyOutputPrefs, setMyOutputPrefToFactoryDefaults, validateOutputPrefs));
    registerSettingsRecord(
        globalSettingsRecord<TResizeObject>("resizePrefs", getMyResizePrefs, setMyResizePrefToFactoryDefaults));
    registerSettingsRecord(globalSettingsRecord<TSelectImagePrefObject>("promptForImagesPref", getMySelectImagePrefs,
                                                                        setMySelectImagePrefToFactoryDefaults));
    registerSettingsRecord(chromaKeyModeRecord());
    registerSettingsRecord(globalSettingsRecord<TCustomerOrderPrefObject>("customerOrderPrefs", getMyCustomerOrderPrefs,
                                                                          setMyCustomerOrderPrefsToFactoryDefaults));
    // Not repaired when read from the store: only the older file's action 3 is turned into 1.
    registerSettingsRecord(globalSettingsRecord("previewImagesPref", getMyPreviewImagePrefs, writePreviewImagePrefs,
                                                readPreviewImagePrefs, setMyPreviewImagePrefToFactoryDefaults));
    registerSettingsRecord(globalSettingsRecord<TSelectGraphicPrefObject>(
        "graphicsPref", getMySelectOverlayfolderPrefs, setMySelectOverlayfolderPrefToFactoryDefaults));
    registerSettingsRecord(globalSettingsRecord("sepiaTonePref", getMySepiatonePrefs, writeSepiatonePrefs,
                                                readSepiatonePrefs, setMySepiatonePrefToFactoryDefaults));
    // Has no partner in registerOlderRecords, so these registrations give it no source in the
    // older settings file.
    registerSettingsRecord(globalSettingsRecord("oldTimeColorPref", getMyOldTimePhotoPrefs, writeOldTimePhotoPrefs,
                                                readOldTimePhotoPrefs, setMyOldTimePhotoPrefToFactoryDefaults));
    registerSettingsRecord(globalSettingsRecord<TSlideShowPrefObject>("slideShowPrefs", getMySlideShowPrefs,
                                                                      setMySlideShowPrefToFactoryDefaults));
}

// Unlike the store entries, which take the getter itself, these call it and pass the address it
// returns, so the global records must stay where they are after registration. The order argument
// tells how the resource's numbers are laid out. It must match the resource: a 16-bit 1 stored as
// bytes 00 01 but taken unconverted on a little-endian host would read as 256.
void registerOlderRecords() {
    using enum tPrefResourceOrder;
    registerOlderPrefRecord(olderPrefRecordOf(kResizePrefResID, "Resize Prefs", bigEndian, getMyResizePrefs(),
                                              setMyResizePrefToFactoryDefaults));
    registerOlderPrefRecord(olderPrefRecordOf(kOutputPrefResID, "Output Prefs", bigEndian, getMyOutputPrefs(),
                                              setMyOutputPrefToFactoryDefaults, validateOutputPrefs));
    registerOlderPrefRecord(olderPrefRecordOf(kPreviewWindowPrefResID, "PreviewWindow Prefs", bigEndian,
                                              getMyPreviewPrefs(), setMyPreviewPrefToFactoryDefaults,
                                              validatePreviewPrefs));
    registerOlderPrefRecord(olderPrefRecordOf(kSlideShowPrefResID, "Slide show Prefs", asInMemory,
                                              getMySlideShowPrefs(), setMySlideShowPrefToFactoryDefaults));
    registerOlderPrefRecord(olderPrefRecordOf(kSelectImagePrefResID, "Select Image Prefs", asInMemory,
                                              getMySelectImagePrefs(), setMySelectImagePrefToFactoryDefaults));
    // Here the record does get a repair function, unlike its store entry, so the two sources are
    // not treated alike.
    registerOlderPrefRecord(olderPrefRecordOf(kPreviewImagePrefResID, "Preview Image Prefs", asInMemory,
                                              getMyPreviewImagePrefs(), setMyPreviewImagePrefToFactoryDefaults,
                                              validateMyPreviewImagePrefs));
    registerOlderPrefRecord(olderPrefRecordOf(kOverlayFolderPrefResID, "Overlay Folder Prefs", asInMemory,
                                              getMySelectOverlayfolderPrefs(),
                                              setMySelectOverlayfolderPrefToFactoryDefaults));
    registerOlderPrefRecord(olderPrefRecordOf(kNewOneUpPrefResID, "New One-Up Prefs", asInMemory, getMyNewOneUpPrefs(),
                                              setMyNewOneUpPrefToFactoryDefaults, validatetMyNewOneUpPrefs));
    registerOlderPrefRecord(olderPrefRecordOf(kCustomerOrderPrefResID, "Customer Order Prefs", bigEndian,
                                              getMyCustomerOrderPrefs(), setMyCustomerOrderPrefsToFactoryDefaults));
    registerOlderPrefRecord(olderPrefRecordOf(kSepiatonePrefResID, "Sepiatone Prefs", bigEndian, getMySepiatonePrefs(),
                                              setMySepiatonePrefToFactoryDefaults));
}

} // namespace

// A new subject needs an entry in the store list, and one in the older list as well if the older
// settings file holds a resource for it.
void registerWindowAndImageRecords() {
    registerStoreRecords();
    registerOlderRecords();
}

// Passes a freshly built description of the record, identical to the registered one, so only this
// subject is written and the others are left alone.
void myWriteChromaKeyPrefs(bool synchronize) { writeSettingsRecord(chromaKeyModeRecord(), synchronize); }

void myReadChromaKeyPrefs() { readSettingsRecord(chromaKeyModeRecord()); }
