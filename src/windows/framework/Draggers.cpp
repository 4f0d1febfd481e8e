/*
 * Turns a mouse drag into calls on the image view: dragging on at the press, off at the release,
 * and an offset for each movement between. A view that is missing or not an MFrameDraggable gets
 * no calls, and TrackMouse answers null.
 */
#include "windows/framework/Draggers.h"

#include "platform/framework/Views.h"

TFrameDragger::TFrameDragger(QPoint pressPoint, TView* imageView)
    : TTracker(cFrameDrag, nullptr, false, false, imageView, pressPoint) {}

MFrameDraggable* TFrameDragger::Draggable() const { return dynamic_cast<MFrameDraggable*>(GetView()); }

TTracker* TFrameDragger::TrackMouse(TrackPhase phase, QPoint, QPoint previous, QPoint next, bool mouseDidMove) {
    MFrameDraggable* image = Draggable();
    if (!image)
        return nullptr;
    switch (phase) {
    case trackPress:
        image->SetDragging(true);
        image->OffsetRect(next - previous);
        break;
    case trackMove:
        // Offsets are steps from the last point: x going 10, 14, 13 gives +4, then -1.
        if (mouseDidMove)
            image->OffsetRect(next - previous);
        break;
    case trackRelease:
        image->SetDragging(false);
        break;
    }
    return this;
}
