/*
 * Breaks text into lines that fit a pixel width and draws them in the current port. drawTextBox
 * narrows the clip to the box, breakTextIntoLines splits the text at returns, breakParagraph
 * splits each paragraph at blanks, and lineStart gives each line its left edge. Widths are
 * measured with the current port's text state, so font, size and face must be set before the lines
 * are broken.
 */
#include "layout/drawing/TextBox.h"

#include "platform/graphics/Drawing.h"

namespace {

int widthOf(std::string_view text) { return textMeasurer().textWidth(currentPortTextState(), text); }

// Appends the lines of one paragraph (no returns inside).
void breakParagraph(std::string_view text, int width, std::vector<std::string>& lines) {
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        const size_t blank = text.find(' ', at);
        const size_t end = blank == std::string_view::npos ? text.size() : blank;
        const std::string_view word = text.substr(at, end - at);
        // Two blanks in a row give an empty word, so "a  b" keeps both blanks, but an empty line
        // takes the next word bare and loses its leading blanks.
        const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (line.empty() || widthOf(candidate) <= width) {
            line = candidate;
        } else {
            lines.push_back(line);
            line = std::string(word);
        }
        // A word wider than the box is cut at the last character that still fits.
        while (line.size() > 1 && widthOf(line) > width) {
            // At least one character is kept, so the erase below always shortens the line and the
            // loop ends even at width 0.
            size_t keep = line.size() - 1;
            while (keep > 1 && widthOf(std::string_view(line).substr(0, keep)) > width)
                --keep;
            lines.push_back(line.substr(0, keep));
            line.erase(0, keep);
        }
        at = end + (blank == std::string_view::npos ? 0 : 1);
    }
    // Also pushed when empty: two returns in a row leave a blank line, and an empty text gives one
    // line.
    lines.push_back(line);
}

} // namespace

std::vector<std::string> breakTextIntoLines(std::string_view text, int width) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (;;) {
        const size_t cr = text.find('\r', at);
        breakParagraph(text.substr(at, cr == std::string_view::npos ? std::string_view::npos : cr - at), width,
                       lines);
        if (cr == std::string_view::npos)
            break;
        at = cr + 1;
    }
    return lines;
}

int lineStart(int left, int right, int lineWidth, SInt16 justification) {
    switch (justification) {
    case teCenter:
        // In a box from 10 to 110 a line of 40 starts at 10 + 60 / 2 = 40; a line of 120 starts at
        // 0 and overhangs both sides.
        return left + (right - left - lineWidth) / 2;
    case teFlushRight:
        return right - lineWidth;
    default:
        return left;
    }
}

void drawTextBox(std::string_view text, const Rect& box, SInt16 justification) {
    if (text.empty() || box.isEmpty())
        return;
    RgnHandle saved = NewRgn();
    RgnHandle clip = NewRgn();
    GetClip(saved);
    RectRgn(clip, &box);
    // Intersected with the caller's clip, so the box can narrow that clip but not widen it.
    SectRgn(clip, saved, clip);
    SetClip(clip);

    FontInfo info;
    GetFontInfo(&info);
    const int lineHeight = info.ascent + info.descent + info.leading;
    int baseline = box.top + info.ascent;
    for (const std::string& line : breakTextIntoLines(text, box.width())) {
        // A line whose top is still inside the box is drawn and cut by the clip; the first one
        // wholly below ends the loop.
        if (baseline - info.ascent >= box.bottom)
            break;
        const int width = widthOf(line);
        MoveTo(SInt16(lineStart(box.left, box.right, width, justification)), SInt16(baseline));
        DrawText(line.data(), 0, SInt16(line.size()));
        baseline += lineHeight;
    }

    SetClip(saved);
    DisposeRgn(clip);
    DisposeRgn(saved);
}
