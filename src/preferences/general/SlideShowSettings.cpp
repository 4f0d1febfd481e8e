/*
 * Holds the one global slide-show record, fills it with factory values and moves it to and from a
 * stream. Reading and writing share one field list, so the stored order of the words is set in a
 * single place; the stamps and the reserved bytes follow in the same order both ways.
 */
#include "preferences/general/SlideShowSettings.h"

#include "settings/StoredFields.h"

#include <utility>

namespace {

tSlideShowPrefStruct gSlideShowPrefs;

// R deduces as const for writing and non-const for reading. Reordering this list changes the
// stored format.
template <typename R, typename F> void wordFields(R& p, F&& field) {
    field(p.slideDelay, p.startWithReviewWindow, p.expertMode, p.spare6, p.largeImageFit, p.smallImageFit,
          p.announceImageOnClose, p.markedImagesOnly, p.autoStart, p.autoStartDelay, p.gridRows, p.gridColumns,
          p.slideImageSize, p.useExternalDisplays);
}

} // namespace

tSlideShowPrefStruct* getMySlideShowPrefs() { return &gSlideShowPrefs; }

bool setMySlideShowPrefToFactoryDefaults(tSlideShowPrefStruct* prefs) {
    if (prefs == nullptr)
        return false;
    // Clears the whole record first, reserved bytes included.
    tSlideShowPrefStruct& p = *prefs = tSlideShowPrefStruct{};
    // 240 ticks at 60 a second make 4 seconds.
    p.slideDelay = 240;
    p.largeImageFit = p.smallImageFit = 2;
    p.autoStartDelay = 120;
    p.gridRows = p.gridColumns = p.slideImageSize = 1;
    for (tMonitorStamp& stamp : p.slideStamps) {
        stamp = tMonitorStamp{};
        // Places the stamp relative to the window rather than the image.
        stamp.firstOptionFlag = 1;
        stamp.textStyle = tTextInfo{};
        stamp.textStyle.size = 12;
        stamp.textStyle.font = 3;
        stamp.kind = kStampFileName;
        stamp.position = 3;
    }
    // Of the five stamps shown, number 2 gives the folder name and the others the file name.
    p.slideStamps[2].kind = kStampFolderName;
    return true;
}

void validateSlideShowPref(tSlideShowPrefStruct*) {}

void TSlideShowPrefObject::ReadFrom(CStream_AC* stream) {
    // Fields go straight into the global record, without a temporary copy.
    wordFields(gSlideShowPrefs, tStoredFieldReader(*stream));
    for (tMonitorStamp& stamp : gSlideShowPrefs.slideStamps)
        ReadStamp(stream, &stamp);
    tStoredFieldReader{*stream}(gSlideShowPrefs.reserved);
}

void TSlideShowPrefObject::WriteTo(CStream_AC* stream) const {
    wordFields(std::as_const(gSlideShowPrefs), tStoredFieldWriter(*stream));
    for (const tMonitorStamp& stamp : gSlideShowPrefs.slideStamps)
        WriteStamp(stream, &stamp);
    tStoredFieldWriter{*stream}(gSlideShowPrefs.reserved);
}

void TSlideShowPrefObject::WriteStamp(CStream_AC* stream, const tMonitorStamp* stamp) const {
    writeMonitorStamp(*stream, *stamp);
}

void TSlideShowPrefObject::ReadStamp(CStream_AC* stream, tMonitorStamp* stamp) { readMonitorStamp(*stream, *stamp); }
