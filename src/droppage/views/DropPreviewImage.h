#pragma once
// One image node of the drop page ('pict'): the view made for one `TDropNode`. It draws the
// node's picture into the page's offscreen, cropped to fill its frame or fitted whole by its
// slot's resize mode, or an empty-node placeholder; a click selects it; a thumbnail of the
// sitting dropped on it ('prim') fills it, and the page then copies a first drop to the alike
// nodes.

#include "droppage/views/DropView.h"
#include "imaging/OwnedOffscreen.h"

#include <memory>

class TDragHandler;

class TDropPreviewImage : public TDropSubview {
public:
    explicit TDropPreviewImage(vorn::TDropNode& node);
    ~TDropPreviewImage() override;

    vorn::TDropNode& GetNode() const { return fNode; }
    bool IsSelected() const { return fNode.IsSelected(); }

    void DoPostCreate() override;
    void DrawIntoPage(GWorldPtr page) override;
    void FrameChanged() override { fFitted.reset(); }
    // The node's picture changed (filled, emptied, shared): it is fitted again at the next draw.
    void NodeChanged() { fFitted.reset(); }
    // A click selects the node alone.
    void DoMouseCommand(const tMouseDown& mouse) override;

    // Shows the sitting's image at `position` (a drop), then lets the page copy a first drop to
    // the alike nodes.
    void PreviewImage(short position);
    // The node shown zoomed, by the chroma-key settings' preview kind (a double click in the
    // page modes 5 and 6); the plain node shows nothing more.
    void ShowZoomed(short kind) { (void)kind; }

private:
    void FitPicture();

    vorn::TDropNode& fNode;
    std::unique_ptr<TDragHandler> fDragHandler;
    // The picture cropped or fitted to the frame's size, made again when either changes.
    vorn::tOwnedOffscreen fFitted;
};
