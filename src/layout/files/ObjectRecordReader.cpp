/*
 * Turns stored object records into layout objects. The type code is looked up in kRecordKinds,
 * whose row gives the stored size and a maker; the maker decodes the bytes into a description and
 * hands it to the object's New. readLayoutObject takes envelope and record from a stream, while
 * makeLayoutObject takes bytes already in memory. Both end in the same makers, so older records
 * are converted alike on either path.
 */
#include "layout/files/ObjectRecordReader.h"

#include "layout/objects/ImageObject.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/PageObjects.h"
#include "layout/objects/StampObject.h"
#include "layout/objects/TextObjects.h"
#include "platform/toolbox/PascalString.h"
#include "utilities/operator/UserMessages.h"

#include <span>

namespace {

using tMaker = std::unique_ptr<TLayoutObject> (*)(UInt32 recordVersion, std::span<const unsigned char> bytes,
                                                  tRecordTexts texts);

// Records are big-endian whatever the machine's own order. The bytes must cover the whole stored
// size; makeLayoutObject checks this before it calls a maker.
template <typename Desc> Desc decode(std::span<const unsigned char> bytes) {
    Desc record;
    readRecord(record, bytes, ByteOrder::big);
    return record;
}

// Serves kinds whose records read the same in every version; the unused parameters are there to
// match tMaker.
template <typename Object, typename Desc>
std::unique_ptr<TLayoutObject> makePlain(UInt32, std::span<const unsigned char> bytes, tRecordTexts) {
    Desc record = decode<Desc>(bytes);
    return Object::New(&record);
}

std::unique_ptr<TLayoutObject> makeEditText(UInt32 version, std::span<const unsigned char> bytes, tRecordTexts texts) {
    const CEditTextDesc record = decode<CEditTextDesc>(bytes);
    // Both conditions count: at version 1101 a flagged record with string number 7 becomes
    // database field 7, while at 1102 the same record stays an edit text with string 7.
    if (version <= 1101 && record.loadFlag != 0) {
        // Older files marked database texts this way: the string number is the field number.
        CDatabaseDesc database;
        database.head = record.head;
        database.style = record.style;
        database.rotation = record.rotation;
        database.fieldNumber = record.stringNumber;
        if (texts == tRecordTexts::asWritten)
            database.text = record.text;
        return TDatabaseObject::New(&database);
    }
    auto object = TEditTextObject::New(&record);
    // Set after New so that the words of the file replace whatever text the new object began with.
    if (texts == tRecordTexts::asWritten)
        object->fText = record.text;
    return object;
}

std::unique_ptr<TLayoutObject> makeFileOverlay(UInt32 version, std::span<const unsigned char> bytes, tRecordTexts) {
    const COverlayDesc record = decode<COverlayDesc>(bytes);
    // From version 1102 on, an overlay of kind 3 stays a file overlay.
    if (version <= 1101 && record.kind == 3) {
        // Older files held group photos as overlays of kind 3.
        CGroupPhotoDesc group;
        group.head = record.head;
        group.pictureFile = record.graphicFile;
        group.category = record.category;
        return TGroupPhotoObject::New(&group);
    }
    return TFileOverlayObject::New(&record);
}

// One row per type code. The size is the least a record may have: makeLayoutObject refuses shorter
// ones and accepts longer ones.
struct tRecordKind {
    OSType typeCode;
    size_t size;
    tMaker make;
};

// findKind returns the first match, so each code may appear only once. Edit texts and file
// overlays have makers of their own because older versions of them can become another class.
const tRecordKind kRecordKinds[] = {
    {fourCC("imag"), kStoredSize<CImageDesc>, makePlain<TImageObject, CImageDesc>},
    {fourCC("text"), kStoredSize<CTextDesc>, makePlain<TTextObject, CTextDesc>},
    {fourCC("edtx"), kStoredSize<CEditTextDesc>, makeEditText},
    {fourCC("dtbs"), kStoredSize<CDatabaseDesc>, makePlain<TDatabaseObject, CDatabaseDesc>},
    {fourCC("stmp"), kStoredSize<CStampDesc>, makePlain<TStampObject, CStampDesc>},
    {fourCC("node"), kStoredSize<CNodeDesc>, makePlain<TNodeViewObject, CNodeDesc>},
    {fourCC("fovl"), kStoredSize<COverlayDesc>, makeFileOverlay},
    {fourCC("grou"), kStoredSize<CGroupPhotoDesc>, makePlain<TGroupPhotoObject, CGroupPhotoDesc>},
    {fourCC("attr"), kStoredSize<CAttributeDesc>, makePlain<TAttributeObject, CAttributeDesc>},
    {fourCC("bkco"), kStoredSize<CBackColorDesc>, makePlain<TBackColorObject, CBackColorDesc>},
};

const tRecordKind* findKind(OSType typeCode) {
    for (const tRecordKind& kind : kRecordKinds)
        if (kind.typeCode == typeCode)
            return &kind;
    return nullptr;
}

void showUnknownObject() {
    Str255 text = Str255::fromUtf8("Unknown Object; object will be ignored\u2026");
    DisplayNormalMessagePascal(text.bytes);
}

} // namespace

// An unknown type code gives 0, which no known kind is meant to have.
size_t objectRecordSize(OSType typeCode) {
    const tRecordKind* kind = findKind(typeCode);
    return kind ? kind->size : 0;
}

// Gives null without a message for an unknown type or a record that is too short, unlike
// readLayoutObject, which tells the operator about an unknown type.
std::unique_ptr<TLayoutObject> makeLayoutObject(const tClassID& classID, const std::vector<unsigned char>& record,
                                                tRecordTexts texts) {
    const tRecordKind* kind = findKind(classID.typeCode);
    if (!kind || record.size() < kind->size)
        return nullptr;
    return kind->make(classID.recordVersion, record, texts);
}

std::unique_ptr<TLayoutObject> readLayoutObject(CStream_AC& stream, tObjectEnvelope* envelopeOut, tRecordTexts texts) {
    const tObjectEnvelope envelope = readObjectEnvelope(stream);
    // Handed out before the type is looked up, so the caller learns the type and length even of an
    // object that is ignored.
    if (envelopeOut)
        *envelopeOut = envelope;
    const tRecordKind* kind = findKind(envelope.classID.typeCode);
    if (!kind) {
        // Skipping the record by its own length leaves the stream at what follows it, so a null
        // result here does not stop the caller from reading on.
        skipObjectRecord(stream, envelope.length);
        showUnknownObject();
        return nullptr;
    }
    // The envelope's length is what the file holds for this object; the kind's size is what the
    // maker needs.
    const std::vector<unsigned char> bytes = readObjectRecordBytes(stream, envelope.length, kind->size);
    return kind->make(envelope.classID.recordVersion, bytes, texts);
}
