/*
 * Places an object's settings window, routes its buttons and carries edits back to the layout.
 * Attach stores the object and fills the controls; a press of Apply or Revert reaches DoEvent,
 * which first checks that the owner view still holds that object. ChangeObject either edits the
 * object at once or posts a command. A separate registry maps object kinds to view resources for
 * objectSettingsViewID to look up.
 */
#include "layout/views/SettingsWindow.h"

#include "layout/views/DesignWindow.h"
#include "layout/views/LayoutCommands.h"
#include "layout/views/LayoutView.h"
#include "layout/views/ToolPalette.h"
#include "platform/framework/Application.h"
#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/framework/windows/Widgets.h"

#include <algorithm>
#include <map>

namespace {

constexpr OSType kApplyButton = fourCC("appl");
constexpr OSType kRevertButton = fourCC("rvrt");

// Built on the first call, so registration works even from another file's static initialisers.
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
    // With the display ending at 1024 and the palette starting at 960, this gives 960 - 6 - 1024 =
    // -70.
    return {std::min<SInt32>(0, palette->frame.left - kBesidePaletteGap - palette->display.right), 15};
}

void TSettingsWindow::AlignForChoice() {
    TAlignWindow::AlignForChoice();
    const QWidget* widget = widgetOf(*this);
    const std::optional<tGlobalRect> area = frontDesignerCoverableArea();
    if (!widget || !area)
        return;
    // The frame is the window's inside: the window system's border lies around it.
    const QRect inside = widget->geometry(), outside = widget->frameGeometry();
    // The border's width is taken off too: for an area from 100 to 500, a 1-pixel border and a
    // width of 300, right is 493 and left 193. In an area too narrow for the window the left limit
    // wins and the window runs over on the right.
    const SInt32 right = area->right - kInsideDesignerGap - (outside.right() - inside.right());
    const SInt32 left = std::max(area->left + kInsideDesignerGap, right - inside.width());
    const SInt32 top = area->top + kInsideDesignerGap + (inside.top() - outside.top());
    SetFrame({top, left, top + inside.height(), left + inside.width()});
}

void TSettingsWindow::SetOwnerView(TLayoutView* view) { fOwnerView = view ? view->Reference() : CHandlerRef(); }

TLayoutView* TSettingsWindow::GetOwnerView() const { return static_cast<TLayoutView*>(fOwnerView.get()); }

void TSettingsWindow::Attach(TLayoutObject& object) {
    fObject = &object;
    FillControls();
}

void TSettingsWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    TLayoutView* owner = GetOwnerView();
    // When this test fails, even Apply and Revert presses go on to the base class.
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
    // In place no command is made, so restore is dropped; otherwise the command takes both
    // functions.
    if (fAppliesInPlace) {
        change(*fObject);
        owner->ObjectSettingsChanged(fObject);
        return;
    }
    if (!gApplication)
        return;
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

// Items count from 1 and only exact angles match: 270 gives 4, while 0, -90 and 450 all give 1.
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

void registerObjectSettingsWindow(OSType kind, short viewResourceID) { settingsWindows()[kind] = viewResourceID; }

// Returns 0 for a kind with no window; find adds no entry, as operator[] would.
short objectSettingsViewID(OSType kind) {
    const auto found = settingsWindows().find(kind);
    return found != settingsWindows().end() ? found->second : 0;
}
