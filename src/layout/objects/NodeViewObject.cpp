/*
 * Carries a node's placement and look between its object and its record. Both New forms set bounds
 * and type code first, then the record or the defaults supply the rest. WriteToNew builds its
 * record with Get, so the inch fields must be current.
 */
#include "layout/objects/NodeViewObject.h"

#include "layout/records/ObjectEnvelope.h"

std::unique_ptr<TNodeViewObject> TNodeViewObject::New(const CNodeDesc* record) {
    auto object = std::make_unique<TNodeViewObject>();
    // Set fills neither bounds nor type code, so they are set here.
    object->initialise(boundsFromHead(record->head), fourCC("node"));
    object->fNodeFile = record->nodeFile;
    object->Set(record);
    return object;
}

std::unique_ptr<TNodeViewObject> TNodeViewObject::New(const CLongRect_AC& bounds, const FSSpec& nodeFile) {
    auto object = std::make_unique<TNodeViewObject>();
    object->INodeViewObject(bounds, nodeFile);
    return object;
}

void TNodeViewObject::INodeViewObject(const CLongRect_AC& bounds, const FSSpec& nodeFile) {
    initialise(bounds, fourCC("node"));
    fNodeFile = nodeFile;
    fRotationCode = 3;
    fImagePosition = 0;
    fMirror = false;
    fInColor = true;
    fSepia = false;
    fOldTime = 0;
    fTransparent = 1;
}

void TNodeViewObject::Set(const CNodeDesc* r) {
    takeInches(r->head);
    fNodeFile = r->nodeFile;
    fRotationCode = r->rotationCode;
    fImagePosition = r->imagePosition;
    // Any nonzero value counts as true, and Get writes it back as 1.
    fMirror = r->mirror != 0;
    fInColor = r->inColor != 0;
    fSepia = r->sepia != 0;
    fOldTime = r->oldTime;
    fTransparent = 1;
}

void TNodeViewObject::Get(CNodeDesc* r) const {
    *r = CNodeDesc{};
    r->head = head();
    r->nodeFile = fNodeFile;
    r->rotationCode = fRotationCode;
    r->imagePosition = fImagePosition;
    r->mirror = fMirror ? 1 : 0;
    r->inColor = fInColor ? 1 : 0;
    r->sepia = fSepia ? 1 : 0;
    r->transparent = 1;
    r->oldTime = fOldTime;
}

void TNodeViewObject::WriteToNew(CStream_AC* stream) {
    // Changes the object as well as the record: an earlier SetTransparent(false) does not outlast
    // a write.
    fTransparent = 1;
    CNodeDesc record;
    Get(&record);
    writeObjectRecord(*stream, 1101, fourCC("node"), record);
}
