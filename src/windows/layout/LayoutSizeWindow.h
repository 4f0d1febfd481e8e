#pragma once
// The layout size dialog (view resource 1101): the width 'hsiz' and height 'vsiz' of a layout,
// each in its own unit chosen in 'hpop' and 'vpop' (1 pixels, 2 inches, 3 centimetres, at 72
// pixels to the inch). Choosing another unit shows the same size in it. A new layout asks it
// first; the layout view's command 1117 asks it for the page shown.

#include "layout/objects/LayoutGeometry.h"
#include "platform/framework/Views.h"

#include <optional>

inline constexpr short kLayoutSizeViewID = 1101;

// A length in points shown in the unit, and back.
double pointsToUnit(double points, short unit);
double unitToPoints(double value, short unit);
// The number format of a value in the unit: whole pixels, else two decimals at most.
const char* unitFormat(short unit);

class TLayoutSizeWindow : public TWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // Shows a size in points (v height, h width) in the units chosen.
    void SetLayoutSize(const CLongPoint_AC& points);
    // The size typed, in whole points (v height, h width).
    CLongPoint_AC GetLayoutSize();

private:
    void UnitChanged(OSType popup);

    short fHorizontalUnit = 2;
    short fVerticalUnit = 2;
};

// Asks the size of a new layout; nothing on Cancel or a size of no area.
std::optional<CLongPoint_AC> askLayoutSize(const CLongPoint_AC& proposed);
