#pragma once
// The two page-wide kinds: the attribute object ('attr'), whose fit mode replaces the one-up fit
// mode for the image slots of its page, and the background colour ('bkco').

#include "layout/objects/LayoutObject.h"
#include "layout/records/PageRecords.h"

class TAttributeObject : public TLayoutObject {
public:
    static std::unique_ptr<TAttributeObject> New(const CAttributeDesc* record);
    static std::unique_ptr<TAttributeObject> New(const CLongRect_AC& bounds);
    void IAttributeObject(const CLongRect_AC& bounds) { initialise(bounds, fourCC("attr")); }

    void Set(const CAttributeDesc* record);
    void Get(CAttributeDesc* record) const;

    std::unique_ptr<TLayoutObject> Clone() const override { return std::make_unique<TAttributeObject>(*this); }
    void WriteToNew(CStream_AC* stream) override;
    bool WritesRecord() const override { return true; }

    SInt16 fFitMode = 0;
    SInt16 fAsIsFlag = 0;
};

class TBackColorObject : public TLayoutObject {
public:
    static std::unique_ptr<TBackColorObject> New(const CBackColorDesc* record);
    static std::unique_ptr<TBackColorObject> New(const CLongRect_AC& bounds);
    void IBackColorObject(const CLongRect_AC& bounds);

    void Set(const CBackColorDesc* record);
    void Get(CBackColorDesc* record) const;

    std::unique_ptr<TLayoutObject> Clone() const override { return std::make_unique<TBackColorObject>(*this); }
    void WriteToNew(CStream_AC* stream) override;
    bool WritesRecord() const override { return true; }

    // Fills `rect` of `port` with the colour; the current port is kept (layout/drawing).
    void DrawBackground(const Rect& rect, GWorld* port) const;
    bool Draw4Printing(GWorld* page, short resolution, TPrintView* view) override;
    void Draw4Preview(GWorld* port) override { Draw4PreviewAt(port, 72); }
    void Draw4PreviewAt(GWorld* port, short resolution) override;

    RGBColor fColor{65535, 65535, 65535};
};
