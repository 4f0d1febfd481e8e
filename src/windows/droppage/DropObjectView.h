#pragma once
// The drop page's view of an overlay ('ovly') or a text ('text') that draws its layout object
// itself: it draws the object as the page shows it (`Draw4DropPageAt`: a text's words, a stamp's
// and a group photo as they print) into the page's offscreen where the object lies, at the page's
// scale. The drawing is kept as a layer until the page's scale or what the object shows changes,
// so that a group photo is not read again each time the page is composed. File overlays get a
// `TOverlayView`, which holds the graphic so that the operator can change it.

#include "windows/droppage/DropView.h"
#include "imaging/OwnedOffscreen.h"

class TDropObjectView : public TDropSubview {
public:
    TDropObjectView(OSType kind, TLayoutObject* object);
    void DrawIntoPage(GWorldPtr page) override;
    void FrameChanged() override { ForgetDrawing(); }
    // What the object shows changed (the texts, the sitting): it is drawn again.
    void ForgetDrawing() {
        fLayer.reset();
        fDrawn = false;
    }
    // The object only shows: a click goes on to the views beneath.
    bool HandleMouseDown(const tMouseDown&) override { return false; }

private:
    vorn::tOwnedOffscreen fLayer; // null: to be drawn, or nothing drawn
    Point fLayerAt{0, 0};
    bool fDrawn = false;
};

// The view for an overlay or a text object of the page; null for another kind.
std::unique_ptr<TDropSubview> makeDropObjectView(OSType kind, TLayoutObject* object);
