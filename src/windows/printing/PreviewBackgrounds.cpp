/*
 * Paints the single-colour grounds behind the print previews and gives a button a black surround.
 * One Draw serves the white, black and extra-display grounds: it asks the virtual GroundColour,
 * which the derived classes override. The extra displays' colour is read from the preferences at
 * each call, so a changed setting shows at the next paint.
 */
#include "windows/printing/PreviewBackgrounds.h"

#include "windows/framework/ViewClasses.h"
#include "windows/framework/Widgets.h"
#include "preferences/general/ExternalDisplaySettings.h"

#include <QPainter>
#include <QPalette>

void TWhiteBackgroundAdorner::Draw(QPainter& painter, const QRect& area) {
    (void)area;
    painter.fillRect(GetExtent(), GroundColour());
}

QColor externalDisplayBackground() {
    const tExternalVideoPrefStruct* prefs = getMyExternalVideoPref();
    if (!prefs)
        return Qt::black;
    QColor colour;
    // The preferences hold 16-bit components, which QRgba64 takes unscaled; 0xFFFF is full
    // opacity.
    colour.setRgba64(QRgba64::fromRgba64(prefs->backgroundRed, prefs->backgroundGreen, prefs->backgroundBlue, 0xFFFF));
    return colour;
}

QColor TAnyBackgroundAdorner::GroundColour() const { return externalDisplayBackground(); }

void TBlackButton::DoPostCreate() {
    TButton::DoPostCreate();
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    // The style draws the button inside its rectangle; what it leaves of the corners is black.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
}

void registerPreviewBackgroundClasses() {
    registerViewClass<TWhiteBackgroundAdorner>("TWhiteBackgroundAdorner");
    registerViewClass<TBlackBackgroundAdorner>("TBlackBackgroundAdorner");
    registerViewClass<TAnyBackgroundAdorner>("TAnyBackgroundAdorner");
    registerViewClass<TBlackButton>("TBlackButton");
}
