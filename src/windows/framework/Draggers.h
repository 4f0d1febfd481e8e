#pragma once
// Shifting an image inside its frame with the mouse: a view that shows an image larger than (or
// apart from) its frame implements MFrameDraggable, and its mouse command posts a TFrameDragger
// made at the press point. While the mouse is held the dragger tells the view it is dragging and
// hands it every movement; the view moves its image and redraws itself (the dragger draws no
// feedback of its own).

#include "windows/framework/Tracker.h"

class MFrameDraggable {
public:
    virtual ~MFrameDraggable() = default;
    // Dragging starts (true) or ends (false): the view may draw more quickly meanwhile.
    virtual void SetDragging(bool dragging) = 0;
    // Moves the image by `delta` inside the frame.
    virtual void OffsetRect(QPoint delta) = 0;
};

inline constexpr CommandNumber cFrameDrag = 1100;

class TFrameDragger : public TTracker {
public:
    // `imageView` is a view that implements MFrameDraggable; another view is not moved.
    TFrameDragger(QPoint pressPoint, TView* imageView);

    TTracker* TrackMouse(TrackPhase phase, QPoint anchor, QPoint previous, QPoint next, bool mouseDidMove) override;

private:
    MFrameDraggable* Draggable() const;
};
