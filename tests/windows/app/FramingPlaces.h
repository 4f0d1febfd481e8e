#pragma once
// The places where an operator gives a picture its look (a turn, a colour, a zoom and shift, a
// junk mask), opened and driven as the operator does through the operator session, with the
// prints each place makes: the framing table (FramingOnScreenAndInPrintAsOperatorTest.cpp) sets
// what each shows against what each prints.
//
// A way to give a picture is a tFraming. A place is a value of EPlace, opened by openPlace, whose
// tPlace says how it gives the picture, the prints it makes and the ways it offers.

#include "support/OperatorSession.h"

#include "road/InProcessSpooler.h"
#include "settings/CanvasModel.h"

#include <QImage>
#include <QRectF>
#include <QSize>

#include <functional>
#include <memory>
#include <vector>

namespace framing_table {

using vorn::test::COperatorSession;

// A way to give a picture its look, as the operator clicks it: on a keyed node, a junk mask drawn
// round a part of the subject first (`masked`; the mask stays with the image for the ways after
// it), then the image turned from its menu (in the review window's image views to `turn` degrees
// from the picture as it came; on a node by a quarter), then its colour adjusted (Review > Colour
// Adjustment…, red up and blue down to the ends), then Zoom In, then ▸ clicks, or ▸ held and ◂
// clicked until the shift is none again. `onNodes`: the nodes take it as well as the review
// window's image views. `reopened`: then the sitting is kept and opened again from its folder
// (a turn the input settings keep no record of comes back undone).
struct tFraming {
    const char* name;
    int turn;
    int zoomIns;
    int rights;
    bool holdsCancelOut;
    bool colour;
    bool onNodes;
    bool masked = false;
    bool reopened = false;
};
// Whether the way zooms or shifts the picture.
bool framesPicture(const tFraming& framing);

// A page as a picture, and where on it (fractions of its width and height) the node lies.
struct tNodeOnPage {
    QImage page;
    QRectF node;
};

// That part of the page (fractions of its width and height), at one size; none where it lies
// wholly off the page.
QImage partOf(const QImage& page, const QRectF& part, QSize size);
// The node's part of the page, at the one size pictures of a node are compared at.
inline constexpr QSize kNodeComparedAt(60, 80);
QImage nodePart(const tNodeOnPage& shown);

// One way a place prints: the page it answers.
struct tPrint {
    const char* name;
    std::function<QImage()> page;
};

// Where a place gives its picture a look, as the operator reaches it: `frame` gives it by the
// way given and answers the screen's page; each of `prints` prints it and answers the page
// printed, with the node where the screen's page has it unless `printedAsShown` lays the page
// out as the screen shows it. `offers` says which ways the place takes (all without it). Where
// the print takes a second image the operator never framed, `unframedPage` answers that image's
// page of the last print. A place whose node is keyed (`keyed`) takes junk masks and keeps them
// with the image. Where the sitting can be opened again (`reopen`), it is: kept, reviewed again
// from its folder, the place shown again as it was opened, and the page shown answered. `holds`
// keeps what the place changed until the place is let go.
struct tPlace {
    std::function<tNodeOnPage(const tFraming&)> frame;
    std::function<tNodeOnPage()> reopen;
    std::vector<tPrint> prints;
    std::function<tNodeOnPage(const QImage& printed, const tNodeOnPage& shown)> printedAsShown;
    std::function<bool(const tFraming&)> offers;
    std::function<QImage()> unframedPage;
    bool keyed = false;
    std::shared_ptr<void> holds;
};

enum class EPlace {
    adjustEditor,
    ordersCell,
    ordersCellWithoutRecord,
    ordersCellLookFromTheReview,
    newOneUp,
    chromaKeyPage,
    newOneUpAfterChromaKeyPage,
    chromaKeyPageAfterNewOneUp,
    dropPage,
    singleImage,
    oneUp,
    oneUpTwoMarked,
    oneUpAfterModeChange,
};

// The place opened as the operator opens it: the demo sitting, the green-screen sample on the
// node or in the view; the chroma-key pages print the One-Up 4x6 canvas, whose one slot is the
// whole page, as the single package does. Its spooled prints are printed by `spooler`.
tPlace openPlace(COperatorSession& vornX, CInProcessSpooler& spooler, EPlace where);

// The canvases of the printer and the one chosen, as they were when the test began.
class CKeptCanvases {
public:
    CKeptCanvases();
    ~CKeptCanvases();
    CKeptCanvases(const CKeptCanvases&) = delete;
    CKeptCanvases& operator=(const CKeptCanvases&) = delete;

    // Every canvas prints at the resolution.
    void PrintAt(short resolution);

private:
    tNewCanvasSizesVersion14* fTable;
    tNewCanvasSizesVersion14* fCurrent;
    SInt16 fNumber;
    std::vector<tNewCanvasSizesVersion14> fSaved;
};

} // namespace framing_table
