#pragma once
// The layout view's mouse trackers beyond the move: resizing an object by a corner handle,
// choosing objects with a rubber band, and drawing a new object with an object tool (or making
// one where a tool from the palette is dropped). Each
// follows the mouse in view pixels and works out what it does in real units, so an undo or redo
// after a zoom puts back exactly the bounds and the stacking order it took away. The resize and
// the drawing are one undoable command each; the rubber band only selects.

#include "layout/objects/LayoutGeometry.h"
#include "windows/framework/Tracker.h"

#include <QRect>

#include <memory>

class TLayoutObject;
class TLayoutView;

// Corner handles, as the layout objects number them.
enum : short { kNoHandle = 0, kTopLeftHandle = 1, kBottomLeftHandle = 2, kTopRightHandle = 3, kBottomRightHandle = 4 };

// The handle of a view rectangle under a view point (the drawn handle squares, a pixel around).
short handleAt(const QRect& viewRect, QPoint point);

// The real bounds `start` become when its `handle` is moved by `move` (real units): with
// `proportional` only the horizontal move counts and the other edge follows at the start's
// proportions. Normalised (left not right of right, top not below bottom).
CLongRect_AC resizedBounds(const CLongRect_AC& start, short handle, const CLongPoint_AC& move, bool proportional);

std::unique_ptr<TTracker> makeResizeTracker(TLayoutView& view, QPoint anchor, TLayoutObject& object, short handle,
                                            bool proportional);
std::unique_ptr<TTracker> makeRubberBand(TLayoutView& view, QPoint anchor);
std::unique_ptr<TTracker> makeObjectDrawer(TLayoutView& view, QPoint anchor, OSType kind);
// The undoable command that makes an object of that kind where a tool from the palette was
// dropped (a view point): a quarter of the page's shorter side, its top left there, kept on the
// page, made by the same rules as a drawn one.
std::unique_ptr<TCommand> makeObjectDrop(TLayoutView& view, OSType kind, QPoint where);
