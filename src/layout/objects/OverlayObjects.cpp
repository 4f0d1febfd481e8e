/*
 * Builds overlay, file overlay and group photo objects from bounds or a stored record, turns them
 * back into records and gets their pictures into a print job. New runs the matching initialiser
 * first, which sets bounds, type code and defaults, and then Set lays the record's values over
 * them. Get goes the other way, and WriteToNew sends its result to the stream as an object record.
 * SetCurrentCategory can change a file overlay's category, so it has to run before WriteToNew if
 * the record is to name the folder the graphic was copied to. Group photos are looked up through
 * gSittingFolderSource each time they are needed.
 */
#include "layout/objects/OverlayObjects.h"

#include "layout/graphics/GraphicsFolder.h"
#include "layout/graphics/GroupPhotoFiles.h"
#include "layout/records/ObjectEnvelope.h"

#include "platform/toolbox/ResultCodes.h"

#include <utility>

// constinit makes this ready before any dynamic initialiser runs, so static construction order
// between source files does not matter.
constinit vorn::Installed<tSittingFolderSource> gSittingFolderSource;

std::unique_ptr<TOverlayObject> TOverlayObject::New(const CLongRect_AC& bounds) {
    auto object = std::make_unique<TOverlayObject>();
    object->IOverlayObject(bounds);
    return object;
}

void TOverlayObject::IOverlayObject(const CLongRect_AC& bounds) {
    initialise(bounds, fourCC("ovly"));
    SetProportional(true);
}

std::unique_ptr<TFileOverlayObject> TFileOverlayObject::New(const COverlayDesc* record) {
    auto object = std::make_unique<TFileOverlayObject>();
    object->IFileOverlayObject(boundsFromHead(record->head));
    // Set may write a derived kind into the record it is given, so it gets a copy and the caller's
    // const record stays as it was.
    COverlayDesc copy = *record;
    object->Set(&copy);
    return object;
}

std::unique_ptr<TFileOverlayObject> TFileOverlayObject::New(const CLongRect_AC& bounds) {
    auto object = std::make_unique<TFileOverlayObject>();
    object->IFileOverlayObject(bounds);
    return object;
}

void TFileOverlayObject::IFileOverlayObject(const CLongRect_AC& bounds) {
    IOverlayObject(bounds);
    // IOverlayObject has just set 'ovly', so the type code must be replaced after that call, not
    // before it.
    fTypeCode = fourCC("fovl");
    fCategory = Str31();
    fGraphicFile = fSecondFile = FSSpec{-999, -999, {}};
    fUseCurrentCategory = fStatic = false;
    fKind = 1;
}

void TFileOverlayObject::Set(COverlayDesc* r) {
    takeInches(r->head);
    fGraphicFile = r->graphicFile;
    fCategory = r->category;
    fUseCurrentCategory = r->useCurrentCategory != 0;
    fStatic = r->isStatic != 0;
    // The static flag wins over the current-category flag: both set gives 3, only
    // useCurrentCategory gives 2, neither gives 1. A kind other than 0 is kept whatever the flags
    // say.
    if (r->kind == 0)
        r->kind = r->isStatic ? 3 : r->useCurrentCategory ? 2 : 1;
    fKind = SInt16(r->kind);
}

void TFileOverlayObject::Get(COverlayDesc* r) const {
    *r = COverlayDesc{};
    r->head = head();
    r->graphicFile = fGraphicFile;
    r->category = fCategory;
    r->useCurrentCategory = fUseCurrentCategory ? 1 : 0;
    r->isStatic = fStatic ? 1 : 0;
    r->kind = UInt16(fKind);
}

void TFileOverlayObject::WriteToNew(CStream_AC* stream) {
    COverlayDesc record;
    Get(&record);
    writeObjectRecord(*stream, 1102, fourCC("fovl"), record);
}

OSErr TFileOverlayObject::SetCurrentCategory(const FSSpec& spoolFolder) {
    // The current category is taken before the two tests below, so they apply to it as well: a
    // kind 2 overlay whose current category is "CUT-OUT FILES" ends up with an empty category, and
    // noErr is returned with nothing copied.
    if (fKind == 2)
        fCategory = getCurrentCategory();
    if (fCategory.text() == kCutOutCategory)
        fCategory = Str31();
    if (fCategory.empty())
        return noErr;
    // The job names the category as its folder is named, so that the spooler reads the graphic
    // from that folder's own copy and never from a twin's whose name differs in case only.
    fCategory = categoryFolderName(fCategory);
    return copyOverlayFileToSpoolerFolder(fGraphicFile, fCategory, fKind, spoolFolder);
}

std::unique_ptr<TGroupPhotoObject> TGroupPhotoObject::New(const CGroupPhotoDesc* record) {
    auto object = std::make_unique<TGroupPhotoObject>();
    object->IGroupPhotoObject(boundsFromHead(record->head));
    object->Set(record);
    return object;
}

std::unique_ptr<TGroupPhotoObject> TGroupPhotoObject::New(const CLongRect_AC& bounds) {
    auto object = std::make_unique<TGroupPhotoObject>();
    object->IGroupPhotoObject(bounds);
    return object;
}

void TGroupPhotoObject::IGroupPhotoObject(const CLongRect_AC& bounds) {
    IOverlayObject(bounds);
    fTypeCode = fourCC("grou");
    fCategory.assign(kGroupPhotoCategory);
    fPictureFile = fSecondFile = FSSpec{-999, -999, {}};
    fKind = 1;
}

void TGroupPhotoObject::Set(const CGroupPhotoDesc* r) {
    takeInches(r->head);
    fPictureFile = r->pictureFile;
    fCategory = r->category;
    fKind = SInt16(r->kind);
}

void TGroupPhotoObject::Get(CGroupPhotoDesc* r) const {
    *r = CGroupPhotoDesc{};
    r->head = head();
    r->pictureFile = fPictureFile;
    r->category = fCategory;
    r->kind = UInt16(fKind);
}

std::optional<FSSpec> TGroupPhotoObject::FindPicture() const {
    const tSittingFolderSource source = gSittingFolderSource.get();
    const std::optional<FSSpec> folder = source ? source() : std::nullopt;
    if (!folder)
        return std::nullopt;
    // The lookup works on a copy, so fPictureFile keeps the slot's own name and can be looked up
    // again in another sitting's folder.
    FSSpec found = fPictureFile;
    if (!IsExistingGroupPhotoFile(&found, *folder))
        return std::nullopt;
    return found;
}

std::optional<FSSpec> TGroupPhotoObject::FindFolderPicture() const {
    const FSSpec folder = FolderFileNamed(Str63());
    FSSpec found = fPictureFile;
    // A negative parID means there is no group photo folder, and is tested first so that no lookup
    // is made without one.
    if (folder.parID < 0 || !IsExistingGroupPhotoFile(&found, folder))
        return std::nullopt;
    return found;
}

FSSpec TGroupPhotoObject::FolderFileNamed(const Str63& name) {
    return FSSpec{gOverlayFilesFSSpec.vRefNum, findCategoryFolder(gOverlayFilesFSSpec, Str31(kGroupPhotoCategory)),
                  name};
}

void TGroupPhotoObject::WriteToNew(CStream_AC* stream) {
    CGroupPhotoDesc record;
    Get(&record);
    // Only the record takes the found location. With no picture found, it keeps the slot's own
    // file that Get put there.
    if (const std::optional<FSSpec> found = FindPicture())
        record.pictureFile = *found;
    writeObjectRecord(*stream, 1101, fourCC("grou"), record);
}

OSErr TGroupPhotoObject::SetCurrentCategory(const FSSpec& spoolFolder) {
    const std::optional<FSSpec> found = FindPicture();
    // Unlike a file overlay without a category, a group photo without a picture is an error for
    // the caller to handle.
    if (!found)
        return fnfErr;
    return copyGroupPhotoFileToSpoolerFolder(*found, fCategory, spoolFolder);
}

Rect TGroupPhotoObject::ScaledGraphicSize(const Rect& pixelSize) const {
    // At resolution 144 the factor is 2, so a bottom of 300 and a right of 401 become 150 and 200,
    // the fraction being cut off. Top and left are not subtracted, so pixelSize has to start at
    // (0, 0).
    const float factor = (fFileResolution > 0 ? fFileResolution : 72) / 72.0f;
    return Rect{0, 0, SInt16(float(pixelSize.bottom) / factor), SInt16(float(pixelSize.right) / factor)};
}
