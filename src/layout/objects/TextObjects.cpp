/*
 * Creates the fixed, editable and database text objects, gives each its starting words and
 * converts them to and from records. The shared text, style and rotation go through takeText and
 * putText of the base class, and each kind adds only its own fields around them. Writing stores
 * the text the object holds at that moment; the words for drawing are not resolved here.
 */
#include "layout/objects/TextObjects.h"

#include "layout/records/ObjectEnvelope.h"
#include "settings/PredefinedTexts.h"

namespace {

// A predefined text number outside 1 to 20 reads as empty.
Str255 predefinedText(short number) { return getPredefinedString(number); }

} // namespace

std::unique_ptr<TTextObject> TTextObject::New(const CTextDesc* record) {
    auto object = std::make_unique<TTextObject>();
    object->ITextObject(boundsFromHead(record->head));
    object->Set(record);
    return object;
}

std::unique_ptr<TTextObject> TTextObject::New(const CLongRect_AC& bounds) {
    auto object = std::make_unique<TTextObject>();
    object->ITextObject(bounds);
    return object;
}

void TTextObject::ITextObject(const CLongRect_AC& bounds) {
    initialise(bounds, fourCC("text"));
    // Words for an object made from bounds alone; when New is given a record, Set replaces them.
    fText.assign("test String");
}

void TTextObject::Get(CTextDesc* record) const {
    *record = CTextDesc{};
    putText(*record);
}

// Get is not virtual, so each derived kind overrides this method to reach its own Get and record
// type. An editable text written through this version would go out as 'text' and lose its string
// number.
void TTextObject::WriteToNew(CStream_AC* stream) {
    CTextDesc record;
    Get(&record);
    writeObjectRecord(*stream, 1101, fourCC("text"), record);
}

std::unique_ptr<TEditTextObject> TEditTextObject::New(const CEditTextDesc* record) {
    auto object = std::make_unique<TEditTextObject>();
    object->IEditTextObject(boundsFromHead(record->head));
    object->Set(record);
    // This has to follow Set, which supplies the string number and also puts the record's stored
    // text into fText. Set called by itself keeps that stored text.
    object->fText = predefinedText(object->fStringNumber);
    return object;
}

std::unique_ptr<TEditTextObject> TEditTextObject::New(const CLongRect_AC& bounds) {
    auto object = std::make_unique<TEditTextObject>();
    object->IEditTextObject(bounds);
    return object;
}

void TEditTextObject::IEditTextObject(const CLongRect_AC& bounds) {
    initialise(bounds, fourCC("edtx"));
    // Number and text are set together so that a new object already shows the string it refers to.
    fStringNumber = 1;
    fLoadFlag = 0;
    fText = predefinedText(1);
}

void TEditTextObject::Set(const CEditTextDesc* record) {
    takeText(*record);
    fStringNumber = record->stringNumber;
    fLoadFlag = record->loadFlag;
}

void TEditTextObject::Get(CEditTextDesc* record) const {
    *record = CEditTextDesc{};
    putText(*record);
    record->stringNumber = fStringNumber;
    record->loadFlag = fLoadFlag;
}

void TEditTextObject::WriteToNew(CStream_AC* stream) {
    CEditTextDesc record;
    Get(&record);
    writeObjectRecord(*stream, 1102, fourCC("edtx"), record);
}

std::unique_ptr<TDatabaseObject> TDatabaseObject::New(const CDatabaseDesc* record) {
    auto object = std::make_unique<TDatabaseObject>();
    object->IDatabaseObject(boundsFromHead(record->head));
    object->Set(record);
    return object;
}

std::unique_ptr<TDatabaseObject> TDatabaseObject::New(const CLongRect_AC& bounds) {
    auto object = std::make_unique<TDatabaseObject>();
    object->IDatabaseObject(bounds);
    return object;
}

void TDatabaseObject::IDatabaseObject(const CLongRect_AC& bounds) {
    initialise(bounds, fourCC("dtbs"));
    // The field number starts at 1 with no text, and Set replaces both from a record.
    fFieldNumber = 1;
    fText = Str255();
}

void TDatabaseObject::Set(const CDatabaseDesc* record) {
    takeText(*record);
    fFieldNumber = record->fieldNumber;
}

void TDatabaseObject::Get(CDatabaseDesc* record) const {
    *record = CDatabaseDesc{};
    // putText covers the shared fields only, so the field number is added separately; without that
    // line a saved object would lose its link to the chosen field.
    putText(*record);
    record->fieldNumber = fFieldNumber;
}

void TDatabaseObject::WriteToNew(CStream_AC* stream) {
    CDatabaseDesc record;
    Get(&record);
    writeObjectRecord(*stream, 1101, fourCC("dtbs"), record);
}
