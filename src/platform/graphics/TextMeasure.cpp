/*
 * Keeps a text state per thread and measures text with it. The setters write to the state
 * currently pointed at, and the measuring calls pass that state to the installed measurer and
 * narrow the results to 16 bits.
 */
#include "platform/graphics/TextMeasure.h"

#include <algorithm>

namespace {

const THeadlessTextMeasurer gHeadlessMeasurer;

thread_local tPortTextState gStandInState;
thread_local tPortTextState* gCurrentState = &gStandInState;

// Rounds up for a not negative and b positive: size 12 gives ascent 9, descent 3 and leading 2.
int ceilDiv(int a, int b) { return (a + b - 1) / b; }

SInt16 clampToShort(int value) { return SInt16(std::clamp(value, -32768, 32767)); }

} // namespace

FontInfo THeadlessTextMeasurer::fontInfo(const tPortTextState& state) const {
    const int size = state.effectiveSize();
    FontInfo info;
    info.ascent = clampToShort(ceilDiv(3 * size, 4));
    info.descent = clampToShort(ceilDiv(size, 4));
    info.leading = clampToShort(ceilDiv(size, 10));
    info.widMax = clampToShort(std::max(1, size / 2 + ((state.fFace & (bold | extend)) ? 1 : 0)));
    return info;
}

int THeadlessTextMeasurer::textWidth(const tPortTextState& state, std::string_view text) const {
    int perCharacter = state.effectiveSize() / 2;
    if (state.fFace & bold)
        ++perCharacter;
    if (state.fFace & extend)
        ++perCharacter;
    if (state.fFace & condense)
        --perCharacter;
    // Counts bytes, one per character. At size 12 plain text takes 6 pixels a character and
    // condensed text 5.
    return int(text.size()) * std::max(1, perCharacter);
}

// constinit demands initialisation at compile time, so start-up code in other files can already
// use it.
constinit vorn::Installed<const MTextMeasurer*> gTextMeasurer{&gHeadlessMeasurer};

const MTextMeasurer& textMeasurer() { return *gTextMeasurer.get(); }

tPortTextState& currentPortTextState() { return *gCurrentState; }

// Only the pointer is kept: the state must outlive its use here, or be replaced by null first.
void setCurrentPortTextState(tPortTextState* state) { gCurrentState = state ? state : &gStandInState; }

void TextFont(SInt16 font) { gCurrentState->fFont = font; }
void TextSize(SInt16 size) { gCurrentState->fSize = size; }
void TextFace(Style face) { gCurrentState->fFace = face; }

void GetFontInfo(FontInfo* info) {
    if (info)
        *info = textMeasurer().fontInfo(*gCurrentState);
}

SInt16 StringWidth(ConstStr255Param text) {
    if (!text)
        return 0;
    // The first byte holds the length and the characters follow it, so no terminator is needed.
    return clampToShort(textMeasurer().textWidth(*gCurrentState, {reinterpret_cast<const char*>(text + 1), text[0]}));
}

SInt16 TextWidth(const void* text, SInt16 firstByte, SInt16 byteCount) {
    if (!text || firstByte < 0 || byteCount <= 0)
        return 0;
    // The caller must make sure that firstByte + byteCount stays within the text.
    const char* bytes = static_cast<const char*>(text) + firstByte;
    return clampToShort(textMeasurer().textWidth(*gCurrentState, {bytes, size_t(byteCount)}));
}
