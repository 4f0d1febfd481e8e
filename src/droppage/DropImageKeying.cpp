/*
 * Holds the keying state of one drop page picture (junk masks, exclusion mask, defocus values,
 * backdrop colour and a keyer manager) and moves it between the picture, the keyer and stored
 * records. Loading takes an image's record, or current defaults when it has none, and hands the
 * values on to the picture and the keyer; saving gathers them again in BuildRecord. The window
 * described by a tDropKeyingPlace decides what may be loaded or saved. Records pass through the
 * replaceable gDropKeyingStore, and DoChromaKeying runs the key on graphics worlds its caller
 * supplies.
 */
#include "droppage/DropImageKeying.h"

#include "chromakey/ChromaKeyDefaults.h"
#include "chromakey/KeyerManager.h"
#include "chromakey/MaskSelection.h"
#include "chromakey/PrintPathKeying.h"
#include "droppage/DropImagePicture.h"
#include "platform/framework/Alerts.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "sittings/ChromaKeySideFile.h"
#include "sittings/PerImageRecordFiles.h"
#include "platform/files/FileSpecs.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vorn {

namespace {

constexpr const char* kSideFileSuffix = ".ck";
constexpr size_t kLongestFileName = 63;

// Keeps no state of its own: an image's record goes through the image file functions, and a
// template's record through the template file functions.
class CImageFileKeyingStore final : public MDropKeyingStore {
public:
    bool LoadImageRecord(const FSSpec& image, tCKImageProperties* record) override {
        return loadCKPropertiesFromFile(image, record);
    }
    OSErr SaveImageRecord(const FSSpec& image, const tCKImageProperties& record) override {
        return saveCKPropertiesToFile(image, &record);
    }
    bool LoadSideFile(const FSSpec& file, tCKImageProperties* record) override {
        return loadCKPropertiesFromTemplateFile(file, record);
    }
    OSErr SaveSideFile(const FSSpec& file, const tCKImageProperties& record) override {
        return saveCKPropertiesToTemplateFile(file, &record);
    }
};

CImageFileKeyingStore gImageFileKeyingStore;

// Asked for at each load and save, so a store installed later takes effect from the next call.
MDropKeyingStore& store() { return *gDropKeyingStore.get(); }

// A value that is not finite must be caught before the clamp, because NaN passes through
// std::clamp and has no defined conversion to an integer. Finite values are limited, so 70000
// gives 65535 and -5 gives 0.
UInt16 channelOf(float value) {
    if (!std::isfinite(value))
        return 0;
    return UInt16(std::clamp(value, 0.0f, 65535.0f));
}

// The record's angle and direction, in the entries the record carries them in.
short& recordAngle(tCKImageProperties& record) { return record.masks.secondMaskValues[0]; }
short& recordDirection(tCKImageProperties& record) { return record.masks.secondMaskValues[1]; }

} // namespace

// Not a question: the image files keep the keying in every program; tests install their own.
constinit vorn::Installed<MDropKeyingStore*> gDropKeyingStore{&gImageFileKeyingStore};

// A stored shape word that is neither rectangle nor oval becomes an oval, so the masks taken from
// a record have one of the two known shapes.
tJunkMaskStructure loadedJunkMask(tJunkMaskStructure mask) {
    if (mask.shape != kRectMaskShape && mask.shape != kOvalMaskShape)
        mask.shape = kOvalMaskShape;
    return mask;
}

// Works on a copy, so the shared mask keeps its own shape word. The fallback here is the
// rectangle, not the oval of the junk masks.
tJunkMaskStructure keyingWindowExclusionMask() {
    tJunkMaskStructure mask = gExclusionMaskRect;
    if (mask.shape != kRectMaskShape && mask.shape != kOvalMaskShape)
        mask.shape = kRectMaskShape;
    return mask;
}

bool isEmptyJunkMask(const tJunkMaskStructure& mask) {
    return Rect{mask.top, mask.left, mask.bottom, mask.right}.isEmpty();
}

// The side file lies in the template's folder under the template's name with the suffix added. An
// empty name in the result means there can be no side file, and callers must test for it: the
// suffix takes three of the 63 characters, so a template name of 60 still fits and one of 61 does
// not.
FSSpec ckSideFileOf(const FSSpec& templateFile) {
    FSSpec side = templateFile;
    const std::string name = std::string(templateFile.name.text()) + kSideFileSuffix;
    if (templateFile.name.text().empty() || name.size() > kLongestFileName)
        side.name.assign("");
    else
        side.name.assign(name);
    return side;
}

// Sets only the fields named here; others, such as the rotation and the template name, keep what
// the caller's record held. The key parameters also stay as they were when no default key is
// stored.
void loadFromDefault(tCKImageProperties* record) {
    if (!record)
        return;
    const tNewOneUpPrefStruct& ck = *getMyNewOneUpPrefs();
    const tPreviewPrefStruct& preview = *getMyPreviewPrefs();
    tImageProperties& image = record->imageProperties;
    image.shift = ck.defaultCKOffset;
    image.zoom = ck.defaultCKZoom;
    image.colorAdjust = ck.defaultCKColorAdjust;
    image.cropMode = preview.cropMarkMode;
    image.cropRatio1 = float(preview.cropRatioWidth);
    image.cropRatio2 = float(preview.cropRatioHeight);
    image.cropPosition = preview.cropPosition;
    record->masks.firstMask.shape = kOvalMaskShape;
    record->masks.secondMask.shape = kOvalMaskShape;
    fixcoef stored;
    if (getDefaultChromaKeySettings(&stored))
        record->keyParameters = stored;
    record->masks.defocusValue = gDefocusValue;
    record->masks.inwardFlag = gInwardFlag;
    record->masks.shrinkValue = gShrinkValue;
    record->masks.exclusionMask = keyingWindowExclusionMask();
}

// Compares the records in their serialised form, so a difference in any serialised field counts.
bool sameCKRecord(const tCKImageProperties& a, const tCKImageProperties& b) {
    return ckImagePropertiesMemoryBytes(a) == ckImagePropertiesMemoryBytes(b);
}

// --- TDropImageKeying ---

TDropImageKeying::TDropImageKeying(TDropImagePicture& picture) : fPicture(picture) {
    for (tJunkMaskStructure& mask : fJunkMasks)
        mask.shape = kOvalMaskShape;
}

TDropImageKeying::~TDropImageKeying() = default;

// Makes the keyer on first use. Null means memory ran out, so callers must test the result; the
// failure is not remembered, and the next call tries again.
TKeyerMgr2* TDropImageKeying::Manager() {
    if (!fManager) {
        try {
            fManager = std::make_unique<TKeyerMgr2>();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    return fManager.get();
}

// To be called before a world the keyer may hold is disposed of. The worker is stopped before the
// pointers are cleared, so that it does not run on while they change. It tests fManager directly,
// since a keyer not yet made holds no world and need not be created for this.
void TDropImageKeying::LetGoOf(GWorldPtr world) {
    if (!fManager || !world)
        return;
    fManager->StopWorker();
    if (fManager->GetFGGWorldPtr() == world)
        fManager->SetFGGWorldPtr(nullptr);
    if (fManager->GetBGGWorldPtr() == world)
        fManager->SetBGGWorldPtr(nullptr);
    if (fManager->GetOutGWorldPtr() == world)
        fManager->SetOutGWorldPtr(nullptr);
}

// Switching either way also puts the stored default key into the keyer, replacing key parameters
// that a record had set before.
void TDropImageKeying::SetDoComposite(bool composite) {
    fComposite = composite;
    fixcoef stored;
    if (getDefaultChromaKeySettings(&stored))
        if (TKeyerMgr2* manager = Manager())
            manager->SetParameters(stored);
}

// `masks` must point to kDropJunkMaskCount entries; they are copied, so the caller keeps its
// array.
void TDropImageKeying::SetJunkMaskData(const tJunkMaskStructure* masks) {
    if (!masks)
        return;
    std::copy(masks, masks + kDropJunkMaskCount, fJunkMasks);
}

void TDropImageKeying::GetJunkMaskData(tJunkMaskStructure* masks) const {
    if (masks)
        std::copy(fJunkMasks, fJunkMasks + kDropJunkMaskCount, masks);
}

// Both junk masks and the exclusion mask must turn together with the picture, or they would cover
// other parts of it than the operator chose.
void TDropImageKeying::TurnMasks(short degrees, Point pictureSize) {
    for (int index : {kDropJunkMaskFirst, kDropJunkMaskSecond})
        fJunkMasks[index] = quarterTurnedMask(fJunkMasks[index], degrees, pictureSize);
    fExclusionMask = quarterTurnedMask(fExclusionMask, degrees, pictureSize);
}

// Only stores the values; they reach the keyer with the next refinementsToManager or
// DoChromaKeying.
void TDropImageKeying::SetDefocusValues(short defocus, short inward, float shrink) {
    fDefocus = defocus;
    fInward = inward;
    fShrink = shrink;
}

// A null pointer leaves out that value.
void TDropImageKeying::GetDefocusValues(short* defocus, short* inward, float* shrink) const {
    if (defocus)
        *defocus = fDefocus;
    if (inward)
        *inward = fInward;
    if (shrink)
        *shrink = fShrink;
}

// A colour the operator picked wins over the centre colour of the keyer's parameters. With no
// keyer yet, the stored colour is returned, since asking for a colour should not create one.
RGBColor TDropImageKeying::BackdropColor() const {
    if (fBackdropPicked || !fManager)
        return fBackdropColor;
    const fixcoef* block = fManager->GetParameters();
    return RGBColor{channelOf(block->center_r), channelOf(block->center_g), channelOf(block->center_b)};
}

void TDropImageKeying::PickBackdrop(const RGBColor& colour) {
    fBackdropColor = colour;
    fBackdropPicked = true;
}

bool TDropImageKeying::DoChromaKeying(GWorldPtr foreground, GWorldPtr background, GWorldPtr output, GWorldPtr picture,
                                      const Rect& sourceRect, const Rect& destRect, short angle, bool keepModes) {
    TKeyerMgr2* manager = Manager();
    if (!manager || !foreground || !background || !output)
        return false;
    // Read before Initialize, so that keepModes can put back the modes that were in force before
    // this run.
    const SInt16 operation = manager->GetOperationMode(), display = manager->GetDisplayMode();
    manager->SetFGGWorldPtr(foreground);
    manager->SetBGGWorldPtr(background);
    if (manager->Initialize() != 0)
        return false;
    if (keepModes) {
        manager->SetOperationMode(operation);
        manager->SetDisplayMode(display);
    }
    manager->SetOutGWorldPtr(output);
    // Sent on each run, because SetDefocusValues changes only the fields and leaves the keyer as
    // it was.
    manager->SetDefocusValues(fDefocus, fInward, fShrink);
    manager->SetScalingFactor(keyingScalingFactor(fShownResolution));
    // Off again once the junk masks are cleared: a stale selection would keep the old subject.
    manager->SetDoExternalMask(HasJunkSelection() ? 1 : 0);
    (void)manager->SetDoExclusionMask(fExclusionMask, picture, sourceRect, destRect, angle, true);
    return manager->DisplayImage() == noErr;
}

// Scales the two junk masks from one rectangle to another and copies any other entries unchanged.
// With `from` running from 0 to 100 across and `to` from 10 to 60, an x of 40 becomes 10 + 40 *
// 0.5 = 30. If either rectangle is empty the masks come back unscaled, which also avoids a
// division by zero. `masks` needs room for kDropJunkMaskCount entries.
void TDropImageKeying::MappedJunkMasks(const Rect& from, const Rect& to, tJunkMaskStructure* masks) const {
    std::copy(fJunkMasks, fJunkMasks + kDropJunkMaskCount, masks);
    if (from.isEmpty() || to.isEmpty())
        return;
    const double sx = double(to.width()) / from.width(), sy = double(to.height()) / from.height();
    // Limited to the 16-bit range before narrowing, so a far-off edge stays at the limit instead
    // of wrapping to the other side.
    const auto h = [&](int x) { return SInt16(std::clamp<long>(std::lround(to.left + (x - from.left) * sx), -32768, 32767)); };
    const auto v = [&](int y) { return SInt16(std::clamp<long>(std::lround(to.top + (y - from.top) * sy), -32768, 32767)); };
    for (int index : {kDropJunkMaskFirst, kDropJunkMaskSecond}) {
        const tJunkMaskStructure& m = fJunkMasks[index];
        if (!isEmptyJunkMask(m))
            masks[index] = tJunkMaskStructure{v(m.top), h(m.left), v(m.bottom), h(m.right), m.shape};
    }
}

void TDropImageKeying::refinementsToManager() {
    if (TKeyerMgr2* manager = Manager())
        manager->SetDefocusValues(fDefocus, fInward, fShrink);
}

// What a record gives a node beyond shift, zoom and colour.
void TDropImageKeying::takeRecord(const tCKImageProperties& record, bool cropPlacement) {
    // A copy, because recordAngle and recordDirection take a record they could change.
    tCKImageProperties copy = record;
    const tImageProperties& image = copy.imageProperties;
    if (cropPlacement)
        fPicture.SetCropPlacement(image.cropPosition);
    // The junk masks first: the picture is prepared with their selection, which the key keeps
    // whole. A selection left out would keep the whole picture, backdrop and all.
    fJunkMasks[kDropJunkMaskFirst] = loadedJunkMask(copy.masks.firstMask);
    fJunkMasks[kDropJunkMaskSecond] = loadedJunkMask(copy.masks.secondMask);
    fPicture.TakeShiftZoomColour(image.shift, image.zoom, image.colorAdjust);
    if (TKeyerMgr2* manager = Manager())
        manager->SetParameters(copy.keyParameters);
    fDefocus = copy.masks.defocusValue;
    fInward = copy.masks.inwardFlag;
    fShrink = copy.masks.shrinkValue;
    // A direction of 0 marks a record without an angle of its own, and the picture's angle is then
    // left alone.
    if (recordDirection(copy) != 0)
        fPicture.SetDoOtherAngle(fPicture.UseAnyAngle(), recordAngle(copy), recordDirection(copy), false);
    // A record's exclusion mask keeps its kind: the record's shape word is the page's own value.
    fExclusionMask = copy.masks.exclusionMask;
}

// What a node without a record of its own takes beyond shift, zoom and colour.
void TDropImageKeying::takeCurrentDefaults() {
    // Emptied so that a selection made for an earlier image does not carry over to one without a
    // record.
    for (int index : {kDropJunkMaskFirst, kDropJunkMaskSecond})
        fJunkMasks[index] = tJunkMaskStructure{0, 0, 0, 0, kOvalMaskShape};
    fDefocus = gDefocusValue;
    fInward = gInwardFlag;
    fShrink = gShrinkValue;
    fixcoef stored;
    if (getDefaultChromaKeySettings(&stored))
        if (TKeyerMgr2* manager = Manager()) {
            manager->SetParameters(stored);
            manager->SetReshaped(1);
        }
    fExclusionMask = keyingWindowExclusionMask();
}

// Only reads the record into the caller's; nothing of this node changes.
bool TDropImageKeying::ReadImageRecord(const tDropKeyingPlace& place, tCKImageProperties* record) const {
    return place.hasImage && record && store().LoadImageRecord(place.imageFile, record);
}

// The window decides how much is taken. A modal preview or one-up review takes the whole record,
// crop placement included; the drop page review takes only the junk masks; the template review
// takes the template's side file and then the image's record, without crop placement. True means
// the window was handled, even when the image had no record and defaults were used. False means no
// image, another window, or a template review with the all-tools flags both set.
bool TDropImageKeying::LoadCKPropertiesFromFile(const tDropKeyingPlace& place) {
    if (!place.hasImage)
        return false;
    const bool review = place.reviewWindow && !place.modalPreview;
    auto record = std::make_unique<tCKImageProperties>();
    if (place.modalPreview || (review && place.reviewMode == kOneUpReviewMode)) {
        const tNewOneUpPrefStruct& ck = *getMyNewOneUpPrefs();
        // The default framing goes in first, because takeCurrentDefaults does not set it: without
        // this, an image that has no record would keep the framing of the one before.
        fPicture.TakeShiftZoomColour(ck.defaultCKOffset, ck.defaultCKZoom, ck.defaultCKColorAdjust);
        fPicture.SetDoOtherAngle(fPicture.UseAnyAngle(), fPicture.FirstAngle(), fPicture.FirstDirection(), false);
        if (store().LoadImageRecord(place.imageFile, record.get()))
            takeRecord(*record, true);
        else
            takeCurrentDefaults();
        refinementsToManager();
        return true;
    }
    if (!review)
        return false;
    // The key, the framing and the defocus values stay as they are in this window.
    if (place.reviewMode == kDropPageReviewMode) {
        fJunkMasks[kDropJunkMaskFirst] = tJunkMaskStructure{0, 0, 0, 0, kOvalMaskShape};
        if (store().LoadImageRecord(place.imageFile, record.get())) {
            fJunkMasks[kDropJunkMaskFirst] = loadedJunkMask(record->masks.firstMask);
            fJunkMasks[kDropJunkMaskSecond] = loadedJunkMask(record->masks.secondMask);
        }
        // Prepared again with the selection of the masks taken.
        (void)fPicture.Prepare4Drawing();
        return true;
    }
    if (place.reviewMode != kCKTemplateReviewMode || (place.allToolsOpen && place.allToolsSetup))
        return false;
    (void)LoadCKPropertiesFromTemplateFile(place);
    // The image's own record overrides the framing of the side file. Without a record that framing
    // stays, since takeCurrentDefaults leaves shift, zoom, colour and angle alone.
    if (store().LoadImageRecord(place.imageFile, record.get()))
        takeRecord(*record, false);
    else
        takeCurrentDefaults();
    refinementsToManager();
    return true;
}

// The place is remembered even when the load then fails, and SaveCKPropertiesWhereLast relies on
// it. The host is told only of a load that succeeded.
bool TDropImageKeying::LoadCKPropertiesHere() {
    if (!fHost)
        return false;
    fLastPlace = fHost->KeyingPlace();
    fPlaceKnown = true;
    if (!LoadCKPropertiesFromFile(fLastPlace))
        return false;
    fHost->KeyingLoaded(fLastPlace);
    return true;
}

bool TDropImageKeying::SaveCKPropertiesHere() {
    if (!fHost)
        return false;
    fLastPlace = fHost->KeyingPlace();
    fPlaceKnown = true;
    return SaveCKPropertiesToFile(fLastPlace);
}

// Saves to the place of the last load or save without asking the host, which may have moved on to
// another image by now. The two all-tools flags come fresh from the caller, because
// SaveCKPropertiesToFile uses them to decide whether a template review may save.
bool TDropImageKeying::SaveCKPropertiesWhereLast(bool allToolsOpen, bool allToolsSetup) {
    if (!fPlaceKnown)
        return false;
    tDropKeyingPlace place = fLastPlace;
    place.allToolsOpen = allToolsOpen;
    place.allToolsSetup = allToolsSetup;
    return SaveCKPropertiesToFile(place);
}

// True only when a side file was read. With `defaultsWithout` set and no readable side file, the
// default framing is still applied although the result is false, so false does not mean the
// picture is unchanged.
bool TDropImageKeying::LoadCKPropertiesFromTemplateFile(const tDropKeyingPlace& place, bool defaultsWithout,
                                                          bool sayWhenNone) {
    if (!place.reviewWindow || place.reviewMode != kCKTemplateReviewMode)
        return false;
    const FSSpec side = ckSideFileOf(place.templateFile);
    auto record = std::make_unique<tCKImageProperties>();
    const bool read = !side.name.text().empty() && store().LoadSideFile(side, record.get());
    if (!read && !defaultsWithout) {
        // A file that could not be read was reported by the reader; no file at all is said here.
        std::filesystem::path path;
        if (sayWhenNone && (side.name.text().empty() || pathFromFSSpec(&side, &path) != noErr))
            DisplayNormalMessage(kNoTemplateDefaultsMessage);
        return false;
    }
    const tNewOneUpPrefStruct& ck = *getMyNewOneUpPrefs();
    fPicture.TakeShiftZoomColour(ck.defaultCKOffset, ck.defaultCKZoom, ck.defaultCKColorAdjust);
    fPicture.SetDoOtherAngle(fPicture.UseAnyAngle(), fPicture.FirstAngle(), fPicture.FirstDirection(), false);
    if (!read)
        return false;
    // Only framing, colour and angle come from the side file; its masks, key parameters and
    // defocus values are not taken here.
    const tImageProperties& image = record->imageProperties;
    fPicture.TakeShiftZoomColour(image.shift, image.zoom, image.colorAdjust);
    if (recordDirection(*record) != 0)
        fPicture.SetDoOtherAngle(fPicture.UseAnyAngle(), recordAngle(*record), recordDirection(*record), false);
    refinementsToManager();
    return true;
}

// Starts from a fresh record, so nothing of the caller's old one survives. The framing, masks and
// defocus values come from this node and its picture, the crop mode and ratios from the preview
// preferences, and the rotation and template name from the place.
void TDropImageKeying::BuildRecord(const tDropKeyingPlace& place, tCKImageProperties* record) {
    *record = tCKImageProperties{};
    const tPreviewPrefStruct& preview = *getMyPreviewPrefs();
    tImageProperties& image = record->imageProperties;
    image.shift = fPicture.Shift();
    image.zoom = fPicture.Zoom();
    image.rotation = place.imageRotation;
    image.cropMode = preview.cropMarkMode;
    image.cropRatio1 = float(preview.cropRatioWidth);
    image.cropRatio2 = float(preview.cropRatioHeight);
    image.cropPosition = fPicture.CropPlacement();
    image.colorAdjust = fPicture.ColorAdjust();
    if (GWorldPtr shown = fPicture.Preview()) {
        Rect bounds{};
        GetPortBounds(shown, &bounds);
        // A Point holds the vertical value first, so a preview 300 wide and 200 high is stored as
        // {200, 300}. Without a preview the size keeps its initial value.
        image.previewSize = Point{SInt16(bounds.height()), SInt16(bounds.width())};
    }
    // Without a keyer the key parameters keep the initial values of a new record.
    if (TKeyerMgr2* manager = Manager())
        record->keyParameters = *manager->GetParameters();
    record->masks.templateName.assign(place.templateFile.name.text());
    record->masks.firstMask = fJunkMasks[kDropJunkMaskFirst];
    record->masks.secondMask = fJunkMasks[kDropJunkMaskSecond];
    record->masks.defocusValue = fDefocus;
    record->masks.inwardFlag = fInward;
    record->masks.shrinkValue = fShrink;
    short direction = 0;
    // GetAngle returns the angle and fills in the direction, so it has to run before the direction
    // is stored.
    recordAngle(*record) = fPicture.GetAngle(direction);
    recordDirection(*record) = direction;
    record->masks.exclusionMask = fExclusionMask;
}

bool TDropImageKeying::SaveCKPropertiesToFile(const tDropKeyingPlace& place) {
    if (!place.hasImage)
        return false;
    const bool review = place.reviewWindow && !place.modalPreview;
    // The drop page review is not among the windows that may save, although it loads junk masks. A
    // template review may save unless the all-tools flags are both set.
    const bool allowed = place.modalPreview ||
                         (review && (place.reviewMode == kOneUpReviewMode || place.reviewMode == kCKTemplateReviewMode));
    if (!allowed || (review && place.reviewMode == kCKTemplateReviewMode && place.allToolsOpen && place.allToolsSetup))
        return false;
    auto record = std::make_unique<tCKImageProperties>();
    BuildRecord(place, record.get());
    return store().SaveImageRecord(place.imageFile, *record) == noErr;
}

// False covers more than a failed write: a window that does not fit, no possible side file name, a
// record equal to the stored one, or an operator who declined. Without `askIfChanged` the side
// file is written without comparing or asking.
bool TDropImageKeying::SaveCKPropertiesWithCKFile(const tDropKeyingPlace& place, bool askIfChanged) {
    if (!place.hasImage || !place.reviewWindow || place.modalPreview || place.reviewMode != kCKTemplateReviewMode)
        return false;
    const FSSpec side = ckSideFileOf(place.templateFile);
    if (side.name.text().empty())
        return false;
    auto record = std::make_unique<tCKImageProperties>();
    BuildRecord(place, record.get());
    if (askIfChanged) {
        // A side file that cannot be read counts as different: the operator is asked.
        auto existing = std::make_unique<tCKImageProperties>();
        // An unchanged record ends here, so the operator is asked only when the save would alter
        // the side file or none could be read.
        if (store().LoadSideFile(side, existing.get()) && sameCKRecord(*existing, *record))
            return false;
        if (Alert(kSaveCKSideFileAlert) == kSaveCKSideFileDecline)
            return false;
    }
    return store().SaveSideFile(side, *record) == noErr;
}

} // namespace vorn
