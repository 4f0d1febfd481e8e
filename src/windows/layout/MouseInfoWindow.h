#pragma once
// The mouse tool's information window (view resource 1108): where the selection, or what the
// mouse is moving, resizing or drawing, lies and how far it has come, in the unit the layout view
// shows sizes in ('left', 'top ', 'widt', 'heig' the rectangle, 'hdel', 'vdel' the change, 'unit'
// the unit's name). One window serves every designer: a double click on the palette's arrow
// opens it, as does View > Show Info (1104); the layout view and its trackers write into it.

#include "layout/objects/LayoutGeometry.h"
#include "windows/framework/AlignWindow.h"
#include "platform/toolbox/FourCharCode.h"

inline constexpr short kMouseInfoViewID = 1108;
inline constexpr OSType kInfoWindowID = fourCC("minf");
inline constexpr OSType kLayoutSizeInfoWindowID = fourCC("lszw");

class TMouseInfoWindow : public TAlignWindow {
public:
    // The window is never smaller than its labels and values need.
    void DoPostCreate() override;
    // Shows a rectangle and a change, both in points, in the unit (1 pixels, 2 inches, 3 cm).
    void ShowCoordinates(const CLongRect_AC& rect, const CLongPoint_AC& change, short unit);
};

// The layout size window (view resource 1117, 'lszw'): at the lower right, on the info window's
// place, so that the two stack at the foot of the palettes' column whatever their borders.
class TLayoutSizeStackWindow : public TAlignWindow {
public:
    std::optional<tGlobalRect> AlignedFrame() const override;
};

// The window; made on first use when `make`, else null until then (or when it cannot be made).
TMouseInfoWindow* mouseInfoWindow(bool make);
// Frees the window (the last designer closed).
void freeMouseInfoWindow();
