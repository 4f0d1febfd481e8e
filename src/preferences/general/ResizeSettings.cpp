/*
 * Keeps two global records, one for the resampling choices and one for the image-selection prompt,
 * each with a getter, factory defaults and a stream object. ReadFrom and WriteTo of a record share
 * one field list, so a change to the list alters both directions at once. Reads go straight into
 * the global record and nothing is caught here, so a failure partway reaches the caller.
 */
#include "preferences/general/ResizeSettings.h"

#include "settings/ByteOrder.h"
#include "settings/StoredFields.h"

#include <utility>

namespace {

tResizePrefStruct gResizePrefs;
tSelectImagePrefStruct gSelectImagePrefs;

template <typename R, typename F> void resizeFields(R& p, F&& field) { field(p.reduceResampling, p.enlargeResampling); }

template <typename R, typename F> void selectImageFields(R& p, F&& field) {
    // The 128 reserved bytes are part of the stored value, so its length depends on the size of
    // that array.
    field(p.imagesPerViewItem, p.searchAllFolders, p.showAfterSelecting, p.auzoOption, p.reserved);
}

} // namespace

tResizePrefStruct* getMyResizePrefs() { return &gResizePrefs; }

bool setMyResizePrefToFactoryDefaults(tResizePrefStruct* prefs) {
    if (prefs == nullptr)
        return false;
    *prefs = tResizePrefStruct{kResampleBoxOrLinear, kResampleBoxOrLinear};
    return true;
}

void validateResizePrefs(tResizePrefStruct*) {}

void swap_MyResizePrefStruct(tResizePrefStruct& prefs, bool flag) { swapRecordToHost(prefs, flag); }
void swapFromHost_MyResizePrefStruct(tResizePrefStruct& prefs, bool flag) { swapRecordFromHost(prefs, flag); }

void TResizeObject::ReadFrom(CStream_AC* stream) { resizeFields(gResizePrefs, tStoredFieldReader(*stream)); }
void TResizeObject::WriteTo(CStream_AC* stream) const {
    resizeFields(std::as_const(gResizePrefs), tStoredFieldWriter(*stream));
}

tSelectImagePrefStruct* getMySelectImagePrefs() { return &gSelectImagePrefs; }

bool setMySelectImagePrefToFactoryDefaults(tSelectImagePrefStruct* prefs) {
    if (prefs == nullptr)
        return false;
    // Clears searchAllFolders, auzoOption and the reserved bytes as well. The 3 set next is a code
    // that means five images, not three.
    tSelectImagePrefStruct& p = *prefs = tSelectImagePrefStruct{};
    p.imagesPerViewItem = 3;
    p.showAfterSelecting = 1;
    return true;
}

void TSelectImagePrefObject::ReadFrom(CStream_AC* stream) {
    selectImageFields(gSelectImagePrefs, tStoredFieldReader(*stream));
}
void TSelectImagePrefObject::WriteTo(CStream_AC* stream) const {
    selectImageFields(std::as_const(gSelectImagePrefs), tStoredFieldWriter(*stream));
}
