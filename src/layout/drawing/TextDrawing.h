#pragma once
// Drawing of the text kinds and stamps into a port: straight text laid out in its box, rotated
// text rendered into the object's offscreen and copied from there.

#include "layout/objects/TextObjects.h"

#include <string_view>

// The one layout of straight text, for every page that shows or prints it (the designer, the
// drop page, previews, the station's print and the spooler's): the style (font, face, colour,
// justification) at `size` in `box` of `port`, condensed and made smaller when the box is lower
// than two lines and the words are wider than it, else broken into lines at its width; cut at
// the box. The current port is kept.
void drawStyledText(GWorldPtr port, std::string_view macRoman, const Rect& box, const tTextInfo& style, SInt16 size);

// Draws the object's words into a preview port at `resolution` pixels per inch: straight text
// directly, rotated text through a rendering of its own. The 72-pixel rendering is held by the
// object (made first when there is none); one at another resolution is made and dropped.
void drawPreviewText(TBaseTextObject& object, GWorldPtr port, const Str255& text, short resolution);

// The text size for a style size on a page of R pixels per inch, on screen and in print alike:
// R / 72 x size (in single precision) with the fraction dropped.
SInt16 textSizeAt(SInt16 size, short resolution);
// The scale DrawTextOnOffscreen takes for turned text on a page of R pixels per inch. It scales
// by R / 72 only above 72; below, the factor goes in as the scale so that turned text is as large
// as straight text at every resolution. One step up keeps a factor like 60 / 72 from truncating
// 12 points to 9 rather than 10.
float turnedTextScale(short resolution);
