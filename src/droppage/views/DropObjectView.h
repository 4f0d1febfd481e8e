#pragma once
// The drop page's view of an overlay ('ovly') or a text ('text'): it draws its layout object's
// screen drawing into the page's offscreen where the object lies, at the page's scale.

#include "droppage/views/DropView.h"

class TDropObjectView : public TDropSubview {
public:
    TDropObjectView(OSType kind, TLayoutObject* object);
    void DrawIntoPage(GWorldPtr page) override;
};

// The view for an overlay or a text object of the page; null for another kind. Overlays may
// get a view of their own here.
std::unique_ptr<TDropSubview> makeDropObjectView(OSType kind, TLayoutObject* object);
