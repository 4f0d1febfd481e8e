/*
 * Keeps one shared information window and writes a rectangle and a change into its fields,
 * converted from points to the chosen unit. The window is held in a static pointer that
 * mouseInfoWindow fills on demand and freeMouseInfoWindow empties. TLayoutSizeStackWindow asks for
 * the same window, making it if need be, to work out a frame just above it.
 */
#include "windows/layout/MouseInfoWindow.h"

#include "layout/objects/LayoutGeometry.h"
#include "windows/layout/LayoutSizeWindow.h"
#include "platform/framework/NumberFormats.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"

#include <QLayout>
#include <QWidget>

#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<TWindow>& heldInfoWindow() {
    static std::unique_ptr<TWindow> window;
    return keptWindow(window);
}

// Between the info window and the window stacked on it.
constexpr SInt32 kStackGap = 4;

// Codes other than 1 and 3 read as inches, so 2 needs no case of its own.
const char* unitName(short unit) {
    switch (unit) {
    case 1:
        return "Pixels";
    case 3:
        return "Centimetres";
    default:
        return "Inches";
    }
}

} // namespace

void TMouseInfoWindow::DoPostCreate() {
    // Sized for the longest values before it is placed, so it never grows off its place and no
    // label is cut.
    if (QWidget* widget = widgetOf(*this); widget && widget->layout()) {
        for (OSType field : {fourCC("left"), fourCC("top "), fourCC("widt"), fourCC("heig"), fourCC("hdel"),
                             fourCC("vdel")})
            if (TView* view = FindSubView(field))
                if (QWidget* value = widgetOf(*view))
                    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("-9999.99")));
        widget->layout()->setSizeConstraint(QLayout::SetMinimumSize);
        widget->adjustSize();
    }
    TAlignWindow::DoPostCreate();
}

// Left and top are shown as given, while width and height drop their sign: a rectangle with left
// 300 and right 100 shows left 300 and width 200.
void TMouseInfoWindow::ShowCoordinates(const CLongRect_AC& rect, const CLongPoint_AC& change, short unit) {
    const auto show = [&](OSType field, Fixed points) {
        if (auto* text = findSubViewAs<TStaticText>(*this, field))
            text->SetText(Float2String(pointsToUnit(FixedToDouble(points), unit), unitFormat(unit)));
    };
    show(fourCC("left"), rect.left);
    show(fourCC("top "), rect.top);
    show(fourCC("widt"), std::abs(rect.right - rect.left));
    show(fourCC("heig"), std::abs(rect.bottom - rect.top));
    show(fourCC("hdel"), change.h);
    show(fourCC("vdel"), change.v);
    if (auto* text = findSubViewAs<TStaticText>(*this, fourCC("unit")))
        text->SetText(unitName(unit));
}

std::optional<tGlobalRect> TLayoutSizeStackWindow::AlignedFrame() const {
    const std::optional<tGlobalRect> aligned = TAlignWindow::AlignedFrame();
    const QWidget* widget = widgetOf(*this);
    // The info window is made (hidden) to know its place; it is shown on the operator's asking.
    const TMouseInfoWindow* info = mouseInfoWindow(true);
    const QWidget* infoWidget = info ? widgetOf(*info) : nullptr;
    if (!widget || !infoWidget)
        return aligned;
    const QRect under = infoWidget->frameGeometry();
    tGlobalRect frame = aligned.value_or(GetFrame());
    // With no columns in common the two cannot overlap, so the frame stays as aligned.
    // QRect::right() is the last column inside the rectangle, hence > here and >= on the other
    // side.
    if (under.left() >= frame.right || frame.left > under.right())
        return aligned;
    const SInt32 border = widget->frameGeometry().bottom() - widget->geometry().bottom();
    // Lifts the frame until its bottom border ends kStackGap above the info window. With bottom
    // 700, border 5 and the info window's top at 600, up is 109 and the new bottom 591, as 591 + 5
    // + 4 = 600.
    const SInt32 up = frame.bottom + border + kStackGap - under.top();
    frame.top -= up;
    frame.bottom -= up;
    return frame;
}

TMouseInfoWindow* mouseInfoWindow(bool make) {
    std::unique_ptr<TWindow>& held = heldInfoWindow();
    // A failed attempt leaves the pointer null, so the next call with make set tries again.
    if (!held && make)
        held = NewTemplateWindowOrNull(kMouseInfoViewID);
    return dynamic_cast<TMouseInfoWindow*>(held.get());
}

void freeMouseInfoWindow() {
    std::unique_ptr<TWindow>& held = heldInfoWindow();
    if (held)
        held->Show(false);
    held.reset();
}
