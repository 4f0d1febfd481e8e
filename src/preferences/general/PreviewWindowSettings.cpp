/*
 * Holds the preview-window settings in one global record and moves them to and from a stream. A
 * single field list, storedFields, drives both ReadFrom and WriteTo, so the two directions keep
 * the same order. The factory and validation functions work on whatever record the caller passes,
 * be it the global one from getMyPreviewPrefs or another. ReadFrom does not validate, so values
 * stand as they were stored until validatePreviewPrefs runs on the record.
 */
#include "preferences/general/PreviewWindowSettings.h"

#include "platform/toolbox/Failure.h"
#include "settings/ByteOrder.h"
#include "settings/StoredFields.h"

#include <utility>

namespace {

tPreviewPrefStruct gPreviewPrefs;

// The stored order of "previewWindowPref": the point's horizontal coordinate before its
// vertical one, and `previewImagesChoice` out of record order after `askBeforeRemoving`.
template <typename R, typename F> void storedFields(R& p, F&& field) {
    // R is deduced as const when writing and as non-const when reading, which lets one list serve
    // both. Adding, moving or dropping a name here changes the stored form and shifts the later
    // fields of values already stored.
    field(p.previewMode, p.useSetPrintResolution, p.zoomToFullResolution, p.cropMarkMode, p.printMode, p.currentPackage,
          p.cropMarkColor.red, p.cropMarkColor.green, p.cropMarkColor.blue, p.printToolbarKind, p.memoOption,
          p.kioskMode, p.dropPageAutoFill, p.spare26, p.dropPageFillEmptyOnly, p.dropPageClearAfterPrint, p.spare32,
          p.scrollToNewest, p.thumbnailSize);
    field(p.cropRatioWidth, p.cropRatioHeight);
    field(p.thumbnailsInPreviewWindow, p.defaultOffset.h, p.defaultOffset.v, p.defaultZoom);
    field(p.warnPackageButtons, p.noDeleteAllQuestion, p.startSittingChoice, p.noShowNewImage, p.zoomAfterSelecting,
          p.keepThumbnailPage, p.cropPosition, p.matchOrientation, p.matchRotation, p.printCropPosition,
          p.deleteOldSittingFolders, p.daysToDeleteSittingFolders, p.showFileNames, p.hideFileExtensions);
    field(p.removeImagesFirst, p.defaultOffsetResolution);
    auto& color = p.defaultColorAdjust;
    field(color.red, color.green, color.blue, color.dark, color.light, color.gamma);
    field(p.askBeforeRemoving, p.previewImagesChoice, p.systemPrintResolution);
    field(p.reserved);
}

} // namespace

tPreviewPrefStruct* getMyPreviewPrefs() { return &gPreviewPrefs; }

bool setMyPreviewPrefToFactoryDefaults(tPreviewPrefStruct* prefs) {
    if (prefs == nullptr)
        return false;
    // The whole record is cleared first and p then refers to that same record, so a field not set
    // below, such as kioskMode or the reserved bytes, ends as 0.
    tPreviewPrefStruct& p = *prefs = tPreviewPrefStruct{};
    p.previewMode = p.useSetPrintResolution = p.cropMarkMode = p.printMode = p.currentPackage = 1;
    p.memoOption = p.startSittingChoice = p.cropPosition = p.matchOrientation = p.printCropPosition = 1;
    p.previewImagesChoice = 1;
    p.printToolbarKind = 3;
    p.thumbnailSize = p.matchRotation = 2;
    p.daysToDeleteSittingFolders = 7;
    p.systemPrintResolution = 300;
    p.cropRatioWidth = p.cropRatioHeight = 1.0;
    return true;
}

void validatePreviewPrefs(tPreviewPrefStruct* prefs) {
    if (prefs == nullptr)
        return;
    tPreviewPrefStruct& p = *prefs;
    if (p.cropPosition < 1 || p.cropPosition > 3)
        p.cropPosition = 1;
    if (p.printCropPosition < 1 || p.printCropPosition > 3)
        p.printCropPosition = 1;
    if (p.matchRotation != 1 && p.matchRotation != 2)
        p.matchRotation = 2;
    // A value out of range goes back to the factory 7 and is not moved to the nearer limit: 1
    // becomes 7, not 2.
    if (p.daysToDeleteSittingFolders < 2 || p.daysToDeleteSittingFolders > 7)
        p.daysToDeleteSittingFolders = 7;
    if (p.previewImagesChoice == 0)
        p.previewImagesChoice = 1;
    if (p.systemPrintResolution < 1)
        p.systemPrintResolution = 300;
}

void swapFromHost_MyPreviewPrefStruct(tPreviewPrefStruct& prefs, bool flag) { swapRecordFromHost(prefs, flag); }

void TPreviewWindowPrefClass::ReadFrom(CStream_AC* stream) {
    try {
        // Fields land directly in the global record, with no temporary copy in between. Only
        // TFailure is absorbed; an exception of another type reaches the caller.
        storedFields(gPreviewPrefs, tStoredFieldReader(*stream));
    } catch (const TFailure&) {
        // An older, shorter value: what it held is taken, the rest stays.
    }
}

void TPreviewWindowPrefClass::WriteTo(CStream_AC* stream) const {
    storedFields(std::as_const(gPreviewPrefs), tStoredFieldWriter(*stream));
}
