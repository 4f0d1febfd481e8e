#pragma once
// The object size dialog (view resource 1116): the place 'xloc', 'yloc' and the size 'hsiz',
// 'vsiz' of one object, all four in the unit chosen in 'unit' (1 pixels at 72 to the inch, 2
// inches, 3 centimetres; the conversion of the layout size dialog). 'cspp' keeps the proportions:
// leaving the width sets the height at the object's proportions, and the other way round; 'prop'
// shows while it is on. The layout view's command 1106 asks it for the one object selected.

#include "layout/objects/LayoutGeometry.h"
#include "platform/framework/Views.h"

#include <optional>
#include <utility>

class TLayoutView;

inline constexpr short kObjectSizeViewID = 1116;

class TObjectSizeWindow : public TWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // Shows real bounds (points) in the unit; kept proportions are those of the bounds.
    void SetObject(const CLongRect_AC& bounds, bool proportional, short unit);
    // The bounds typed, each field in whole points on its own.
    CLongRect_AC GetObjectBounds();
    bool IsProportional() const { return fProportional; }
    short GetUnit() const { return fUnit; }

private:
    void UnitChanged();
    void ShowProportionsMark();
    // Shows the field's value, given in points, in the unit, with the unit's format and limits.
    void ShowInUnit(OSType field, double points);
    double PointsOf(OSType field);
    void KeepProportions(OSType left);

    short fUnit = 2;
    bool fProportional = false;
    // Width divided by height of the object; 0 when it has no area.
    double fAspect = 0;
};

// Asks a place and size in the window, starting from `bounds` in the view's unit, until they
// lie on the page (message 4 of list 4600 when they do not): the bounds and the proportions
// mark, nothing on Cancel.
std::optional<std::pair<CLongRect_AC, bool>> askBoundsOnPage(const TLayoutView& view, const CLongRect_AC& bounds,
                                                             bool proportional);

// Command 1106: asks the place and size of the one object selected and gives them to it as one
// undoable command; a rectangle off the page is told and asked again. Nothing on Cancel.
void askObjectSize(TLayoutView& view);
