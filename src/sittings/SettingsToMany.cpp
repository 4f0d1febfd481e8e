/*
 * Copies parts of one image's stored records into the records of many listed images. Most entry
 * points first put a question through gApplyToManyQuestions and return 0 when it is cancelled,
 * before any record is written. They then hand a scope test and a change function to
 * applyToImages, which owns the loop, the progress window, the count and the change messages. Each
 * change function builds one target's record and saves it, and its result decides whether the
 * image is counted and announced.
 */
#include "sittings/SettingsToMany.h"

#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/ImagePropertyDefaults.h"
#include "sittings/PerImageRecordFiles.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/ProgressIndicator.h"

#include <functional>
#include <memory>

namespace {

MApplyToManyQuestions gNoQuestions;

using tImageTest = std::function<bool(TImageFileObject&)>;
// Writes the image's new record; true when written.
using tImageChange = std::function<bool(TImageFileObject&)>;

bool anyMarked(const TVORNFileHandler& handler) { return handler.GetNumberOfMarkedImages() > 0; }

tImageTest scopeTest(TImageFileObject& source, const tApplyScope& scope) {
    // The orientation is read once and kept by value with the scope, so the test does not depend
    // on the source after this call. A flag that is off lets the image through: with both off
    // every image passes.
    const short orientation = source.GetOrientation();
    return [scope, orientation](TImageFileObject& image) {
        return (!scope.markedOnly || image.IsImageMarked()) &&
               (!scope.sameOrientationOnly || image.GetOrientation() == orientation);
    };
}

// The one loop of every run: each image in scope changed in list order under the progress
// window, `announce` (when not 0) sent with each image written; Stop ends the run after the
// image in hand.
long applyToImages(TVORNFileHandler& handler, const char* title, const tImageTest& inScope, const tImageChange& change,
                   long announce) {
    // Positions in the list start at 1, and the count is taken once, before the first change. A
    // position that yields no image, or an image without a file, is passed over.
    const long count = handler.GetNumberOfFiles();
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    progress.Start(count, kApplyProgressWindow, Str255(title), 0);
    long written = 0;
    for (long position = 1; position <= count; ++position) {
        TImageFileObject* image = handler.GetImage(position);
        if (!image || !image->GetFile() || !inScope(*image))
            continue;
        progress.SetText1(image->GetFileName());
        if (change(*image)) {
            // Only a successful write is counted and announced. An image whose change returns
            // false is passed over and the run goes on with the next.
            ++written;
            if (announce != 0)
                handler.GetFileList()->Changed(announce, image);
        }
        if (progress.Continue(1))
            break;
    }
    progress.Stop();
    return written;
}

bool loadProperties(TImageFileObject& image, tImageProperties& record) {
    return loadPropertiesFromFile(image.GetFile(), &record);
}

// The setting is asked first: when it answers no, no file is touched and the image counts as not
// written.
bool saveProperties(TImageFileObject& image, const tImageProperties& record) {
    return keepsImageProperties() && savePropertiesToFile(image.GetFile(), &record) == noErr;
}

} // namespace

// Constant initialisation makes the pointer usable before any dynamic initialiser runs, so
// start-up code in other files may install its windows whatever the order of initialisation.
constinit vorn::Installed<MApplyToManyQuestions*> gApplyToManyQuestions{&gNoQuestions};

namespace {

// The source image's record (empty when it has none), once the operator has said which images take
// its framing; nothing when the question was cancelled.
std::optional<std::pair<tImageProperties, tApplyScope>> askFramingSource(TVORNFileHandler& handler,
                                                                         TImageFileObject& source) {
    // A source without a record still serves: a default-constructed record takes its place, so the
    // targets receive default values instead of the run being refused.
    tImageProperties from;
    if (!loadProperties(source, from))
        from = tImageProperties{};
    const std::optional<tApplyScope> scope =
        gApplyToManyQuestions.get()->AskFramingScope(anyMarked(handler), source.GetOrientation() == 2);
    if (!scope)
        return std::nullopt;
    return std::pair{from, *scope};
}

} // namespace

long ApplyZoomShiftColorSettingsToAllImages(TVORNFileHandler& handler, TImageFileObject& source) {
    const auto asked = askFramingSource(handler, source);
    if (!asked)
        return 0;
    // These references point into `asked`, which lives until the function returns. The change
    // function may hold them because applyToImages finishes the whole run before it returns.
    const tImageProperties& from = asked->first;
    const tApplyScope& scope = asked->second;
    return applyToImages(
        handler, "Saving Zoom/Shift/Color Settings to All Images\xC9", scopeTest(source, scope),
        [&from](TImageFileObject& image) {
            // The image keeps its own turn: the source's would turn it a second time.
            tImageProperties record = from;
            // The target's stored rotation wins, and the image's current one stands in when it has
            // no record. With rotation 1 in the source's record and 3 in the target's, the record
            // written carries 3.
            tImageProperties own;
            record.rotation = loadProperties(image, own) ? own.rotation : image.GetRotation();
            return saveProperties(image, record);
        },
        cImageSettingsChanged);
}

long ApplyShiftZoomSettingsToAllImages(TVORNFileHandler& handler, TImageFileObject& source) {
    const auto asked = askFramingSource(handler, source);
    if (!asked)
        return 0;
    const tImageProperties& from = asked->first;
    const tApplyScope& scope = asked->second;
    return applyToImages(
        handler, "Saving Zoom/Shift Settings to All Images\xC9", scopeTest(source, scope),
        [&from](TImageFileObject& image) {
            tImageProperties record;
            // Returning before the save means that no record is created for an image that has
            // none.
            if (!loadProperties(image, record))
                return false;
            record.shift = from.shift;
            record.zoom = from.zoom;
            record.cropMode = from.cropMode;
            record.cropRatio1 = from.cropRatio1;
            record.cropRatio2 = from.cropRatio2;
            record.cropPosition = from.cropPosition;
            return saveProperties(image, record);
        },
        0);
}

// The caller has already chosen the scope, so nothing is asked and orientation plays no part. The
// 0 passed at the end means that no change message is sent.
long ApplyColorAdjustSettingsToAllImages(TVORNFileHandler& handler, TImageFileObject& source, bool onlyMarked) {
    tImageProperties from;
    if (!loadProperties(source, from))
        from = tImageProperties{};
    return applyToImages(
        handler, "Saving Zoom/Shift Settings to All Images\xC9",
        [onlyMarked](TImageFileObject& image) { return !onlyMarked || image.IsImageMarked(); },
        [&from](TImageFileObject& image) {
            tImageProperties record;
            if (!loadProperties(image, record))
                return false;
            record.colorAdjust = from.colorAdjust;
            return saveProperties(image, record);
        },
        0);
}

long ApplyNewColorAdjustSettingsToAllImages(TVORNFileHandler& handler, TImageFileObject& source) {
    // The optional is tested for an answer, not for its value: an answer of false (all images)
    // goes on, and only a cancelled question returns 0.
    const std::optional<bool> markedOnly = gApplyToManyQuestions.get()->AskMarkedOnly(anyMarked(handler));
    if (!markedOnly)
        return 0;
    myCocoaImageColorAdjustInfo from;
    // This record is kept apart from the property record and replaces the target's outright, so
    // targets are not read first and need none of their own. A source without one passes on the
    // default record.
    if (!loadColorAdjustFromFile(source.GetFile(), &from))
        from = myCocoaImageColorAdjustInfo{};
    return applyToImages(
        handler, "Saving New Color Adjust Settings to All Images\xC9",
        [only = *markedOnly](TImageFileObject& image) { return !only || image.IsImageMarked(); },
        [&from](TImageFileObject& image) {
            return keepsCocoaColorAdjust() && saveColorAdjustToFile(image.GetFile(), &from) == noErr;
        },
        cNewColorAdjustment);
}

long ApplyCKSettingsToAllImages(TVORNFileHandler& handler, const tCKImageProperties& source) {
    const auto answer = gApplyToManyQuestions.get()->AskChromaKeyGroups(anyMarked(handler));
    if (!answer)
        return 0;
    // Named, not bound: clang does not let a lambda capture a structured binding.
    const bool markedOnly = answer->first;
    const auto groups = answer->second;
    // Eleven kilobytes: kept off the stack, and made afresh for every image.
    auto record = std::make_unique<tCKImageProperties>();
    return applyToImages(
        handler, "Saving Zoom/Shift/Color Settings to All Images\xC9",
        [only = markedOnly](TImageFileObject& image) { return !only || image.IsImageMarked(); },
        [&](TImageFileObject& image) {
            // One buffer serves the whole run, so it has to be refilled for each image before any
            // group is copied in; otherwise groups left out would carry the previous image's
            // values.
            if (!loadCKPropertiesFromFile(image.GetFile(), record.get()))
                fillCKImageDefaults(record.get(), image.GetRotation());
            if (groups.framing) {
                record->imageProperties.shift = source.imageProperties.shift;
                record->imageProperties.zoom = source.imageProperties.zoom;
            }
            if (groups.colour)
                record->imageProperties.colorAdjust = source.imageProperties.colorAdjust;
            if (groups.keying) {
                record->keyParameters = source.keyParameters;
                // Only these three values of the masks block are copied; whatever else it holds
                // stays as the target had it.
                record->masks.defocusValue = source.masks.defocusValue;
                record->masks.inwardFlag = source.masks.inwardFlag;
                record->masks.shrinkValue = source.masks.shrinkValue;
            }
            return keepsCKImageProperties() && saveCKPropertiesToFile(image.GetFile(), record.get()) == noErr;
        },
        0);
}
