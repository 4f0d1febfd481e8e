#pragma once
// Aligned floating windows: palettes that open at one of six places along the left or right edge
// of their display, or over the whole display (FloatWindows.h), and once hidden reopen where
// they were last seen. The view resource names the class (`vornClass` TAlignWindow or a
// subclass) and gives the fields as dynamic properties:
//   alignment  the choice: 1 to 6 the edge places, 10 the whole display, 0 (default) not aligned
//   floating   false makes an ordinary window that keeps no frame (default true)
// A floating window is a tool window that shows without taking the activation from the window
// the operator works in. Subclasses differ only in the offset added to the aligned frame.

#include "platform/framework/FloatWindows.h"
#include "platform/framework/Views.h"

#include <memory>

class QObject;

class TAlignWindow : public TWindow, public MAlignedWindow {
public:
    TAlignWindow();
    ~TAlignWindow() override;

    // Reads the fields, makes the window float, and places it: where it was last seen, else
    // by its choice.
    void DoPostCreate() override;
    short AlignmentChoice() const override { return fChoice; }
    bool IsFloating() const override { return fFloating; }
    // The frame by its choice on the display that holds the largest part of the window, as the
    // class places it there; nothing for a choice without a place.
    std::optional<tGlobalRect> AlignedFrame() const override;
    // Moves the window to its AlignedFrame; a choice without a place leaves it where it is.
    void AlignForChoice() final;
    // What the class adds to the aligned frame.
    virtual tFrameOffset GetOffset() const { return {}; }

    // The window's frame (its inside, without the window system's border) in global coordinates.
    tGlobalRect GetFrame() const;
    void SetFrame(const tGlobalRect& frame);

private:
    // The handler that keeps the window's place; null when it keeps none.
    TFloatWindowHandler* keeper() const;
    // Recorded whenever the window is hidden, however it was hidden.
    void NoteHidden();

    short fChoice = kAlignNone;
    bool fFloating = true;
    std::unique_ptr<QObject> fHideWatcher;
};

// The aligned windows whose only difference is their offset.
class TCoordinatesWindow : public TAlignWindow {};
class TLayoutSizeInfoWindow : public TAlignWindow {
public:
    tFrameOffset GetOffset() const override { return {0, -99}; }
};
class TLayoutObjectListWindow : public TAlignWindow {
public:
    tFrameOffset GetOffset() const override { return {0, -162}; }
};

// Registers the classes above by name; safe to call again.
void registerAlignWindowClasses();

// Redraws every shown floating aligned window (their highlight after another window took the
// front).
void refreshFloatingWindows();
