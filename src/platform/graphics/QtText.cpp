// Text through Qt: the font system (started lazily when the program has not), the measurer of
// real fonts and drawing text into a port. The painter draws into a transparent scratch image
// that is then laid over the port's pixels, so the port keeps its byte order and its alpha.
#include "platform/graphics/Drawing.h"
#include "platform/graphics/GraphicsPort.h"

#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/PascalString.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <mutex>

using namespace vorn::gfx;

namespace {

// A Qt application object is needed for fonts. Programs make theirs at start; tests and tools
// get one here (offscreen when there is no display).
bool ensureFontSystem() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (QCoreApplication::instance())
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "vorn";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv); // lives as long as the program
    });
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QFont fontFor(const tPortTextState& state) {
    QFont font(QString::fromStdString(fontFamilyForNumber(state.fFont)));
    font.setPixelSize(std::max<int>(1, state.effectiveSize()));
    font.setBold(state.fFace & bold);
    font.setItalic(state.fFace & italic);
    font.setUnderline(state.fFace & underline);
    // The old platform's condense and extend take one pixel from or add one to every character.
    if (state.fFace & condense)
        font.setLetterSpacing(QFont::AbsoluteSpacing, -1);
    else if (state.fFace & extend)
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QString fromMacRoman(std::string_view text) { return QString::fromStdString(macRomanToUtf8(text)); }

SInt16 toShort(double v) { return SInt16(std::clamp(v, -32768.0, 32767.0)); }

class TQtTextMeasurer : public MTextMeasurer {
public:
    FontInfo fontInfo(const tPortTextState& state) const override {
        const QFontMetricsF m(fontFor(state));
        FontInfo info;
        info.ascent = toShort(std::ceil(m.ascent()));
        info.descent = toShort(std::ceil(m.descent()));
        info.widMax = toShort(std::ceil(m.maxWidth()));
        info.leading = toShort(std::max(0.0, std::round(m.leading())));
        return info;
    }
    int textWidth(const tPortTextState& state, std::string_view text) const override {
        return int(std::lround(QFontMetricsF(fontFor(state)).horizontalAdvance(fromMacRoman(text))));
    }
};

// Lays a premultiplied scratch image whose top-left pixel is (left, top) over the port's
// pixels inside `area`: colour = scratch + port * (1 - coverage), alpha the same way.
void composite(GWorld& port, const QImage& scratch, SInt32 left, SInt32 top, const Region& area) {
    PixMap& pm = port.fPixMap;
    forEachSpan(area, [&](SInt32 y, SInt32 l, SInt32 r) {
        const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y - top));
        for (SInt32 x = l; x < r; ++x) {
            const QRgb s = line[x - left];
            const UInt32 a = UInt32(qAlpha(s));
            if (a == 0)
                continue;
            const UInt32 keep = 255 - a;
            const UInt32 d = readPixel(pm, x, y);
            const auto over = [&](UInt32 src, UInt32 dst) {
                return std::min<UInt32>(255, src + (dst * keep + 127) / 255);
            };
            writePixel(pm, x, y,
                       over(a, d >> 24) << 24 | over(UInt32(qRed(s)), (d >> 16) & 0xFF) << 16 |
                           over(UInt32(qGreen(s)), (d >> 8) & 0xFF) << 8 | over(UInt32(qBlue(s)), d & 0xFF));
        }
    });
}

void drawTextInPort(GWorld& port, std::string_view macRoman) {
    if (macRoman.empty())
        return;
    const tPortTextState& state = port.fText;
    if (!ensureFontSystem()) {
        port.fPenLocation.h = toShort(port.fPenLocation.h + textMeasurer().textWidth(state, macRoman));
        return;
    }
    const QFont font = fontFor(state);
    const QFontMetricsF metrics(font);
    const QString text = fromMacRoman(macRoman);
    const double advance = metrics.horizontalAdvance(text);
    const SInt32 penH = port.fPenLocation.h, penV = port.fPenLocation.v;

    // The pixels the glyphs may reach: their ink box and the advance, with a pixel to spare.
    const QRectF ink = metrics.boundingRect(text).united(QRectF(0, -metrics.ascent(), advance, metrics.height()));
    const SInt32 top = penV + SInt32(std::floor(ink.top())) - 1, bottom = penV + SInt32(std::ceil(ink.bottom())) + 1;
    const SInt32 left = penH + SInt32(std::floor(ink.left())) - 1, right = penH + SInt32(std::ceil(ink.right())) + 1;
    const Region area = drawableArea(port, top, left, bottom, right);
    port.fPenLocation.h = toShort(penH + std::lround(advance));
    if (area.bands.empty())
        return;
    SInt32 aTop, aLeft, aBottom, aRight;
    regionExtent(area, aTop, aLeft, aBottom, aRight);

    QImage scratch(aRight - aLeft, aBottom - aTop, QImage::Format_ARGB32_Premultiplied);
    if (scratch.isNull())
        return;
    scratch.fill(Qt::transparent);
    {
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(font);
        painter.setPen(QColor(channel8(port.fFore.red), channel8(port.fFore.green), channel8(port.fFore.blue)));
        painter.drawText(QPointF(penH - aLeft, penV - aTop), text);
    }
    composite(port, scratch, aLeft, aTop, area);
}

} // namespace

void DrawText(const void* text, SInt16 firstByte, SInt16 byteCount) {
    GWorld* port = currentPort();
    if (!port || !text || firstByte < 0 || byteCount <= 0)
        return;
    drawTextInPort(*port, std::string_view(static_cast<const char*>(text) + firstByte, std::size_t(byteCount)));
}

void DrawString(ConstStr255Param text) {
    if (GWorld* port = currentPort(); port && text)
        drawTextInPort(*port, pascalText(text));
}

void DrawChar(char c) {
    if (GWorld* port = currentPort())
        drawTextInPort(*port, std::string_view(&c, 1));
}

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps a few blocks of its configuration until the process ends; they are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

const MTextMeasurer* platformTextMeasurer() {
    static const TQtTextMeasurer measurer;
    return ensureFontSystem() ? &measurer : nullptr;
}

namespace {

// The real metrics with the font system started by the first measurement, so that a run that
// measures no text never makes the application object, loads the platform plugin or reads the
// fonts. Text is measured in the current port's state, on the event thread, where the
// application object belongs. Without a font system the fixed metrics answer.
class TLazyQtTextMeasurer : public MTextMeasurer {
public:
    FontInfo fontInfo(const tPortTextState& state) const override { return chosen().fontInfo(state); }
    int textWidth(const tPortTextState& state, std::string_view text) const override {
        return chosen().textWidth(state, text);
    }

private:
    const MTextMeasurer& chosen() const {
        if (const MTextMeasurer* real = platformTextMeasurer())
            return *real;
        return fFixed;
    }
    THeadlessTextMeasurer fFixed;
};

} // namespace

const MTextMeasurer* platformTextMeasurerOnFirstUse() {
    static const TLazyQtTextMeasurer measurer;
    return &measurer;
}
