/*
 * Measures the text in the current port's font and narrows it step by step, condensed face first,
 * then smaller sizes, until it fits its box.
 */
#include "utilities/text/TextFit.h"

namespace {

int lineHeight() {
    FontInfo info;
    GetFontInfo(&info);
    return info.ascent + info.descent + info.leading;
}

bool fits(const Rect& box, ConstStr255Param text) { return StringWidth(text) <= box.width(); }

} // namespace

void myMakeTextFit(const Rect& box, ConstStr255Param text, SInt16 fontSize, Style face) {
    if (fontSize == 0)
        fontSize = kFitDefaultSize;
    if (box.height() >= 2 * lineHeight() || fits(box, text))
        return;
    TextFace(Style(face | condense));
    if (fits(box, text))
        return;
    // A fontSize of 12 tries 11 down to 5.
    for (SInt16 size = fontSize - 1; size >= kFitSmallestSize; --size) {
        TextSize(size);
        if (fits(box, text))
            return;
    }
}
