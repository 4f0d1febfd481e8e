#pragma once
// The drop page's view of an overlay ('ovly') or a text ('text') that draws its layout object
// itself: it draws the object's screen drawing into the page's offscreen where the object lies,
// at the page's scale. File overlays get a `TOverlayView`, which holds the graphic so that the
// operator can change it.

#include "windows/droppage/DropView.h"

class TDropObjectView : public TDropSubview {
public:
    TDropObjectView(OSType kind, TLayoutObject* object);
    void DrawIntoPage(GWorldPtr page) override;
    // The object only shows: a click goes on to the views beneath.
    bool HandleMouseDown(const tMouseDown&) override { return false; }
};

// The view for an overlay or a text object of the page; null for another kind.
std::unique_ptr<TDropSubview> makeDropObjectView(OSType kind, TLayoutObject* object);
