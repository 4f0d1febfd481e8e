/*
 * Draws styled text into ports, straight or rotated. Straight text goes through drawStyledText,
 * which sets the style in the port and draws the text box. Rotated text is rendered by
 * DrawTextOnOffscreen into the object's fTextOffscreen, turned there and then copied to the page
 * or preview. That offscreen is shared: drawWordsAt and the designer drawing reset it before
 * rendering, while a preview at 72 pixels per inch reuses what is held.
 */
#include "layout/drawing/TextDrawing.h"

#include "imaging/Masks.h"
#include "imaging/Rotation.h"
#include "layout/drawing/PrintRects.h"
#include "layout/drawing/TextBox.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/PortStateGuard.h"
#include "utilities/text/TextFit.h"

#include <cmath>

namespace {

RGBColor colourOf(const tTextInfo& style) { return RGBColor{style.red, style.green, style.blue}; }

// The clamp comes before the conversion because a double outside the SInt16 range has no defined
// result there: -3 becomes 0 and 40000 becomes 32767.
SInt16 toSize(double size) { return SInt16(std::clamp(size, 0.0, 32767.0)); }

// The style in the current port, then the text box; the pen and colour are reset after.
void drawInCurrentPort(std::string_view text, const Rect& box, const tTextInfo& style, SInt16 size) {
    TextFont(style.font);
    TextSize(size);
    TextFace(Style(style.face));
    const RGBColor colour = colourOf(style);
    RGBForeColor(&colour);
    // Must run after the style is set and before drawTextBox, whose line breaks are measured with
    // the text state the port has by then.
    myMakeTextFit(box, Str255(text), size, Style(style.face));
    drawTextBox(text, box, style.justification);
    PenNormal();
    RGBForeColor(&gRGBBlackColor);
}

} // namespace

// Rounding to float first absorbs the tiny error of the double quotient, so a product that should
// be whole is not truncated to one less. Size 12 at 300 gives 50; size 10 at 100 gives 13.89 and
// so 13.
SInt16 textSizeAt(SInt16 size, short resolution) { return toSize(std::trunc(double(float(resolution / 72.0 * size)))); }

float turnedTextScale(short resolution) {
    return resolution >= 72 ? 1.0f : std::nextafter(float(resolution / 72.0), 1.0f);
}

void drawStyledText(GWorldPtr port, std::string_view text, const Rect& box, const tTextInfo& style, SInt16 size) {
    if (!port)
        return;
    CPortStateGuard scope(port);
    drawInCurrentPort(text, box, style, size);
}

// Renders the words at the size of rect, moved to the origin, and leaves the turned result in
// fTextOffscreen for the caller to copy. An empty rect drops the held offscreen, so the caller
// finds nothing to copy.
void TBaseTextObject::DrawTextOnOffscreen(const Str255& text, const Rect& rect, float scale, short resolution) {
    const Rect local{0, 0, SInt16(rect.height()), SInt16(rect.width())};
    if (local.isEmpty()) {
        fTextOffscreen.reset();
        return;
    }
    // A held offscreen is kept only when its width and height match; its old contents are drawn
    // over.
    if (GWorldPtr held = fTextOffscreen.get()) {
        Rect bounds;
        GetPortBounds(held, &bounds);
        if (bounds.width() != local.width() || bounds.height() != local.height())
            fTextOffscreen.reset();
    }
    if (!fTextOffscreen)
        fTextOffscreen.reset(myNewGWorld(&local));
    if (!fTextOffscreen)
        return;

    // A quarter turn lays the text out in the box with width and height exchanged.
    const bool quarter = fRotation == 90 || fRotation == 270;
    vorn::tOwnedOffscreen exchanged;
    Rect layout = local;
    if (quarter) {
        // Rect takes top, left, bottom, right: a box 200 wide and 50 high is laid out 50 wide and
        // 200 high, then turned into place.
        layout = Rect{0, 0, local.right, local.bottom};
        exchanged.reset(myNewGWorld(&layout));
        if (!exchanged)
            return;
    }
    GWorldPtr target = quarter ? exchanged.get() : fTextOffscreen.get();
    // Only one of the two factors changes the size when the scale comes from turnedTextScale: 12
    // at 144 is 12 x 1 x 2 = 24, and 12 at 36 is just over 6, truncated to 6.
    double size = fStyle.size * double(scale);
    if (resolution > 72)
        size *= resolution / 72.0;
    {
        CPortStateGuard scope(target);
        RGBForeColor(&gRGBBlackColor);
        RGBBackColor(&gRGBWhiteColor);
        // Clears words left in a reused offscreen and puts white behind the new ones.
        EraseRect(&layout);
        drawInCurrentPort(text.text(), layout, fStyle, toSize(std::trunc(size)));
    }
    // A half turn keeps width and height, so it is done in place; a quarter turn needs the
    // exchanged offscreen as its source.
    if (fRotation == 180)
        rotateImage180Degrees(fTextOffscreen.get());
    else if (quarter)
        rotateImage90Degrees(fRotation == 270 ? 1 : 2, exchanged.get(), fTextOffscreen.get());
}

void TTextObject::drawWordsAt(GWorld* page, const Str255& text, short resolution) {
    const Rect rect = nearestPrintRect(*this, resolution);
    if (!IsRotated()) {
        drawStyledText(page, text.text(), rect, fStyle, textSizeAt(fStyle.size, resolution));
        return;
    }
    // Rendered afresh: the held rendering may be of another resolution or other words.
    fTextOffscreen.reset();
    DrawTextOnOffscreen(text, rect, turnedTextScale(resolution), resolution);
    if (fTextOffscreen)
        myCopyGWorldToGWorldPixelByPixel2(fTextOffscreen.get(), page, rect, colourOf(fStyle));
}

bool TTextObject::Draw4Printing(GWorld* page, short resolution, TPrintView*) {
    if (!page)
        return false;
    Str255 text;
    GetStringToDraw(text, true);
    drawWordsAt(page, text, resolution);
    return true;
}

void TTextObject::Draw4DropPageAt(GWorld* port, short resolution) {
    if (!port || resolution <= 0)
        return;
    // The drop page shows the stored text itself, without asking GetStringToDraw for the printed
    // words.
    drawWordsAt(port, fText, resolution);
}

void drawPreviewText(TBaseTextObject& object, GWorldPtr port, const Str255& text, short resolution) {
    const Rect rect = nearestPrintRect(object, resolution);
    const bool held = resolution == 72;
    if (!object.IsRotated()) {
        drawStyledText(port, text.text(), rect, object.fStyle, textSizeAt(object.fStyle.size, resolution));
        return;
    }
    // Another resolution also discards a held 72-pixel rendering, so the next preview at 72 makes
    // it again.
    if (!held)
        object.fTextOffscreen.reset();
    // The held rendering is used without comparing its words, rotation or size with the present
    // ones: whatever changes these must reset fTextOffscreen first.
    if (!object.fTextOffscreen)
        object.DrawTextOnOffscreen(text, rect, turnedTextScale(resolution), resolution);
    if (GWorldPtr rendered = object.fTextOffscreen.get()) {
        Rect from;
        GetPortBounds(rendered, &from);
        (void)myCopyBits(rendered, port, &from, &rect, transparent, nullptr); // a preview draws again
    }
    if (!held)
        object.fTextOffscreen.reset();
}

void TTextObject::Draw4PreviewAt(GWorld* port, short resolution) {
    if (!port || resolution <= 0)
        return;
    Str255 text;
    GetStringToDraw4Preview(text, true);
    drawPreviewText(*this, port, text, resolution);
}

void TTextObject::Draw4DesignerAt(GWorld* port, short resolution) {
    if (!port || resolution <= 0)
        return;
    Str255 text;
    GetStringToDraw(text, false);
    // A held rotated rendering carries a preview's words: the designer's are rendered apart.
    fTextOffscreen.reset();
    // The reset after this call keeps the next 72-pixel preview from picking up the designer's
    // words.
    drawPreviewText(*this, port, text, resolution);
    fTextOffscreen.reset();
}
