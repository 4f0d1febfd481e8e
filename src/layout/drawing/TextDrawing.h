#pragma once
// Drawing of the text kinds and stamps into a port: straight text laid out in its box, rotated
// text rendered into the object's offscreen and copied from there.

#include "layout/objects/TextObjects.h"

#include <string_view>

// Draws straight text of the style (font, face, colour, justification) at `size` in `box` of
// `port`, shrunk to fit the box first when asked; the current port is kept.
void drawStyledText(GWorldPtr port, std::string_view macRoman, const Rect& box, const tTextInfo& style, SInt16 size,
                    bool shrinkToFit);

// Draws the object's words into a preview port at `resolution` pixels per inch: straight text
// directly, rotated text through a rendering of its own. The 72-pixel rendering is held by the
// object (made first when there is none); one at another resolution is made and dropped.
void drawPreviewText(TBaseTextObject& object, GWorldPtr port, const Str255& text, short resolution);

// The print text size for a style size at R pixels per inch: R / 72 x size, to the nearest
// integer (text objects) or with the fraction dropped (stamps).
SInt16 nearestPrintTextSize(SInt16 size, short resolution);
SInt16 truncatedPrintTextSize(SInt16 size, short resolution);
