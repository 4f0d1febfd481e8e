#pragma once
// A view that draws itself and takes the mouse: the base of picture, image, layout and key views.
// Its widget is any plain widget (a QWidget or QFrame in the view resource, or one made by
// MakeWidget): the view paints it through Draw and gets its presses through DoMouseCommand, each
// as one event of the application. A mouse command that follows the mouse posts a tracker
// (Tracker.h); the tracker's feedback is drawn over the view while it tracks.
//
// Points are the view's own coordinates, in device-independent pixels.

#include "windows/framework/Controls.h"

#include <QPoint>
#include <QRect>
#include <QSize>

class QPainter;
class QWidget;

struct tMouseDown {
    QPoint where;
    UInt16 modifiers = 0; // the toolbox's flags (KeyEvents.h)
    int clickCount = 1;   // 2 for a double click
    bool secondaryButton = false;
};

class TDrawnView : public TControl {
public:
    TDrawnView() : TControl(0) {}

    // Draws the area of the view that needs it (the painter is clipped to it); the base fills
    // nothing, so the widget's own background shows.
    virtual void Draw(QPainter& painter, const QRect& area);
    // A press of a mouse button in the view; the base does nothing.
    virtual void DoMouseCommand(const tMouseDown& mouse);
    // Whether the view takes the keyboard focus (a click or Tab gives it the keys, which then
    // reach DoKeyEvent and DoCommandKeyEvent through the view's chain); from the resource's
    // property `takesKeys`, else false.
    bool TakesKeys() const { return fTakesKeys; }
    // A key let go while the view has the keys (the keys that reached DoKeyEvent); a key held
    // down repeats its presses but comes up once. The base does nothing.
    virtual void DoKeyUp(const tKeyEvent& event);
    void SetTakesKeys(bool takesKeys);

    // Asks for the view (or a part of it) to be drawn again.
    void Invalidate();
    void InvalidateRect(const QRect& area);
    // The view's size; empty without a widget.
    QSize GetSize() const;
    QRect GetExtent() const { return QRect(QPoint(0, 0), GetSize()); }

    // Gives a view made in code its widget, inside `parent`; answers it.
    QWidget* MakeWidget(QWidget* parent = nullptr);

protected:
    void ConnectWidget() override;

private:
    bool fTakesKeys = false;
};
