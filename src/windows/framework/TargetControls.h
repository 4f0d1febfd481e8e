#pragma once
// Controls that take the target while pressed: pressing one makes it the application's target
// and gives it the keyboard focus, so the field being edited is left (and checked) first; it
// shows a sunken frame (the 'frme' adorner, Adorners.h) while it holds the target. A release
// inside reports the control's event (mButtonHit unless the resource gives another). Space does
// the same from the keyboard; Tab reaches the control. The widget is any widget of the resource.

#include "windows/framework/Controls.h"

#include <QPoint>

class TTargetControl : public TControl {
public:
    TTargetControl() : TControl(mButtonHit) {}

    // Turns the pressed look on or off: on, the control becomes the target with the sunken
    // frame; off, the frame goes and the window becomes the target. Nothing when unchanged.
    virtual void HiliteState(bool on, bool redraw = true);
    bool IsHilited() const { return fHilited; }

    // A press (screen coordinates) and its release; the mouse and Space come here.
    virtual void DoMousePress(QPoint globalPoint);
    virtual void DoMouseRelease(bool inside);
    bool IsPressed() const { return fPressed; }

protected:
    void ConnectWidget() override;
    // The control lost the keyboard focus to another field or control.
    virtual void ResignedTarget() {}
    // Ends the press without its click (a popup took it); the release then does nothing.
    void CancelPress() { fPressed = false; }
    void ShowSunkenFrame(bool shown);

private:
    friend class CTargetControlFilter;
    bool fHilited = false;
    bool fPressed = false;
};

// Keeps the target and the sunken frame after its release, until another field or control takes
// the keyboard focus.
class TStaysTargetControl : public TTargetControl {
public:
    void HiliteState(bool on, bool redraw = true) override;

protected:
    void ResignedTarget() override;
};
