#pragma once
// One canvas page as a list of layout objects for printing. A print handler reads the canvas's
// template into it and then either renders the page at printer resolution or hands it to the
// job writer. While a page is worked through, the view decides which image of the current
// sitting goes into each image slot: one fixed image (fill mode 1), the marked images in turn
// (2) or the sitting's images in list order with static images skipped (3), with separate
// cursors for ordinary and chroma-key slots. It also counts the pages of a run and carries the
// job-name counter of the job files it names.
//
// The sitting is the current input handler's; image numbers are 1-based list positions.

#include "layout/objects/LayoutObject.h"
#include "platform/files/FileTypes.h"
#include "platform/graphics/QuickDraw.h"
#include "layout/files/TemplatePageLimits.h"
#include "printing/view/TemplateInfo.h"

#include <string>

class CStream_AC;

// Results of ReadObjects.
inline constexpr short kPrintViewTemplateRead = 0;
inline constexpr short kPrintViewTemplateRefused = 101;

class TPrintView {
public:
    TPrintView() = default;
    // Copies every field but the objects, which are cloned: a copy never shares an object.
    TPrintView(const TPrintView& other);
    TPrintView& operator=(const TPrintView&) = delete;
    virtual ~TPrintView() = default;

    // --- Objects ---
    void AddObject(std::unique_ptr<TLayoutObject> object);
    const tLayoutObjectList& Objects() const { return fObjects; }
    tLayoutObjectList& Objects() { return fObjects; }
    // The first attribute ('attr') object, or null.
    TLayoutObject* AttributeObjectExists() const;

    // --- Reading a template ---
    // kPrintViewTemplateRead, or kPrintViewTemplateRefused after a message that names the
    // template and why: it cannot be opened, is damaged or no template, or its page has no size
    // or is larger than any page (in points). Objects read before a failure stay.
    short ReadObjects(const FSSpec& file, bool showProgress = false);
    // The same from the start of a stream (magic, version, header, object records), with
    // "Invalid Layout File; probably from a old version!" for what cannot be read.
    short CheckIfNewFile(CStream_AC* stream);
    // True, after a message naming the template read last and why, when its page at the
    // resolution would be larger than the spooler can make a page (or has no size): such a
    // page never becomes a job.
    bool RefusePageAt(short resolution) const;
    // The page of the template read last.
    tTemplatePage Page() const;

    // --- Image choice ---
    // The image for the next ordinary slot; below 1 means none.
    short GetNextImageFile();
    // The image for the next chroma-key slot (its own cursor and position).
    short GetNextCKImageFile();
    // The page's first image, without moving a cursor. The drop page's view overrides it.
    virtual short GetFirstImageFile();

    // --- Counting ---
    // Objects of type 'imag' or 'node'.
    long CountImageObjects() const;
    // Some node places a marked image by its own number.
    bool IsSpecialMarkedLayout() const;
    // Nodes whose image number differs from the node before (the first compared with 0).
    long SpecialCountImageObjects() const;
    long GetNumberOfDifferentMarkedImageNumberNodes() const;
    // The pages a run of this canvas fills: the images to print divided by the slots of a page,
    // rounded up; 1 when the page has no slot or nothing is left to print.
    long GetTotalNumberOfPages() const;
    // The same, counting the marked-image nodes of a special marked layout as its slots.
    long GetTotalNumberOfPagesNew() const;

    // --- Rendering ---
    // Renders the page at the resolution from `imageNumber` on; the caller owns the page. Null
    // when it could not be made, an object failed or the operator stopped it. On a page whose
    // slots run out of images, the empty slots are left blank and every other object is still
    // drawn.
    GWorldPtr Draw4Printing(short resolution, short imageNumber, const templateInfo* info, GWorldPtr background,
                            const Rect& backgroundRect, bool useBackground);
    // The page at 72 dots per inch with the objects' preview drawing; the caller owns it.
    GWorldPtr Draw4Preview();

    // --- Fields the handlers and the job writer use ---
    const templateInfo* GetTemplateInfo() const { return fTemplateInfo; }
    void SetTemplateInfo(const templateInfo* info) { fTemplateInfo = info; }
    // Both image cursors.
    void SetImageCursors(short imageNumber);

    SInt32 fPageHeightPoints = 0; // the view's size in points
    SInt32 fPageWidthPoints = 0;
    float fPageWidth = 0; // inches
    float fPageHeight = 0;
    short fImageCursor = 0;
    long fImagesHandedOut = 0;
    long fPageNumber = 1;
    short fCKImageCursor = 0;
    long fCKImagesHandedOut = 0;
    short fNextCKMarkedPosition = 1;
    bool fSwap = false;
    short fNextMarkedPosition = 1;
    long fJobNameCounter = 1;
    short fFirstImageNumber = 0;

protected:
    const templateInfo* fTemplateInfo = nullptr;
    tLayoutObjectList fObjects;

private:
    short readFrom(CStream_AC* stream, std::string* reason);

    // The template read last (its Mac name), for the messages.
    std::string fTemplateName;
};
