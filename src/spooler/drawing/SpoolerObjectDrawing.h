#pragma once
// The spooler's drawing of one job object into the page at printer resolution, by the object's
// kind: nodes with their own objects, texts, stamps, graphics and background colours here,
// image slots and group photos in SpoolerImageDrawing.h.

#include "platform/graphics/QuickDraw.h"

#include <string>
#include <string_view>
#include <vector>

struct tJobObject;
class TBGPrintView;
class TLayoutObject;

// True when the object is done (drawn, left out with a note, or nothing to draw); false when it
// failed, so that the job is filed as bad rather than printed without it. Page-level attributes
// and kinds the spooler does not know draw nothing and are done.
bool spoolerDraw4Printing(const tJobObject& entry, GWorldPtr page, short dpi, TBGPrintView& view);

// An object's rectangle at `dpi` pixels per inch: each edge the resolution times the inch edge
// (far edges summed first), formed in single precision and truncated toward zero. The products
// are kept wide until checked: false, with the reason, when an edge is not a finite number or
// the rectangle does not fit a 16-bit offscreen, instead of a wrapped coordinate.
bool spoolerPrintRect(float inchLeft, float inchTop, float inchWidth, float inchHeight, short dpi, Rect* rect,
                      std::string* reason);
bool spoolerPrintRect(const TLayoutObject& object, short dpi, Rect* rect, std::string* reason);

// Logs why an object of the kind could not be drawn (the processor log, never an alert), keeps
// the reason for the job's outcome and answers false, for `return spoolerDrawFailed(...)`.
bool spoolerDrawFailed(OSType kind, std::string_view reason);
// The reason of the last drawing failure on this thread since the last take, and forgets it:
// the page drawer asks it after an object failed, so the job's log and the spooler's window say
// which file and why.
std::string takeSpoolerDrawFailure();

// Notes what the page is drawn without and why (a graphic the spool folder does not hold or
// cannot read: the station's screen showed the page without it too), as "the graphic … of the
// category …, which …". The page drawer takes the notes after each object, so that the job loop
// can tell them with the job's name.
void spoolerLeftOut(std::string what);
// The notes on this thread since the last take, and forgets them.
std::vector<std::string> takeSpoolerLeftOut();
