#pragma once
// The node ('node'): a node definition file (a layout of its own) placed into a rectangle of
// the page, turned, mirrored or toned. In a print job its record is followed by the node's own
// objects; that list is the job writer's and reader's business.

#include "layout/objects/LayoutObject.h"
#include "layout/records/NodeRecord.h"

class TNodeViewObject : public TLayoutObject {
public:
    static std::unique_ptr<TNodeViewObject> New(const CNodeDesc* record);
    // A node of the given bounds (placeNode, layout/files/TemplateFile.h, sizes one from its file).
    static std::unique_ptr<TNodeViewObject> New(const CLongRect_AC& bounds, const FSSpec& nodeFile);
    void INodeViewObject(const CLongRect_AC& bounds, const FSSpec& nodeFile);

    // The record's transparency word is ignored: a node is always transparent.
    void Set(const CNodeDesc* record);
    void Get(CNodeDesc* record) const;

    std::unique_ptr<TLayoutObject> Clone() const override { return std::make_unique<TNodeViewObject>(*this); }
    void WriteToNew(CStream_AC* stream) override;
    bool WritesRecord() const override { return true; }
    void SetTransparent(bool transparent) { fTransparent = transparent ? 1 : 0; }

    // Renders the node file's objects at the resolution (its image slots through their own
    // print drawing), turns and tones them and lays them over the page; false when the node
    // file cannot be read or a node object fails (layout/drawing/NodeDrawing.cpp).
    bool Draw4Printing(GWorld* page, short resolution, TPrintView* view) override;
    void Draw4Preview(GWorld* port) override { Draw4PreviewAt(port, 72); }
    void Draw4PreviewAt(GWorld* port, short resolution) override;

    SInt16 fRotationCode = 3;
    SInt16 fImagePosition = 0;
    bool fMirror = false;
    bool fInColor = true;
    bool fSepia = false;
    SInt16 fOldTime = 0;
    SInt16 fTransparent = 1;
    FSSpec fNodeFile;
};
