/*
 * Places settings windows over the designer and carries their Apply and Revert to the attached
 * layout object. Placement tries the four corners of the area that may be covered, takes the one
 * hiding least of the object and then least of the page's other objects, and scrolls the page if
 * the object still lies beneath. The buttons act only while the owner view still holds the object,
 * and changes reach it either in place or as a posted command. A separate table gives the view
 * resource for a kind of object.
 */
#include "windows/layout/SettingsWindow.h"

#include "windows/layout/DesignWindow.h"
#include "windows/layout/LayoutCommands.h"
#include "windows/layout/LayoutView.h"
#include "windows/layout/ToolPalette.h"
#include "platform/framework/Application.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ScreenDisplays.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr OSType kApplyButton = fourCC("appl");
constexpr OSType kRevertButton = fourCC("rvrt");

// Being a static inside the function, the map is built on first use, so kinds can be registered
// during static initialisation in any order.
std::map<OSType, short>& settingsWindows() {
    static std::map<OSType, short> windows;
    return windows;
}

// Between the palette and a window beside it.
constexpr SInt32 kBesidePaletteGap = 6;
// Between the designer's edges and a window over it.
constexpr SInt32 kInsideDesignerGap = 6;

} // namespace

tFrameOffset TSettingsWindow::GetOffset() const {
    // The tool palette holds the same corner, and a settings window is too tall to go under it
    // on a small display: it goes to the palette's left.
    const std::optional<tShownPalette> palette = shownToolPalette();
    if (!palette || palette->frame.left >= palette->display.right)
        return {0, 15};
    // A negative first value moves the window left from the display's right edge. With the
    // palette's left at 940 on a display ending at 1024, it is 940 - 6 - 1024 = -90, which leaves
    // the gap between the two.
    return {std::min<SInt32>(0, palette->frame.left - kBesidePaletteGap - palette->display.right), 15};
}

// Answers the best of four corners, tried in the order top right, bottom right, top left, bottom
// left. In an area 1000 wide and 700 high from (0, 0), a window of 300 by 400 with a gap of 6 has
// its right corners at left 694 and its low corners at top 294.
tGlobalRect settingsFrameClearOf(const tGlobalRect& area, SInt32 width, SInt32 height, SInt32 gap,
                                 const tGlobalRect& object, const std::vector<tGlobalRect>& others) {
    const SInt32 right = area.right - gap, bottom = area.bottom - gap;
    // A window too wide or too high for the area keeps its left and top edges inside the gap and
    // runs over at the right or bottom.
    const SInt32 left = std::max(area.left + gap, right - width), top = area.top + gap;
    const SInt32 lowTop = std::max(top, bottom - height);
    const tGlobalRect corners[] = {
        {top, left, top + height, left + width},
        {lowTop, left, lowTop + height, left + width},
        {top, area.left + gap, top + height, area.left + gap + width},
        {lowTop, area.left + gap, lowTop + height, area.left + gap + width},
    };
    // Pairs compare by their first value and use the second to break a tie. A corner hiding none
    // of the object but 5000 of the others beats one hiding 10 of the object and nothing else.
    const auto covered = [&](const tGlobalRect& corner) {
        SInt64 page = 0;
        for (const tGlobalRect& other : others)
            page += sharedArea(corner, other);
        return std::pair(sharedArea(corner, object), page);
    };
    const tGlobalRect* best = &corners[0];
    // The strict comparison keeps the earlier corner on a tie, so with nothing on the page the
    // window goes top right.
    for (const tGlobalRect& corner : corners)
        if (covered(corner) < covered(*best))
            best = &corner;
    return *best;
}

namespace {

// The attached object's rectangle on screen, clipped to the part of the page that shows.
std::optional<tGlobalRect> objectOnScreen(const TLayoutView& view, const TLayoutObject& object) {
    const QWidget* page = widgetOf(view);
    const QScrollArea* scroller = view.GetScroller();
    if (!page || !scroller)
        return std::nullopt;
    // The bounds go from the document to view pixels and then to the screen, and are cut to the
    // viewport. An object scrolled wholly out of sight gives no rectangle, so it has no say in the
    // placement.
    const QRect inView = view.ViewRect(object.Bounds());
    const QRect shown(scroller->viewport()->mapToGlobal(QPoint(0, 0)), scroller->viewport()->size());
    const QRect onScreen = QRect(page->mapToGlobal(inView.topLeft()), inView.size()).intersected(shown);
    if (onScreen.isEmpty())
        return std::nullopt;
    return globalRectOf(onScreen);
}

// Scrolls the page by what brings the object out from under the window, across or down,
// where the scroll bars have that much room.
void scrollClearOf(const TLayoutView& view, const tGlobalRect& object, const tGlobalRect& window) {
    QScrollArea* scroller = view.GetScroller();
    if (!scroller || !sharedArea(object, window))
        return;
    // Moves a bar by the whole distance or not at all, because a partial scroll would leave the
    // object still partly covered.
    const auto tryBar = [](QScrollBar* bar, SInt32 by) {
        if (by == 0 || bar->value() + by < bar->minimum() || bar->value() + by > bar->maximum())
            return false;
        bar->setValue(bar->value() + by);
        return true;
    };
    // The window lies at the right: the page moves left; at the left: right.
    const bool windowRight = window.left > object.left;
    // With the object's right edge at 800 and the window's left at 694, the bar moves by 800 - 694
    // + 6 = 112, which brings that edge to 688, one gap clear of the window. For a window at the
    // left the distance is negative.
    const SInt32 across = windowRight ? object.right - window.left + kInsideDesignerGap
                                      : -(window.right - object.left + kInsideDesignerGap);
    // Sideways comes first; the vertical bar is tried only when the horizontal one lacks the room.
    if (tryBar(scroller->horizontalScrollBar(), across))
        return;
    const bool windowBelow = window.top > object.top;
    const SInt32 down = windowBelow ? object.bottom - window.top + kInsideDesignerGap
                                    : -(window.bottom - object.top + kInsideDesignerGap);
    tryBar(scroller->verticalScrollBar(), down);
}

} // namespace

std::optional<tGlobalRect> TSettingsWindow::AlignedFrame() const {
    // No object is passed, so here the corner is chosen by the page's other objects alone. Without
    // a designer area the ordinary alignment applies.
    if (const std::optional<tGlobalRect> inDesigner = FrameInDesigner(std::nullopt))
        return inDesigner;
    return TAlignWindow::AlignedFrame();
}

void TSettingsWindow::PlaceInDesigner(const std::optional<tGlobalRect>& object) {
    const std::optional<tGlobalRect> frame = FrameInDesigner(object);
    if (!frame)
        return;
    // The window moves before any scrolling, since the scroll distance is measured from the frame
    // it then has on screen.
    SetFrame(*frame);
    if (object)
        scrollClearOf(*GetOwnerView(), *object, globalRectOf(widgetOf(*this)->frameGeometry()));
}

std::optional<tGlobalRect> TSettingsWindow::FrameInDesigner(const std::optional<tGlobalRect>& object) const {
    const QWidget* widget = widgetOf(*this);
    const std::optional<tGlobalRect> area = frontDesignerCoverableArea();
    if (!widget || !area)
        return std::nullopt;
    // The frame is the window's inside: the window system's border lies around it.
    const QRect inside = widget->geometry(), outside = widget->frameGeometry();
    // The page's other objects, the slots among them, stay in sight where a corner allows.
    std::vector<tGlobalRect> others;
    if (const TLayoutView* owner = GetOwnerView())
        for (const TLayoutObject* other : owner->ObjectOrder())
            if (other != fObject)
                if (const std::optional<tGlobalRect> shown = objectOnScreen(*owner, *other))
                    others.push_back(*shown);
    // The corner is chosen for the outer size, border included, and then shifted to the inside
    // that SetFrame takes. With a border of 8 at the left and 30 at the top, an outer corner at
    // top 6, left 694 gives an inside at 36, 702.
    const tGlobalRect frame = settingsFrameClearOf(*area, outside.width(), outside.height(), kInsideDesignerGap,
                                                   object.value_or(tGlobalRect{}), others);
    const SInt32 top = frame.top + (inside.top() - outside.top());
    const SInt32 left = frame.left + (inside.left() - outside.left());
    return tGlobalRect{top, left, top + inside.height(), left + inside.width()};
}

void TSettingsWindow::KeepObjectInSight() {
    TLayoutView* owner = GetOwnerView();
    const QWidget* widget = widgetOf(*this);
    // fObject is a plain pointer, so it is followed only after the owner confirms that it still
    // holds the object.
    if (!widget || !fObject || !owner || !owner->HoldsObject(fObject))
        return;
    const std::optional<tGlobalRect> object = objectOnScreen(*owner, *fObject);
    // The window moves only when it really covers a visible part of the object; otherwise it stays
    // where the operator put it.
    if (object && sharedArea(globalRectOf(widget->frameGeometry()), *object))
        PlaceInDesigner(object);
}

void TSettingsWindow::SetOwnerView(TLayoutView* view) { fOwnerView = view ? view->Reference() : CHandlerRef(); }

// The cast relies on the reference having been made from a TLayoutView, as SetOwnerView does.
TLayoutView* TSettingsWindow::GetOwnerView() const { return static_cast<TLayoutView*>(fOwnerView.get()); }

void TSettingsWindow::Attach(TLayoutObject& object) {
    // Set before FillControls, whose overrides may read the object to fill the window.
    fObject = &object;
    FillControls();
}

void TSettingsWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    TLayoutView* owner = GetOwnerView();
    // When the object or its owner is gone, Apply and Revert are not run, and their events go to
    // the base class like any other.
    const bool attached = fObject && owner && owner->HoldsObject(fObject);
    if (view && attached && view->GetIdentifier() == kApplyButton)
        Apply();
    else if (view && attached && view->GetIdentifier() == kRevertButton)
        Revert();
    else
        TAlignWindow::DoEvent(eventNumber, source);
}

void TSettingsWindow::ChangeObject(std::function<void(TLayoutObject&)> change,
                                   std::function<void(TLayoutObject&)> restore) {
    TLayoutView* owner = GetOwnerView();
    if (!owner || !fObject)
        return;
    // In place, the change runs at once, the owner is told, and restore goes unused. Otherwise
    // both functions go into a command.
    if (fAppliesInPlace) {
        change(*fObject);
        owner->ObjectSettingsChanged(fObject);
        return;
    }
    if (!gApplication)
        return;
    // The functions are moved into the command, which can outlive this call, so they must not hold
    // references to the caller's locals.
    gApplication->PostCommand(
        std::make_unique<TObjectSettingsCommand>(*owner, *fObject, std::move(change), std::move(restore)));
}

void TSettingsWindow::ShowItem(OSType popup, short item) {
    if (auto* control = findSubViewAs<TPopup>(*this, popup))
        control->SetChosenItem(item);
}

void TSettingsWindow::ShowOn(OSType checkBox, bool on) {
    if (auto* control = findSubViewAs<TCheckBox>(*this, checkBox))
        control->SetOn(on);
}

// Item 1 stands for no rotation and also takes any angle not listed, such as 45 or 360.
short rotationItemOf(int degrees) {
    switch (degrees) {
    case 90:
        return 2;
    case 180:
        return 3;
    case 270:
        return 4;
    default:
        return 1;
    }
}

// Registering a kind again replaces its earlier view resource.
void registerObjectSettingsWindow(OSType kind, short viewResourceID) { settingsWindows()[kind] = viewResourceID; }

short objectSettingsViewID(OSType kind) {
    // Uses find because indexing the map would add an entry for an unknown kind; such a kind
    // answers 0.
    const auto found = settingsWindows().find(kind);
    return found != settingsWindows().end() ? found->second : 0;
}
