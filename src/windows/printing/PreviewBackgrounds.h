#pragma once
// The grounds and buttons of the print previews, named in their view resources: a view that
// paints its whole extent in one colour (white, black, or the extra displays' background
// colour) under its subviews, and a button that sits on black, so the preview's buttons show
// no light corners against the dark surround a print is judged on.

#include "windows/framework/DrawnView.h"

#include <QColor>

class TWhiteBackgroundAdorner : public TDrawnView {
public:
    void Draw(QPainter& painter, const QRect& area) override;
    virtual QColor GroundColour() const { return Qt::white; }
};

class TBlackBackgroundAdorner : public TWhiteBackgroundAdorner {
public:
    QColor GroundColour() const override { return Qt::black; }
};

// The background colour of the extra displays' settings (16-bit components).
class TAnyBackgroundAdorner : public TWhiteBackgroundAdorner {
public:
    QColor GroundColour() const override;
};

class TBlackButton : public TButton {
public:
    void DoPostCreate() override;
};

// The extra displays' background colour as the screen shows it.
QColor externalDisplayBackground();

// Registers the classes above by name; safe to call again.
void registerPreviewBackgroundClasses();
