/*
 * The dialog shows its four fields in the chosen unit, while bounds go in and come out as
 * fixed-point numbers in points. ShowInUnit and PointsOf convert between the two and both read
 * fUnit, so the order in which that member changes matters. SetObject has to run before the window
 * is posed, as it sets the unit, the proportions and the values. askBoundsOnPage then poses the
 * window until the rectangle fits the page, and askObjectSize posts the answer as a command.
 */
#include "windows/layout/ObjectSizeWindow.h"

#include "layout/objects/LayoutObject.h"
#include "windows/layout/LayoutCommands.h"
#include "windows/layout/LayoutSizeWindow.h"
#include "windows/layout/LayoutView.h"
#include "platform/framework/Application.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "utilities/operator/UserMessages.h"

#include <QWidget>

#include <cmath>
#include <iterator>

namespace {

constexpr OSType kFields[] = {fourCC("xloc"), fourCC("yloc"), fourCC("hsiz"), fourCC("vsiz")};
constexpr double kLargestValue = 9999;
// The message for a rectangle off the page.
constexpr short kLayoutMessages = 4600;
constexpr short kObjectOffThePage = 4;

// The smallest width and height in each unit: about 14 pixels.
double smallestSide(short unit) { return unit == 1 ? 14.0 : unit == 2 ? 0.19 : 0.5; }

bool isSize(OSType field) { return field == fourCC("hsiz") || field == fourCC("vsiz"); }

} // namespace

// The largest value is the same number in each unit and is set once; the smallest depends on the
// unit and is set in ShowInUnit.
void TObjectSizeWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    for (OSType id : kFields)
        if (auto* field = findSubViewAs<TFloatText>(*this, id)) {
            field->SetMax(kLargestValue);
            field->SetFormat(unitFormat(fUnit));
        }
}

void TObjectSizeWindow::SetObject(const CLongRect_AC& bounds, bool proportional, short unit) {
    // A unit outside 1 to 3 is taken as inches.
    fUnit = unit >= 1 && unit <= 3 ? unit : 2;
    fProportional = proportional;
    const double width = FixedToDouble(bounds.right - bounds.left), height = FixedToDouble(bounds.bottom - bounds.top);
    // Bounds of 144 by 72 points give 2. Empty or reversed bounds give 0, which makes
    // KeepProportions do nothing and so never divide by zero.
    fAspect = width > 0 && height > 0 ? width / height : 0;
    if (auto* keep = findSubViewAs<TCheckBox>(*this, fourCC("cspp")))
        keep->SetOn(proportional);
    ShowProportionsMark();
    if (auto* units = findSubViewAs<TPopup>(*this, fourCC("unit")))
        units->SetChosenItem(fUnit);
    ShowInUnit(fourCC("xloc"), FixedToDouble(bounds.left));
    ShowInUnit(fourCC("yloc"), FixedToDouble(bounds.top));
    ShowInUnit(fourCC("hsiz"), width);
    ShowInUnit(fourCC("vsiz"), height);
}

void TObjectSizeWindow::ShowProportionsMark() {
    if (TView* mark = FindSubView(fourCC("prop")))
        if (auto* widget = qobject_cast<QWidget*>(mark->GetWidgetObject()))
            widget->setVisible(fProportional);
}

void TObjectSizeWindow::ShowInUnit(OSType id, double points) {
    auto* field = findSubViewAs<TFloatText>(*this, id);
    if (!field)
        return;
    field->SetFormat(unitFormat(fUnit));
    // The limit has to follow the unit: 14 pixels, 0.19 inches (13.68 points) or 0.5 centimetres
    // (about 14.17 points). A place may go down to 0.
    field->SetMin(isSize(id) ? smallestSide(fUnit) : 0.0);
    field->SetValue(pointsToUnit(points, fUnit));
}

double TObjectSizeWindow::PointsOf(OSType id) {
    auto* field = findSubViewAs<TFloatText>(*this, id);
    return field ? unitToPoints(field->GetValue(), fUnit) : 0.0;
}

CLongRect_AC TObjectSizeWindow::GetObjectBounds() {
    // Place and size are rounded apart, so the size does not depend on the place: a left of 10.4
    // and a width of 20.4 give 10 and 30, where rounding their sum, 30.8, would give 31.
    const auto whole = [this](OSType id) { return SInt32(std::lround(PointsOf(id))); };
    const SInt32 left = whole(fourCC("xloc")), top = whole(fourCC("yloc"));
    return {IntToFixed(top), IntToFixed(left), IntToFixed(top + whole(fourCC("vsiz"))),
            IntToFixed(left + whole(fourCC("hsiz")))};
}

void TObjectSizeWindow::UnitChanged() {
    auto* units = findSubViewAs<TPopup>(*this, fourCC("unit"));
    const short unit = units ? units->GetChosenItem() : fUnit;
    if (unit == fUnit || unit < 1 || unit > 3)
        return;
    // All four fields are read while fUnit is still the old unit; after the change PointsOf would
    // misread them. A width of 2 inches is kept as 144 points and shown again as 144 pixels or
    // 5.08 centimetres.
    double points[std::size(kFields)];
    for (size_t index = 0; index < std::size(kFields); ++index)
        points[index] = PointsOf(kFields[index]);
    fUnit = unit;
    for (size_t index = 0; index < std::size(kFields); ++index)
        ShowInUnit(kFields[index], points[index]);
}

// The ratio is the same in each unit, so the field values are used without conversion. At
// proportions of 2, a width of 3 sets the height to 1.5, and a height of 3 sets the width to 6.
void TObjectSizeWindow::KeepProportions(OSType left) {
    if (!fProportional || fAspect <= 0)
        return;
    const bool width = left == fourCC("hsiz");
    auto* typed = findSubViewAs<TFloatText>(*this, left);
    auto* other = findSubViewAs<TFloatText>(*this, width ? fourCC("vsiz") : fourCC("hsiz"));
    if (typed && other)
        other->SetValue(width ? typed->GetValue() / fAspect : typed->GetValue() * fAspect);
}

void TObjectSizeWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    const OSType id = view ? view->GetIdentifier() : 0;
    if (eventNumber == mPopupHit && id == fourCC("unit")) {
        UnitChanged();
        return;
    }
    if (eventNumber == mCheckBoxHit && id == fourCC("cspp")) {
        // Turning the mark on leaves the sizes as they are; they are brought into proportion when
        // a size field is next left.
        fProportional = static_cast<TCheckBox*>(view)->IsOn();
        ShowProportionsMark();
        return;
    }
    if (eventNumber == mFloatTextLeft && isSize(id)) {
        KeepProportions(id);
        return;
    }
    TWindow::DoEvent(eventNumber, source);
}

std::optional<std::pair<CLongRect_AC, bool>> askBoundsOnPage(const TLayoutView& view, const CLongRect_AC& bounds,
                                                             bool proportional) {
    std::unique_ptr<TWindow> made = NewTemplateWindow(kObjectSizeViewID);
    auto* window = dynamic_cast<TObjectSizeWindow*>(made.get());
    if (!window)
        return std::nullopt;
    window->SetObject(bounds, proportional, view.GetUnits());
    const CLongPoint_AC page = view.GetRealSize();
    // The same window is posed again after a refusal, so the operator corrects the values typed
    // and does not start over.
    while (PoseModally(*window) == fourCC("ok  ")) {
        const CLongRect_AC asked = window->GetObjectBounds();
        // Touching the page's edges is allowed, as both comparisons take equal values.
        if (asked.left >= 0 && asked.top >= 0 && asked.right <= page.h && asked.bottom <= page.v)
            return std::make_pair(asked, window->IsProportional());
        DisplayFailureMessage(kLayoutMessages, kObjectOffThePage);
    }
    return std::nullopt;
}

void askObjectSize(TLayoutView& view) {
    const auto selection = view.GetSelection();
    if (selection.size() != 1)
        return;
    TLayoutObject& object = *selection.front();
    // The proportions mark goes into the command with the bounds, so changing only the check box
    // is still passed on to the object.
    if (const auto asked = askBoundsOnPage(view, object.Bounds(), object.IsProportional()))
        gApplication->PostCommand(std::make_unique<TSetObjectBoundsCommand>(cObjectSize, view, object, asked->first, asked->second));
}
