/*
 * Draws one caption stamp: a white box with coloured text, turned by a quarter where the stamp's
 * position asks for it. The text is settled first, then the band and box, and an empty text or box
 * ends the work before the painter is touched. Afterwards the painter's state is restored, so
 * several stamps can be drawn in a row.
 */
#include "windows/printing/StampDrawing.h"

#include "platform/graphics/Drawing.h"
#include "platform/graphics/TextMeasure.h"
#include "preferences/general/StampPlacement.h"
#include "utilities/geometry/Rotation.h"

#include <QFont>
#include <QPainter>

namespace {

QFont stampFont(const tTextInfo& style) {
    QFont font(QString::fromStdString(fontFamilyForNumber(style.font)));
    // QFont does not accept a pixel size of 0 or less, so 1 is the least.
    font.setPixelSize(std::max<int>(style.size, 1));
    font.setBold((style.face & bold) != 0);
    font.setItalic((style.face & italic) != 0);
    font.setUnderline((style.face & underline) != 0);
    return font;
}

Qt::Alignment justified(SInt16 justification) {
    switch (justification) {
    case 1:
        return Qt::AlignHCenter;
    case -1:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

QRect qtRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

} // namespace

void drawStamp(QPainter& painter, const tMonitorStamp& stamp, const Rect& extent, const Rect& imageRect,
               std::string_view caption) {
    const std::string text = stampText(stamp, caption);
    if (text.empty())
        return;
    const tStampBands bands = computeStampBands(stampArea(stamp, extent, imageRect), stamp.textStyle.size);
    const QRect box = qtRect(stampBox(bands, stamp));
    if (box.isEmpty())
        return;
    painter.save();
    painter.fillRect(box, Qt::white);
    painter.setFont(stampFont(stamp.textStyle));
    const tTextInfo& style = stamp.textStyle;
    // Colour parts have 16 bits and QColor takes 8, so 0xFFFF becomes 255.
    painter.setPen(QColor(style.red >> 8, style.green >> 8, style.blue >> 8));
    // A side band holds the text turned: drawn across a box of the band's sides exchanged,
    // turned about the band's centre (code 1 reads upwards, code 2 downwards).
    QRect textBox = box;
    if (stampTurnsText(stamp)) {
        painter.translate(QRectF(box).center());
        painter.rotate(stamp.position == kRotate270 ? -90 : 90);
        // The origin is now the box's centre: a box 20 wide and 200 high gives a text box from
        // (-100, -10), 200 wide and 20 high.
        textBox = QRect(-box.height() / 2, -box.width() / 2, box.height(), box.width());
    }
    painter.drawText(textBox, int(justified(style.justification) | Qt::AlignVCenter), QString::fromStdString(text));
    painter.restore();
}
