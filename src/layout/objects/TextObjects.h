#pragma once
// The text kinds: fixed text ('text'), editable text ('edtx', filled from one of the 20
// predefined texts) and database text ('dtbs', filled from a field of the customer's record).
// They share the text, style and rotation of TBaseTextObject, which the stamp derives from too.

#include "layout/objects/HeldOffscreen.h"
#include "layout/objects/LayoutObject.h"
#include "layout/records/TextRecords.h"

class TBaseTextObject : public TLayoutObject {
public:
    short GetRotation() const { return fRotation; }
    // 90, 180 and 270 turn the text; every other value draws it straight.
    bool IsRotated() const { return fRotation == 90 || fRotation == 180 || fRotation == 270; }

    // Renders the text turned by the rotation into the held offscreen, of rect's size: the
    // style's size times `scale`, and times resolution / 72 above 72 (layout/drawing).
    void DrawTextOnOffscreen(const Str255& text, const Rect& rect, float scale, short resolution);
    GWorldPtr GetTextOffscreen() const { return fTextOffscreen.get(); }

    Str255 fText;
    tTextInfo fStyle; // black, 12 points, font 3, face 0, justification 0
    SInt16 fRotation = 3;
    // The last rendering of rotated text; a copy of the object starts without one.
    CHeldOffscreen fTextOffscreen;

protected:
    // Text, style and rotation from and into the fields shared by every text record.
    template <typename Desc> void takeText(const Desc& record) {
        takeInches(record.head);
        fText = record.text;
        fStyle = record.style;
        fRotation = record.rotation;
    }
    template <typename Desc> void putText(Desc& record) const {
        record.head = head();
        record.text = fText;
        record.style = fStyle;
        record.rotation = fRotation;
    }
};

class TTextObject : public TBaseTextObject {
public:
    static std::unique_ptr<TTextObject> New(const CTextDesc* record);
    static std::unique_ptr<TTextObject> New(const CLongRect_AC& bounds);
    void ITextObject(const CLongRect_AC& bounds);

    void Set(const CTextDesc* record) { takeText(*record); }
    void Get(CTextDesc* record) const;

    std::unique_ptr<TLayoutObject> Clone() const override { return std::make_unique<TTextObject>(*this); }
    void WriteToNew(CStream_AC* stream) override;
    bool WritesRecord() const override { return true; }

    // The words to draw: for print (and job files) or for the designer; for previews with or
    // without the predefined text's label (layout/drawing/TextWords.cpp).
    virtual void GetStringToDraw(Str255& text, bool forPrint);
    virtual void GetStringToDraw4Preview(Str255& text, bool flag);
    bool Draw4Printing(GWorld* page, short resolution, TPrintView* view) override;
    void Draw4Preview(GWorld* port) override { Draw4PreviewAt(port, 72); }
    void Draw4PreviewAt(GWorld* port, short resolution) override;
    void Draw4DesignerAt(GWorld* port, short resolution) override;
    // The words the page keeps (an editable text's predefined string, a database text's field of
    // the student shown), drawn as print draws them.
    void Draw4DropPageAt(GWorld* port, short resolution) override;

protected:
    // The words laid out on a page of `resolution` pixels per inch where the object lies: the one
    // drawing of print and the drag-and-drop page.
    void drawWordsAt(GWorld* page, const Str255& text, short resolution);
};

class TEditTextObject : public TTextObject {
public:
    // The text becomes the current text of the object's predefined string.
    static std::unique_ptr<TEditTextObject> New(const CEditTextDesc* record);
    static std::unique_ptr<TEditTextObject> New(const CLongRect_AC& bounds);
    void IEditTextObject(const CLongRect_AC& bounds);

    void Set(const CEditTextDesc* record);
    void Get(CEditTextDesc* record) const;

    std::unique_ptr<TLayoutObject> Clone() const override { return std::make_unique<TEditTextObject>(*this); }
    void WriteToNew(CStream_AC* stream) override;
    void GetStringToDraw(Str255& text, bool forPrint) override;
    void GetStringToDraw4Preview(Str255& text, bool flag) override;

    SInt16 fStringNumber = 1;
    // Set: the object is not counted among the template's editable texts.
    SInt16 fLoadFlag = 0;
};

class TDatabaseObject : public TTextObject {
public:
    static std::unique_ptr<TDatabaseObject> New(const CDatabaseDesc* record);
    static std::unique_ptr<TDatabaseObject> New(const CLongRect_AC& bounds);
    void IDatabaseObject(const CLongRect_AC& bounds);

    void Set(const CDatabaseDesc* record);
    void Get(CDatabaseDesc* record) const;

    std::unique_ptr<TLayoutObject> Clone() const override { return std::make_unique<TDatabaseObject>(*this); }
    void WriteToNew(CStream_AC* stream) override;
    // Print words: the customer's field from the student database, else from the customer's
    // order file, else empty.
    void GetStringToDraw(Str255& text, bool forPrint) override;

    SInt16 fFieldNumber = 1;
};
