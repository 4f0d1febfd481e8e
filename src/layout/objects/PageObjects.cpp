/*
 * Moves the attribute and background colour objects between their live form and their stored
 * records. New initialises an object from the bounds in the record's head and then calls Set for
 * the remaining values, while the bounds-only New leaves the defaults in place. WriteToNew has Get
 * fill a fresh record and writes that to the stream, so a new stored field needs a line in both
 * Set and Get to survive a round trip.
 */
#include "layout/objects/PageObjects.h"

#include "layout/records/ObjectEnvelope.h"

std::unique_ptr<TAttributeObject> TAttributeObject::New(const CAttributeDesc* record) {
    auto object = std::make_unique<TAttributeObject>();
    object->IAttributeObject(boundsFromHead(record->head));
    object->Set(record);
    return object;
}

std::unique_ptr<TAttributeObject> TAttributeObject::New(const CLongRect_AC& bounds) {
    auto object = std::make_unique<TAttributeObject>();
    // The initialiser sets only bounds and type code, so the fit mode and the as-is flag stay at
    // their member defaults of 0.
    object->IAttributeObject(bounds);
    return object;
}

void TAttributeObject::Set(const CAttributeDesc* record) {
    takeInches(record->head);
    fFitMode = record->fitMode;
    fAsIsFlag = record->asIsFlag;
}

void TAttributeObject::Get(CAttributeDesc* record) const {
    *record = CAttributeDesc{};
    record->head = head();
    record->fitMode = fFitMode;
    record->asIsFlag = fAsIsFlag;
}

void TAttributeObject::WriteToNew(CStream_AC* stream) {
    CAttributeDesc record;
    Get(&record);
    writeObjectRecord(*stream, 1101, fourCC("attr"), record);
}

std::unique_ptr<TBackColorObject> TBackColorObject::New(const CBackColorDesc* record) {
    auto object = std::make_unique<TBackColorObject>();
    object->IBackColorObject(boundsFromHead(record->head));
    object->Set(record);
    return object;
}

std::unique_ptr<TBackColorObject> TBackColorObject::New(const CLongRect_AC& bounds) {
    auto object = std::make_unique<TBackColorObject>();
    object->IBackColorObject(bounds);
    return object;
}

void TBackColorObject::IBackColorObject(const CLongRect_AC& bounds) {
    initialise(bounds, fourCC("bkco"));
    // White, with each 16-bit channel at its maximum, until Set brings a record's colour.
    fColor = {65535, 65535, 65535};
}

void TBackColorObject::Set(const CBackColorDesc* record) {
    takeInches(record->head);
    fColor = {record->red, record->green, record->blue};
}

void TBackColorObject::Get(CBackColorDesc* record) const {
    *record = CBackColorDesc{};
    record->head = head();
    record->red = fColor.red;
    record->green = fColor.green;
    record->blue = fColor.blue;
}

void TBackColorObject::WriteToNew(CStream_AC* stream) {
    CBackColorDesc record;
    Get(&record);
    writeObjectRecord(*stream, 1101, fourCC("bkco"), record);
}
