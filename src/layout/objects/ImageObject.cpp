/*
 * Converts image slots to and from their records and turns their bounds when the rotation changes.
 * New sets bounds and defaults through IImageObject, then a given record overwrites the rest
 * through Set. Both writers build a record with Get, and WriteToJob may add a keying block after
 * it. The slot's own keying block, masks and sample picture do not pass through Set or Get.
 */
#include "layout/objects/ImageObject.h"

#include "layout/records/ObjectEnvelope.h"

namespace {

// The comparison is exact: 450 or -90 counts as upright, so angles must come as 90 or 270 to turn
// the bounds.
bool isQuarterTurned(float degrees) { return degrees == 90 || degrees == 270; }

} // namespace

std::unique_ptr<TImageObject> TImageObject::New(const CImageDesc* record) {
    auto object = std::make_unique<TImageObject>();
    // Set does not touch the bounds, so they must be taken from the record's head here.
    object->IImageObject(boundsFromHead(record->head));
    object->Set(record);
    return object;
}

std::unique_ptr<TImageObject> TImageObject::New(const CLongRect_AC& bounds) {
    auto object = std::make_unique<TImageObject>();
    object->IImageObject(bounds);
    return object;
}

void TImageObject::IImageObject(const CLongRect_AC& bounds) {
    initialise(bounds, fourCC("imag"));
    fResizeMode = 1;
    fCategory = Str31();
    fGraphicName = Str31();
    fBorder = 0;
    fBorderWidth = 1;
    fBorderColor = {};
    fOrientationFlag = 0;
    fOrientation = 2;
}

void TImageObject::Set(const CImageDesc* r) {
    // Takes just the inch fields; a slot that already has bounds keeps them.
    takeInches(r->head);
    fResizeMode = r->resizeMode;
    fImageFSSpec = r->imageFile;
    fRotation = r->rotation;
    fOffset = {r->offsetV, r->offsetH};
    fInsetSteps = r->insetSteps;
    fColorAdjust = r->colorAdjust;
    fCategory = r->category;
    fGraphicName = r->graphicName;
    fComposite = r->composite != 0;
    fBorder = r->border;
    fBorderWidth = r->borderWidth;
    fBorderColor = {r->borderColor[0], r->borderColor[1], r->borderColor[2]};
    fImageSize = r->imageSize;
    fOrientationFlag = r->orientationFlag;
    fOrientation = r->orientation;
    fFreeAngle = r->freeAngle;
    fAngle = r->angle;
    fAngleDirection = r->angleDirection;
    fCropPosition = r->cropPosition;
}

void TImageObject::Get(CImageDesc* r) const {
    *r = CImageDesc{};
    // Copies the inch fields as last stored, so they are stale if the bounds changed since
    // SetConstants.
    r->head = head();
    r->resizeMode = fResizeMode;
    r->imageFile = fImageFSSpec;
    r->rotation = fRotation;
    r->offsetV = fOffset.v;
    r->offsetH = fOffset.h;
    r->insetSteps = fInsetSteps;
    r->colorAdjust = fColorAdjust;
    r->category = fCategory;
    r->graphicName = fGraphicName;
    r->composite = fComposite ? 1 : 0;
    r->border = fBorder;
    r->borderWidth = fBorderWidth;
    r->borderColor[0] = fBorderColor.red;
    r->borderColor[1] = fBorderColor.green;
    r->borderColor[2] = fBorderColor.blue;
    r->imageSize = fImageSize;
    r->orientationFlag = fOrientationFlag;
    r->orientation = fOrientation;
    r->freeAngle = fFreeAngle;
    r->angle = fAngle;
    r->cropPosition = fCropPosition;
    r->angleDirection = fAngleDirection;
}

void TImageObject::WriteToNew(CStream_AC* stream) {
    CImageDesc record;
    Get(&record);
    writeObjectRecord(*stream, 1101, fourCC("imag"), record);
}

void TImageObject::WriteToJob(CStream_AC* stream, const tChromaKeyBlock* fallback) {
    CImageDesc record;
    Get(&record);
    const tChromaKeyBlock* block = nullptr;
    if (fComposite) {
        // A block of the wrong size is passed over as if absent, since writeChromaKeyBlock would
        // otherwise fail after the record had been written.
        if (fHasCKSettings && fKeyBlock.size() == kChromaKeyBlockBytes)
            block = &fKeyBlock;
        else if (fallback && fallback->size() == kChromaKeyBlockBytes)
            block = fallback;
        // Clears the flag in the record alone; the slot stays keyed.
        if (!block)
            record.composite = 0;
    }
    writeObjectRecord(*stream, 1101, fourCC("imag"), record);
    if (block)
        writeChromaKeyBlock(*stream, *block);
}

CLongRect_AC TImageObject::quarterTurnedBounds() const {
    const SInt32 width = fBounds.right - fBounds.left;
    const SInt32 height = fBounds.bottom - fBounds.top;
    // Top 10, left 20, bottom 40, right 100 (80 wide, 30 high) becomes 10, 20, 90, 50.
    return {fBounds.top, fBounds.left, fBounds.top + width, fBounds.left + height};
}

void TImageObject::SetImageRotation(float degrees) {
    // Compared before the new rotation is stored: 0 to 90 turns the bounds, 90 to 270 leaves them.
    // The inch fields wait for SetConstants.
    if (isQuarterTurned(degrees) != isQuarterTurned(fRotation))
        fBounds = quarterTurnedBounds();
    fRotation = degrees;
}

bool TImageObject::CanRotate(float degrees, const CLongPoint_AC& pageSize) const {
    if (isQuarterTurned(degrees) == isQuarterTurned(fRotation))
        return true;
    const CLongRect_AC turned = quarterTurnedBounds();
    return turned.top >= 0 && turned.left >= 0 && turned.bottom <= pageSize.v && turned.right <= pageSize.h;
}
