/*
 * Ties one image file to its turn, colour values and small preview, and keeps these in step with
 * up to two records stored for the file: the image's own properties and the chroma-key properties.
 * IImageFileObject comes first and settles the turn from the caller, the stored record and the
 * orientation tag, in that order. Later changes of turn or colour go to the fields first and then
 * through changeRecords into the records that exist. The preview is made when first needed and
 * dropped at each turn. Pictures come from the shared host, which has to be told the image and the
 * turn before it is asked for one.
 */
#include "sittings/ImageFileObject.h"

#include "chromakey/ChromaKeyDefaults.h"
#include "imaging/CropGeometry.h"
#include "imaging/Resampling.h"
#include "platform/codecs/ImageCodecs.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/MacNames.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageObjectHost.h"
#include "sittings/ImagePropertyDefaults.h"
#include "sittings/PerImageRecordFiles.h"
#include "utilities/files/FolderLookup.h"

#include <cctype>
#include <cmath>

namespace {

// Width and height of an image file and its orientation tag, from the header alone.
bool readImageHeader(const FSSpec& file, vorn::tImageInfo* info) {
    std::filesystem::path path;
    return pathFromFSSpec(&file, &path) == noErr && vorn::readImageInfo(path, *info);
}

// The remainder keeps the sign of the turn, so -90 stays -90 and needs its own case; 450 becomes
// 90.
bool turnsSideways(float degrees) {
    const long quarter = std::lround(degrees) % 360;
    return quarter == 90 || quarter == 270 || quarter == -90 || quarter == -270;
}

Rect sizeRect(int height, int width) { return Rect{0, 0, SInt16(height), SInt16(width)}; }

// The group photo number of a short name: "GROUP PHOTO n..." in any case, n from characters 13
// and 14 (13 alone when 14 is a blank); 0 when the name is no group photo name.
long groupNumberFromName(std::string_view name) {
    // "Group Photo 12" has its digits at indexes 12 and 13, so a name needs at least 13
    // characters. At most two digits are read: "Group Photo 123" gives 12, and "Group Photo 7 55"
    // gives 7, as the blank ends the number.
    if (name.size() < 13)
        return 0;
    std::string head(name.substr(0, 11));
    for (char& c : head)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (head != "GROUP PHOTO")
        return 0;
    long number = 0;
    for (size_t i = 12; i < 14 && i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i)
        number = number * 10 + (name[i] - '0');
    return number;
}

} // namespace

// The record is cleared first, so fields not set here, the colour adjustment among them, get their
// initial values. The turn comes from the caller, not from the preferences.
void fillFromPreviewDefaults(tImageProperties* record, float rotation) {
    const tPreviewPrefStruct* preview = getMyPreviewPrefs();
    *record = tImageProperties{};
    record->shift = preview->defaultOffset;
    record->zoom = preview->defaultZoom;
    record->cropMode = preview->cropMarkMode;
    record->cropRatio1 = float(preview->cropRatioWidth);
    record->cropRatio2 = float(preview->cropRatioHeight);
    record->cropPosition = preview->cropPosition;
    record->rotation = rotation;
}

void fillCKImageDefaults(tCKImageProperties* record, float rotation) {
    *record = tCKImageProperties{};
    fillFromPreviewDefaults(&record->imageProperties, rotation);
    getDefaultChromaKeySettings(&record->keyParameters);
}

TImageFileObject::~TImageFileObject() {
    fPreview.reset();
    if (fFile)
        (void)fFile->CloseFile(); // only read
}

// The long name is worked out here once and kept; GetFileName and the name comparisons depend on
// it, so a new file has to come in through this method.
void TImageFileObject::SetFile(std::unique_ptr<CFileObject> file) {
    fFile = std::move(file);
    if (fFile) {
        fLongName = longFileName(fFile->GetFileSpec());
    } else {
        fLongName = Str255();
    }
}

FSSpec TImageFileObject::GetFileSpec() const { return fFile ? fFile->GetFileSpec() : FSSpec{}; }

Str255 TImageFileObject::GetFolderName() const {
    if (!fFile)
        return Str255();
    FSSpec folder = fFile->GetFileSpec();
    return getFolderName(folder);
}

void TImageFileObject::SetColorAdjustValue(const myImageColorAdjustInfo* values) {
    if (values)
        fColorValues = *values;
}

void TImageFileObject::GetColorAdjustValue(myImageColorAdjustInfo* values) const {
    if (values)
        *values = fColorValues;
}

// Records that do not exist yet are not created; the colour then lives only in this object.
void TImageFileObject::KeepColour(const myImageColorAdjustInfo& colour) {
    fColorValues = colour;
    changeRecords([&](tImageProperties& record) { record.colorAdjust = colour; },
                  [&](tCKImageProperties& record) { record.imageProperties.colorAdjust = colour; });
}

void TImageFileObject::SetEmails(const Str63* address) {
    if (address)
        fEmails[0] = *address;
}

// The order matters. A group photo is recognised first, because static images get no property
// records. The stored record may replace the turn passed in, and the orientation tag may replace
// that again.
void TImageFileObject::IImageFileObject(std::unique_ptr<CFileObject> file, float rotation) {
    fRotation = rotation;
    SetFile(std::move(file));
    if (!fFile)
        return;
    const FSSpec spec = fFile->GetFileSpec();
    if (MImageObjectHost* host = getImageObjectHost())
        fFileSize = host->GetFileSize(spec);

    // MarkAsStaticImage switches the mark over, so this relies on the image not being static yet.
    // A number above 0 also keeps it from asking the operator.
    if (const long number = groupNumberFromName(spec.name.text()); number > 0)
        MarkAsStaticImage(number);
    if (!fStatic)
        makeOrReadImageProperties(rotation);
    if (IsSchoolPhotographyMode())
        applyCustomerRecords();
    applyOrientationTag();
    // After every source of the turn: the chroma-key record's masks are brought to the turn the
    // image is shown with now.
    if (!fStatic)
        makeOrReadCKImageProperties();
}

// A stored record wins over the turn passed in. Only when none can be loaded is one made from the
// preview defaults and saved, so the next opening finds it.
void TImageFileObject::makeOrReadImageProperties(float rotation) {
    if (!keepsImageProperties())
        return;
    tImageProperties record;
    if (loadPropertiesFromFile(fFile.get(), &record)) {
        fRotation = record.rotation;
        fColorValues = record.colorAdjust;
        return;
    }
    fillFromPreviewDefaults(&record, rotation);
    savePropertiesToFile(fFile.get(), &record);
}

void TImageFileObject::ResetProperties() {
    // First, because Rotate also brings the chroma-key record's masks to the new turn, and the
    // record written below takes its turn from fRotation.
    Rotate(cRotateToDefault);
    fFraming.reset();
    fColorValues = {};
    if (!fFile || fStatic || !keepsImageProperties())
        return;
    tImageProperties record;
    fillFromPreviewDefaults(&record, fRotation);
    savePropertiesToFile(fFile.get(), &record);
}

void TImageFileObject::makeOrReadCKImageProperties() {
    if (!keepsCKImageProperties())
        return;
    // Eleven kilobytes: kept off the stack.
    auto record = std::make_unique<tCKImageProperties>();
    // An existing record is saved again only if its turn had to change.
    if (loadCKPropertiesFromFile(fFile.get(), record.get())) {
        // A turn the input settings do not keep (or an orientation tag read now) shows the picture
        // at another turn than the one its masks were drawn under: they follow it, so that they
        // cover what they were drawn on.
        if (ckRecordFollowsTurn(*record, fRotation))
            saveCKPropertiesToFile(fFile.get(), record.get());
        return;
    }
    fillCKImageDefaults(record.get(), fRotation);
    saveCKPropertiesToFile(fFile.get(), record.get());
}

// Only the values 1, 6 and 8 set a turn; with another value, or an unreadable header, the turn
// found so far stays. The result is kept in memory and not written to the image's own record here.
void TImageFileObject::applyOrientationTag() {
    if (!getMyInputPrefs()->rotateByMetadata)
        return;
    vorn::tImageInfo info;
    if (!readImageHeader(fFile->GetFileSpec(), &info))
        return;
    switch (info.orientation) {
    case 1:
        fRotation = 0;
        break;
    case 6:
        fRotation = 90;
        break;
    case 8:
        fRotation = 270;
        break;
    default:
        return;
    }
}

// 1 means wider than high, 2 anything else, so a square picture gives 2. The sources are tried
// from cheapest to dearest: the preview, the file header, then a thumbnail from the host. When
// none of them answers, the result is 1.
short TImageFileObject::GetOrientation() {
    if (fPreview) {
        Rect bounds;
        GetPortBounds(fPreview.get(), &bounds);
        return bounds.width() > bounds.height() ? 1 : 2;
    }
    // The header tells the size without decoding: the picture is the file's, turned by the
    // image's rotation as the handler would deliver it.
    vorn::tImageInfo info;
    if (fFile && readImageHeader(fFile->GetFileSpec(), &info) && info.width > 0 && info.height > 0) {
        // A 3000 by 2000 file turned by 90 is shown 2000 wide and 3000 high, so the sides change
        // places in the test and the answer is 2.
        const bool wide = turnsSideways(fRotation) ? info.height > info.width : info.width > info.height;
        return wide ? 1 : 2;
    }
    MImageObjectHost* host = getImageObjectHost();
    TImageFileList* list = host ? host->GetImageList() : nullptr;
    if (list && list->GetIdentityItemNo(this) > 0) {
        host->SetCurrentImage(list->GetIdentityItemNo(this));
        host->SetHandlerRotation(fStatic ? 0 : fRotation);
        fPreview.reset(host->GetThumbnail(&fFileSize));
        // Calls itself once at most: the preview now exists, so the first branch answers.
        if (fPreview)
            return GetOrientation();
    }
    return 1;
}

// The three turns add to the present one, while cRotateToDefault sets it outright, or leaves it
// when the preference is not 1, 2 or 3. The preview is dropped because it shows the old turn, and
// the records are rewritten even if the turn came out the same.
void TImageFileObject::Rotate(long command) {
    switch (command) {
    case cRotate90:
        fRotation += 90;
        break;
    case cRotate180:
        fRotation += 180;
        break;
    case cRotate270:
        fRotation += 270;
        break;
    case cRotateToDefault:
        switch (getMyInputPrefs()->defaultRotation) {
        case 2:
            fRotation = 90;
            break;
        case 3:
            fRotation = 0;
            break;
        case 1:
            fRotation = 270;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    // Brings the sum back below a full circle: 270 plus 180 is 450, kept as 90.
    fRotation = float(long(fRotation) % 360);
    fPreview.reset();
    storeRotationInRecords();
}

// The own record just takes the number. The chroma-key record goes through ckRecordFollowsTurn,
// because its masks have to turn along with it.
void TImageFileObject::storeRotationInRecords() {
    changeRecords([&](tImageProperties& record) { record.rotation = fRotation; },
                  [&](tCKImageProperties& record) { (void)ckRecordFollowsTurn(record, fRotation); });
}

// Loads each record, lets the caller change it and writes it back, so the fields the caller leaves
// alone survive. A record that cannot be loaded is skipped, not created.
void TImageFileObject::changeRecords(const std::function<void(tImageProperties&)>& own,
                                     const std::function<void(tCKImageProperties&)>& keyed) {
    if (!fFile)
        return;
    if (keepsImageProperties()) {
        tImageProperties record;
        if (loadPropertiesFromFile(fFile.get(), &record)) {
            own(record);
            (void)savePropertiesToFile(fFile.get(), &record);
        }
    }
    if (keepsCKImageProperties()) {
        auto record = std::make_unique<tCKImageProperties>();
        if (loadCKPropertiesFromFile(fFile.get(), record.get())) {
            keyed(*record);
            (void)saveCKPropertiesToFile(fFile.get(), record.get());
        }
    }
}

// The preview is built for the size of the first extent drawn and fitted into later ones. Without
// a port it is still built, only not drawn.
void TImageFileObject::DrawContents(CGrafPtr port, const Rect& extent, long position) {
    const Rect area = sizeRect(extent.height(), extent.width());
    if (!fPreview && !fPreviewFailed) {
        MImageObjectHost* host = getImageObjectHost();
        if (!host)
            return;
        host->SetCurrentImage(position);
        // A static image is fetched unturned, whatever fRotation holds.
        host->SetHandlerRotation(fStatic ? 0 : fRotation);
        vorn::tOwnedOffscreen thumbnail(host->GetThumbnail(&fFileSize));
        if (!thumbnail) {
            // Remembered so that an unreadable file is not read again at each draw. The other
            // early returns do not set it, so those cases are tried again.
            fPreviewFailed = true;
            return;
        }
        Rect thumbBounds;
        GetPortBounds(thumbnail.get(), &thumbBounds);
        const Rect fitted = CalculateMaximumRect(area, thumbBounds, true);
        const Rect small = sizeRect(fitted.height(), fitted.width());
        if (small.isEmpty())
            return;
        // Resampled once here; every later draw copies the small picture as it is.
        vorn::tOwnedOffscreen picture(myNewGWorld(&small));
        if (!picture || !betterResizeGworldToGworld(thumbnail.get(), thumbBounds, picture.get(), small, 2, false))
            return;
        fPreview = std::move(picture);
    }
    if (!fPreview || !port)
        return;
    Rect bounds;
    GetPortBounds(fPreview.get(), &bounds);
    Rect target = CalculateMaximumRect(area, bounds, true);
    // The fit was worked out from a zero origin and is now moved to the extent: with extent.top
    // 100 and extent.left 50, a fitted {0, 10, 60, 70} lands at {100, 60, 160, 120}.
    target = Rect{SInt16(target.top + extent.top), SInt16(target.left + extent.left),
                  SInt16(target.bottom + extent.top), SInt16(target.right + extent.left)};
    (void)myCopyBits(fPreview.get(), port, &bounds, &target, srcCopy, nullptr); // a preview draws again
}

Str255 longFileName(const FSSpec& spec) {
    return inodeOfShortenedName(spec.name.text()) ? GetFullFileName(&spec) : Str255(spec.name.text());
}

// Answers in the codes Rotate reads from defaultRotation: 3 for no turn, 2 for 90 and 1 for 270.
// The result is -1 when the header cannot be read or holds another orientation.
short getRotationFromMetaData(const FSSpec* file) {
    vorn::tImageInfo info;
    if (!file || !readImageHeader(*file, &info))
        return -1;
    switch (info.orientation) {
    case 1:
        return 3;
    case 6:
        return 2;
    case 8:
        return 1;
    default:
        return -1;
    }
}
