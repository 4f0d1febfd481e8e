#pragma once
// Drawing into the current port: the pen, lines, rectangles, ovals, regions and text. Shapes
// cover the pixels the old platform covered (the pen hangs below and right of its location,
// frames lie inside their rectangle) and are drawn without smoothing; text is drawn smoothly
// through the platform's painter in real fonts. Everything is clipped to the port's bounds and
// clip region. Painted pixels get alpha 0xFF (smoothed text edges by their coverage), erased
// ones keep their alpha.

#include "platform/graphics/QuickDraw.h"
#include "platform/graphics/TextMeasure.h"

#include <string>

// The pen of the current port: location (text baseline, start of lines) and size.
void MoveTo(SInt16 h, SInt16 v);
void Move(SInt16 dh, SInt16 dv);
void GetPen(Point* location);
void PenSize(SInt16 width, SInt16 height);
void PenNormal();

// Lines from the pen location; the pen moves to the end.
void LineTo(SInt16 h, SInt16 v);
void Line(SInt16 dh, SInt16 dv);

void FrameRect(const Rect* r);
void PaintOval(const Rect* r);
void FrameOval(const Rect* r);
void EraseOval(const Rect* r);
void InvertOval(const Rect* r);

void PaintRgn(RgnHandle rgn);
void EraseRgn(RgnHandle rgn);
void InvertRgn(RgnHandle rgn);
void FrameRgn(RgnHandle rgn);

// Text (Mac OS Roman) at the pen location, its baseline on the pen's row, in the port's
// font, size and face and its foreground colour; the pen moves on by the text's width.
void DrawString(ConstStr255Param text);
void DrawText(const void* text, SInt16 firstByte, SInt16 byteCount);
void DrawChar(char c);

// Font numbers. The old names map to metric-compatible free fonts (Helvetica, Arial, Geneva,
// Chicago, Charcoal, Lucida Grande to Liberation Sans; Times, Times New Roman, New York to
// Liberation Serif; Courier, Courier New, Monaco to Liberation Mono). A name not known before
// gets a number of its own (1024 and up) made from the name, the same in every run, and is looked
// up as it stands.
enum : SInt16 {
    applFont = 1,
    kNewYorkFont = 2,
    kGenevaFont = 3,
    kMonacoFont = 4,
    kTimesFont = 20,
    kHelveticaFont = 21,
    kCourierFont = 22
};
void GetFNum(ConstStr255Param name, SInt16* familyID);
void GetFontName(SInt16 familyID, StringPtr name);
// The installed family a font number is drawn with (UTF-8).
std::string fontFamilyForNumber(SInt16 familyID);

// The real font metrics, for a program's wiring to install as gTextMeasurer; the font system is
// started with the first call. Null when none can be started (the headless metrics stay).
const MTextMeasurer* platformTextMeasurer();
// The same metrics with the font system started by the first measurement rather than now: for
// programs that may run without measuring any text. The fixed metrics answer when no font
// system can be started.
const MTextMeasurer* platformTextMeasurerOnFirstUse();
