#pragma once
// Clicks on a keyed image node of the drop page while the keying tool ('keyi') is the page's
// tool and the keying window of the page's mode is shown: the drop page's tool window ('ddtw'),
// in the one-image page mode the chroma-key tool window ('ckto'), on the chroma-key template
// page the all-tools window ('natw'). The window's key view 'tool' is bound to the node and
// refreshes it. In the manager's select-background mode a click picks the backdrop the node's
// frame is erased with; a node that overlaps another one keys over what lies beneath it now;
// then a single click samples by the operation mode: a point (0), a dragged rectangle (1, 2),
// or opens the colour tuning for the composite's pixel (3). The samples are the key view's
// undoable commands, so Undo gives the node's manager back its block and redraws the node.

#include "windows/chromakey/KeyingCommands.h"
#include "windows/framework/DrawnView.h"

class TChromaKeyView;
class TDropPreviewImage;
class TDropView;

// The keying window of the page's mode when it is shown; null otherwise.
TWindow* keyingClickWindow(TDropView& page);

// A point of the node's frame (its own coordinates) in its frame-sized picture, which the
// manager keys: the node draws that picture turned clockwise by `drawingAngle` about the frame's
// centre, so the point is turned back. Shift and zoom are in the picture already.
QPoint dropNodePicturePoint(QPoint local, const Rect& extent, short drawingAngle);

// What a keying click on `node` did.
enum class eKeyingClick { kNone, kBackdropOnly, kPointSample, kDragSample, kFineTune };

// The click on a keyed node (its own coordinates). kNone when the node is not keyed, the tool is
// not the keying tool, the keying window is not shown, or the press is the secondary button's
// (it opens the node's menu).
eKeyingClick doKeyingClick(TDropPreviewImage& node, const tMouseDown& mouse);

// The drag of a rectangle sample over a turned node: the rectangle dragged in the node's frame
// becomes the smallest one of its frame-sized picture that holds it.
class TNodeReshapeTracker : public TReshapeTracker {
public:
    TNodeReshapeTracker(TKeyerMgr2* mgr, TDropPreviewImage& node, QPoint anchor, TChromaKeyView& keyView);
    // The rectangle in the picture's pixels the release samples.
    Rect PictureRect() const;
    void DoIt() override;

private:
    TKeyerMgr2* fNodeMgr;
    CHandlerRef fNodeRef;
    CHandlerRef fKeyViewRef;
    Rect fExtent;
    short fAngle;
};
