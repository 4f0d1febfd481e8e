/*
 * Asks for a layout's width and height in a modal window. Sizes go in and come out in points,
 * while each field shows its number in its own unit. askLayoutSize fills the window, runs it and
 * reads the size back before the window is destroyed. The two unit members record what unit each
 * field's number is in now, so a unit and its field must change together.
 */
#include "windows/layout/LayoutSizeWindow.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"

#include <cmath>

namespace {

// Any unit other than 2 or 3 counts as points, one to one.
double pointsPerUnit(short unit) { return unit == 2 ? 72.0 : unit == 3 ? 72.0 / 2.54 : 1.0; }

} // namespace

const char* unitFormat(short unit) { return unit == 1 ? "###0" : "###0.##"; }

double pointsToUnit(double points, short unit) { return points / pointsPerUnit(unit); }
double unitToPoints(double value, short unit) { return value * pointsPerUnit(unit); }

void TLayoutSizeWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    // Both popups start at item 2 to agree with the initial value of the unit members.
    for (const auto& [field, popup] :
         {std::pair{fourCC("hsiz"), fourCC("hpop")}, std::pair{fourCC("vsiz"), fourCC("vpop")}}) {
        if (auto* text = findSubViewAs<TFloatText>(*this, field))
            text->SetFormat(unitFormat(2));
        if (auto* units = findSubViewAs<TPopup>(*this, popup))
            units->SetChosenItem(2);
    }
}

void TLayoutSizeWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* popup = dynamic_cast<TPopup*>(source);
    if (eventNumber == mPopupHit && popup &&
        (popup->GetIdentifier() == fourCC("hpop") || popup->GetIdentifier() == fourCC("vpop"))) {
        UnitChanged(popup->GetIdentifier());
        return;
    }
    TWindow::DoEvent(eventNumber, source);
}

void TLayoutSizeWindow::UnitChanged(OSType popupID) {
    const bool horizontal = popupID == fourCC("hpop");
    short& unit = horizontal ? fHorizontalUnit : fVerticalUnit;
    auto* popup = findSubViewAs<TPopup>(*this, popupID);
    auto* field = findSubViewAs<TFloatText>(*this, horizontal ? fourCC("hsiz") : fourCC("vsiz"));
    // Choosing the current unit again leaves the typed number untouched, and items outside 1 to 3
    // have no unit.
    if (!popup || !field || popup->GetChosenItem() == unit || popup->GetChosenItem() < 1 || popup->GetChosenItem() > 3)
        return;
    // Must use the old unit, before the reference overwrites the member: 2 inches give 144 points,
    // then 5.08 centimetres.
    const double points = unitToPoints(field->GetValue(), unit);
    unit = popup->GetChosenItem();
    field->SetFormat(unitFormat(unit));
    field->SetValue(pointsToUnit(points, unit));
}

void TLayoutSizeWindow::SetLayoutSize(const CLongPoint_AC& points) {
    if (auto* width = findSubViewAs<TFloatText>(*this, fourCC("hsiz")))
        width->SetValue(pointsToUnit(points.h, fHorizontalUnit));
    if (auto* height = findSubViewAs<TFloatText>(*this, fourCC("vsiz")))
        height->SetValue(pointsToUnit(points.v, fVerticalUnit));
}

CLongPoint_AC TLayoutSizeWindow::GetLayoutSize() {
    // Rounds to the nearest point, so 8.27 inches (595.44) give 595; a missing field gives 0,
    // which askLayoutSize rejects.
    const auto value = [this](OSType id, short unit) {
        auto* field = findSubViewAs<TFloatText>(*this, id);
        return field ? SInt32(std::lround(unitToPoints(field->GetValue(), unit))) : 0;
    };
    // The vertical value comes first in the point.
    return {value(fourCC("vsiz"), fVerticalUnit), value(fourCC("hsiz"), fHorizontalUnit)};
}

std::optional<CLongPoint_AC> askLayoutSize(const CLongPoint_AC& proposed) {
    std::unique_ptr<TWindow> made = NewTemplateWindow(kLayoutSizeViewID);
    auto* window = dynamic_cast<TLayoutSizeWindow*>(made.get());
    if (!window)
        return std::nullopt;
    window->SetLayoutSize(proposed);
    if (PoseModally(*window) != fourCC("ok  "))
        return std::nullopt;
    const CLongPoint_AC size = window->GetLayoutSize();
    // Tested after rounding, so 0.005 inches (0.36 points) counts as 0 and is refused.
    if (size.h < 1 || size.v < 1)
        return std::nullopt;
    return size;
}
