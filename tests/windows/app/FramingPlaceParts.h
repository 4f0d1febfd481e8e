#pragma once
// What the framing table's places share (FramingPlaces.cpp): the prints they make and the framing
// clicked in a tool window's shift-and-zoom buttons; and the two kinds of place, on a node or in an
// order cell (FramingNodePlaces.cpp) and in the review window's image views (FramingViewPlaces.cpp).

#include "FramingPlaces.h"

#include "platform/graphics/QuickDraw.h"
#include "review/PreviewFraming.h"

#include <functional>
#include <optional>
#include <vector>

namespace framing_table {

inline constexpr OSType kPrintOptions = fourCC("pop4");
inline constexpr OSType kCanvasPopup = fourCC("size");

// An offscreen picture as an image.
QImage imageOfOffscreen(GWorldPtr world);

// The pages the in-process spooler prints from the jobs the print left waiting (one for each
// image the print took), in the order printed.
std::vector<QImage> spooledPages(COperatorSession& vornX, CInProcessSpooler& spooler, int jobs);
// The page the in-process spooler prints from the one job the print left waiting.
QImage spooledPage(COperatorSession& vornX, CInProcessSpooler& spooler);
// The print toolbar's Print through the Spooler, and the page it spooled.
tPrint spooledPrint(COperatorSession& vornX, CInProcessSpooler& spooler);
// The page the station draws itself with the toolbar's Print to File, into the file the
// operator names.
QImage printedToFile(COperatorSession& vornX);

// The shift and zoom the screen shows the picture with; none without the picture.
using tShownFraming = std::function<std::optional<tShiftAndZoom>()>;
// The framing clicked in the shift-and-zoom buttons of `tools`, on the picture shown; `zoomStep`
// is how much one click of Zoom In zooms it.
void frameWith(COperatorSession& vornX, OSType tools, const tShownFraming& shown, const tFraming& framing,
               short zoomStep = 1);

// A place on a node of the review window's pages or of an order cell's Adjust editor, or the
// order cell itself, opened.
tPlace nodePlace(COperatorSession& vornX, CInProcessSpooler& spooler, EPlace where);
// The green screen's cell in the Chroma-Key Orders window as the screen shows it once redrawn:
// the whole template page.
tNodeOnPage redrawnCell(COperatorSession& vornX);
// The green screen's order of one package printed with Print All Orders, and the page it spooled.
tPrint spooledOrder(COperatorSession& vornX, CInProcessSpooler& spooler);

// A place given its look in the review window's image views (Single Image, One-Up), opened.
tPlace viewPlace(COperatorSession& vornX, CInProcessSpooler& spooler, EPlace where);

} // namespace framing_table
