#pragma once
// Picture buttons that report while they are held.
//
// THoldMouseDownButton, the hold-to-repeat button (arrows that step a value): its window gets
// mHoldPressed when it is pressed, mHoldRepeat about every three ticks while the mouse is held
// over it (none while the mouse is off it, the press going on), and mHoldReleased at the
// release; a double click sends only mHoldReleased. Space does the same from the keyboard, the
// key's own repeat giving the repeats.
//
// TPictureButton reports mPictureButtonPass at every pass of a press: the press, every tick and
// every move while held, the release; Space gives a press and a release.
//
// Both draw a button face with the icon of their property `iconID` (Icons.h) or the arrow of
// their property `arrow` ("up", "down", "left" or "right"), sunken while pressed. They are plain
// widgets of the resource (a QWidget whose `vornClass` names the class) and are reached by Tab.

#include "windows/framework/DrawnView.h"
#include "windows/framework/TickPulse.h"
#include "windows/framework/Tracker.h"

#include <memory>

enum : EventNumber {
    mPictureButtonPass = 10,
    mHoldRepeat = 104,
    mHoldReleased = 105,
    mHoldPressed = 106,
};

// Ticks between two repeats of a held button.
inline constexpr UInt32 kHoldRepeatTicks = 3;

class THeldTracker;

// The face the two buttons share.
class TPressPicture : public TDrawnView {
public:
    TPressPicture();
    ~TPressPicture() override;
    void Draw(QPainter& painter, const QRect& area) override;
    void DoPostCreate() override;

    void SetPressed(bool pressed);
    bool IsPressed() const { return fPressed; }
    short GetIconID() const { return fIconID; }
    void SetIconID(short iconID);
    // Whether the point (view coordinates) lies on the button.
    bool Contains(QPoint point) const { return GetExtent().contains(point); }

protected:
    // Space pressed (a repeat when the key repeats) and released.
    virtual void DoSpaceKey(bool down, bool repeat) = 0;
    // Follows a press with the tracker: posted as a command, or at once while a modal window is
    // up, whose pose keeps posted commands waiting, the button keeping the tracker.
    void TrackPress(std::unique_ptr<THeldTracker> tracker);

private:
    friend class CSpaceKeyFilter;
    std::unique_ptr<THeldTracker> fTracker;
    short fIconID = -1;
    int fArrow = 0; // a QStyle primitive; 0 for none
    bool fPressed = false;
};

// A tracker that also pulses every tick while the mouse is held (TickPulse.h).
class THeldTracker : public TTracker {
public:
    THeldTracker(QPoint pressPoint, TView* view);
    TTracker* TrackMouse(TrackPhase phase, QPoint anchor, QPoint previous, QPoint next, bool mouseDidMove) override;
    // Where the mouse is now, in the view's coordinates.
    QPoint GetMouse() const { return fMouse; }

protected:
    // A tick passed with the mouse held; the base does nothing.
    virtual void Held() {}
    // Press, moves and release, as TrackMouse gets them; the base does nothing.
    virtual void Track(TrackPhase) {}

private:
    CTickPulse fPulse;
    QPoint fMouse;
};

class THoldMouseDownButton : public TPressPicture {
public:
    void DoMouseCommand(const tMouseDown& mouse) override;

protected:
    void DoSpaceKey(bool down, bool repeat) override;
};

// The tracker of a hold-to-repeat button's press.
class TMyMouseDragger : public THeldTracker {
public:
    TMyMouseDragger(QPoint pressPoint, THoldMouseDownButton* button);

protected:
    void Track(TrackPhase phase) override;
    void Held() override;

private:
    THoldMouseDownButton* Button() const;
    void RepeatIfDue();

    UInt32 fLastRepeatTicks = 0;
};

class TPictureButton : public TPressPicture {
public:
    void DoMouseCommand(const tMouseDown& mouse) override;

protected:
    void DoSpaceKey(bool down, bool repeat) override;
};
