#pragma once
// The text state of the current drawing port (font, size, face) and the font metrics that
// measure text in it. Headless runs use simple fixed metrics; a program's wiring installs the
// real ones (platformTextMeasurer in Drawing.h).

#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <string_view>

// Face bits of a text style.
using Style = UInt8;
enum : Style {
    normal = 0,
    bold = 1,
    italic = 2,
    underline = 4,
    outline = 8,
    shadow = 16,
    condense = 32,
    extend = 64,
};

// Font number 0 is the system font; a size of 0 asks for the font's default size.
inline constexpr SInt16 kSystemFont = 0;
inline constexpr SInt16 kDefaultTextSize = 12;

struct FontInfo {
    SInt16 ascent = 0;
    SInt16 descent = 0;
    SInt16 widMax = 0;
    SInt16 leading = 0;
};

struct tPortTextState {
    SInt16 fFont = kSystemFont;
    SInt16 fSize = 0;
    Style fFace = normal;

    // The size that text is drawn at: 0 stands for the default size.
    SInt16 effectiveSize() const { return fSize > 0 ? fSize : kDefaultTextSize; }
};

// Measures text for a font, size and face. Text is Mac OS Roman.
class MTextMeasurer {
public:
    virtual ~MTextMeasurer() = default;
    virtual FontInfo fontInfo(const tPortTextState& state) const = 0;
    virtual int textWidth(const tPortTextState& state, std::string_view text) const = 0;
};

// Fixed metrics that need no fonts: for size s, ascent ceil(3s/4), descent ceil(s/4),
// leading ceil(s/10), and every character s/2 wide; bold and extend add one pixel per
// character, condense takes one away (never below one pixel).
class THeadlessTextMeasurer : public MTextMeasurer {
public:
    FontInfo fontInfo(const tPortTextState& state) const override;
    int textWidth(const tPortTextState& state, std::string_view text) const override;
};

// The measurer every port uses: the installed one (borrowed), else the headless one.
extern vorn::Installed<const MTextMeasurer*> gTextMeasurer;
const MTextMeasurer& textMeasurer();

// The text state of the current port. Until ports exist one state stands in for it; the
// port layer points it at the current port's own state (null restores the stand-in).
tPortTextState& currentPortTextState();
void setCurrentPortTextState(tPortTextState* state);

// The platform's calls on the current port.
void TextFont(SInt16 font);
void TextSize(SInt16 size);
void TextFace(Style face);
void GetFontInfo(FontInfo* info);
SInt16 StringWidth(ConstStr255Param text);
SInt16 TextWidth(const void* text, SInt16 firstByte, SInt16 byteCount);
