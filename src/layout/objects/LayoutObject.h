#pragma once
// The common base of every object placed on a layout template: its bounds on the page in
// fixed-point points, its kind's type code, its place and size in inches (brought up to date by
// SetConstants), its resolution and whether it keeps its proportions. Each kind writes its own
// record in the envelope of records/ObjectEnvelope.h; the base writes nothing.

#include "layout/objects/LayoutGeometry.h"
#include "layout/records/LayoutInfo.h"
#include "platform/streams/MStreamable_AC.h"
#include "platform/toolbox/FourCharCode.h"

#include <memory>
#include <vector>

class CStream_AC;
class TPrintView;
struct GWorld;
namespace vorn {
class CPrefetchedReads;
}

class TLayoutObject : public MStreamable_AC {
public:
    TLayoutObject() = default;
    TLayoutObject(const TLayoutObject&) = default;
    TLayoutObject& operator=(const TLayoutObject&) = delete;
    ~TLayoutObject() override = default;

    void ILayoutObject() { fResolution = 72; }

    virtual std::unique_ptr<TLayoutObject> Clone() const;

    // Writes the object's record in its envelope; the caller runs SetConstants first.
    virtual void WriteToNew(CStream_AC* stream);
    // Whether WriteToNew writes a record: only such objects are counted in a file's header.
    virtual bool WritesRecord() const { return false; }

    // Draws the object into the print page (an offscreen) at `resolution` pixels per inch, from
    // its inch fields; false when it could not be drawn. Leaves the current port as it was.
    // The base draws nothing.
    virtual bool Draw4Printing(GWorld* page, short resolution, TPrintView* view) {
        (void)page, (void)resolution, (void)view;
        return true;
    }
    // Adds to `reads` the files Draw4Printing at `resolution` will read, so that a page's reads
    // are made together ahead of its drawing (each object's state set as for drawing it). The
    // base reads nothing.
    virtual void ReadAhead4Printing(vorn::CPrefetchedReads& reads, short resolution) { (void)reads, (void)resolution; }
    // Draws the object into a 72-pixel-per-inch page preview; the thumbnail of a template uses
    // the same drawing unless a kind has a thumbnail form of its own. The base draws nothing.
    virtual void Draw4Preview(GWorld* port) { (void)port; }
    virtual void Draw4Thumbnail(GWorld* port) { Draw4Preview(port); }
    // The preview on a page of `resolution` pixels per inch (the designer's page at its zoom, so
    // that it stays sharp when enlarged). The kinds that draw a preview draw it at any
    // resolution; the base draws the 72-pixel preview, and at other resolutions nothing.
    virtual void Draw4PreviewAt(GWorld* port, short resolution) {
        if (resolution == 72)
            Draw4Preview(port);
    }
    // The object as the designer's page shows it at `resolution`: its preview, but for the kinds
    // whose words in the designer differ from a preview's (a text the operator types shows its
    // text, a database text its field's name).
    virtual void Draw4DesignerAt(GWorld* port, short resolution) { Draw4PreviewAt(port, resolution); }
    // The object as the drag-and-drop page shows it at `resolution`: for the kinds the page shows
    // as they print, their print drawing with what the page gives them (a text's words as the
    // page keeps them, the sitting's group photo); the others their preview.
    virtual void Draw4DropPageAt(GWorld* port, short resolution) { Draw4PreviewAt(port, resolution); }

    OSType GetTypeCode() const { return fTypeCode; }
    void GetBounds(CLongRect_AC& bounds) const { bounds = fBounds; }
    const CLongRect_AC& Bounds() const { return fBounds; }
    void SetBounds(const CLongRect_AC& bounds) { fBounds = bounds; }
    bool ContainsPoint(const CLongPoint_AC& point) const;
    // The corner handle under the point: 4 bottom right, 3 top right, 1 top left, 2 bottom left
    // (tried in that order), 0 for none.
    short HandleContainsPoint(const CLongPoint_AC& point) const;
    void Offset(const CLongPoint_AC& delta);
    virtual void GetRealPageOffset(CLongPoint_AC& offset) const;

    // Brings the four inch fields up to date with the bounds.
    void SetConstants();
    float InchLeft() const { return fInchLeft; }
    float InchTop() const { return fInchTop; }
    float InchWidth() const { return fInchWidth; }
    float InchHeight() const { return fInchHeight; }

    short GetResolution() const { return fResolution; }
    void SetResolution(short resolution) { fResolution = resolution; }
    bool SetProportional(bool proportional) {
        fProportional = proportional;
        return IsProportional();
    }
    bool IsProportional() const { return fProportional; }

protected:
    // The kind's initialiser part common to all: ILayoutObject, bounds and type code.
    void initialise(const CLongRect_AC& bounds, OSType typeCode);
    // The head of a record from this object, and the inch fields from a record's head.
    tLayoutInfo head() const;
    void takeInches(const tLayoutInfo& head);

    CLongRect_AC fBounds;
    OSType fTypeCode = 0;
    float fInchLeft = 0;
    float fInchTop = 0;
    float fInchWidth = 0;
    float fInchHeight = 0;
    short fResolution = 0;
    bool fProportional = false;
};

// The bounds a record's head carries.
CLongRect_AC boundsFromHead(const tLayoutInfo& head);

// An object list: the objects of a template in file order; the list owns them.
using tLayoutObjectList = std::vector<std::unique_ptr<TLayoutObject>>;

// Deletes every object of the list, from the first on, and leaves the list empty.
void DeleteLayoutObjectList(tLayoutObjectList* list);
