/*
 * Runs the windows that change an overlay's graphic. The strip windows and the drop page's top bar
 * share one event handler, which finds the strip in the window by its identifier and turns the
 * buttons and category popups into calls on it; the strip in turn knows the overlay being changed.
 * Closing either kind of window tells that overlay its settings are done. The picker works apart
 * from these: it is posed modally over a list of borrowed overlay pointers, and its popup's item
 * numbers are positions in that list, counted from 1.
 */
#include "windows/layout/OverlayWindows.h"

#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/OverlayObjects.h"
#include "windows/layout/GraphicCategoryWindows.h"
#include "windows/layout/OverlayLists.h"
#include "windows/framework/Controls.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacRoman.h"

#include <QComboBox>

namespace {

constexpr OSType kStripID = fourCC("smpc");
constexpr OSType kApplyID = fourCC("appl");
constexpr OSType kClearID = fourCC("clea");
constexpr OSType kDoneID = fourCC("done");
constexpr OSType kCategoryID = fourCC("fold");
constexpr OSType kOtherCategoryID = fourCC("cate");
constexpr OSType kPickID = fourCC("pick");
constexpr OSType kPictureID = fourCC("pict");

// Looked up again on each call, so no window keeps a pointer to its strip; callers test the result
// for null.
TFolderOverlayList* stripOf(TWindow& window) { return findSubViewAs<TFolderOverlayList>(window, kStripID); }

// Done is the window's close command, as its close box and Close Window are: whichever closes it,
// the overlay it changes stops being the one changed and lets the window go.
void overlayStripClosed(TWindow& window) {
    if (TFolderOverlayList* strip = stripOf(window); strip && strip->GetOverlayView())
        strip->GetOverlayView()->SettingsWindowDone();
}

} // namespace

// Of the window only the height counts; its width and place are given up. On a display 1024 wide
// and 768 high, a window 100 high runs from 4 to 1021 across, and from 664 to 764 at the bottom or
// 15 to 115 at the top.
tGlobalRect dockedStripFrame(const tGlobalRect& display, const tGlobalRect& window, bool atBottom) {
    const SInt32 height = window.bottom - window.top;
    tGlobalRect frame;
    frame.left = display.left + 4;
    frame.right = display.right - 3;
    if (atBottom) {
        frame.bottom = display.bottom - 4;
        frame.top = frame.bottom - height;
    } else {
        frame.top = display.top + 15;
        frame.bottom = frame.top + height;
    }
    return frame;
}

void clearOverlayGraphic(TWindow& window) {
    TFolderOverlayList* strip = stripOf(window);
    if (!strip)
        return;
    // The clear column stands in for a column number, so clearing goes through the same call as
    // Apply.
    strip->SetNewOverlaySettings(kClearOverlayColumn);
    // Nothing stays selected, so a following Apply has nothing to apply.
    strip->ClearSelection();
    strip->RefreshCells();
}

// Goes by the source's identifier alone and not by the event number. An event from one of these
// views counts as handled even when the window has no strip.
bool handleOverlayStripEvent(TWindow& window, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    // A source that is not a view gets 0, which matches no case and is left to the caller.
    const OSType id = view ? view->GetIdentifier() : 0;
    TFolderOverlayList* strip = stripOf(window);
    switch (id) {
    case kClearID:
        clearOverlayGraphic(window);
        return true;
    case kDoneID:
        // Reaches the window's own Close override, which also ends the overlay's settings.
        window.Close();
        return true;
    case kCategoryID:
    case kOtherCategoryID:
        if (const auto* popup = dynamic_cast<const TPopup*>(view); popup && strip) {
            const std::string category = categoryInPopup(*popup);
            strip->SetCategory(category);
            // Choosing no category takes the graphic off only in the 'fold' popup; in 'cate' it
            // just changes what the strip lists. The strip gets its category first either way.
            if (id == kCategoryID && category == kNoGraphicCategory)
                clearOverlayGraphic(window);
        }
        return true;
    case kApplyID:
        // An empty strip has no column to apply, so the overlay is left as it is.
        if (strip && strip->GetNumberOfColumns() > 0)
            strip->SetNewOverlaySettings(strip->GetSelectedColumn());
        // The button is switched off whether or not anything was applied.
        if (auto* apply = findSubViewAs<TControl>(window, kApplyID))
            apply->SetEnabled(false);
        return true;
    default:
        return false;
    }
}

// --- TOverlayWindow ---

void TOverlayWindow::DoPostCreate() {
    TSettingsWindow::DoPostCreate();
    for (OSType id : {kCategoryID, kOtherCategoryID})
        if (auto* popup = findSubViewAs<TPopup>(*this, id))
            fillCategoryPopup(*popup);
    // The window docks on the display chosen for the frame it was created with; when there is
    // none, it keeps that frame. DocksAtBottom is virtual, which is how the horizontal window gets
    // the top edge from the same code.
    const TQDDevice devices;
    if (const std::optional<tDisplayDevice> display = devices.GetMaxIntersectedDevice(GetFrame()))
        SetFrame(dockedStripFrame(display->globalRect, GetFrame(), DocksAtBottom()));
}

void TOverlayWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    // An event the strip handler takes stops here; the base class sees just the rest.
    if (!handleOverlayStripEvent(*this, source))
        TSettingsWindow::DoEvent(eventNumber, source);
}

void TOverlayWindow::Close() {
    // The base class closes first, and the strip is looked up afterwards, so this relies on the
    // window's views still being there once the base Close returns.
    TSettingsWindow::Close();
    overlayStripClosed(*this);
}

TFolderOverlayList* TOverlayWindow::GetStrip() { return stripOf(*this); }

// --- TDropOverlayWindow ---

void TDropOverlayWindow::DoPostCreate() {
    TTopBarWindow::DoPostCreate();
    for (OSType id : {kCategoryID, kOtherCategoryID})
        if (auto* popup = findSubViewAs<TPopup>(*this, id))
            fillCategoryPopup(*popup);
}

void TDropOverlayWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    // Unlike TOverlayWindow, the base class gets every event here, the strip's own included, and
    // gets it before the strip handler.
    TTopBarWindow::DoEvent(eventNumber, source);
    handleOverlayStripEvent(*this, source);
}

void TDropOverlayWindow::Close() {
    TTopBarWindow::Close();
    overlayStripClosed(*this);
}

// --- TPickOverlayWindow ---

void TPickOverlayWindow::SetAttributes(const std::vector<MOverlayTarget*>& overlays) {
    // The list is copied but the overlays are not owned: they must outlive the picker's use of
    // them.
    fOverlays = overlays;
    if (auto* combo = findSubViewAs<TPopup>(*this, kPickID)) {
        if (auto* box = widgetOf<QComboBox>(*combo)) {
            // Clearing and filling a combo box changes its current item, which Qt signals. The
            // blocker keeps those signals in until the list is complete; showChosen is then called
            // once at the end.
            const QSignalBlocker quiet(box);
            box->clear();
            for (MOverlayTarget* overlay : fOverlays) {
                // A null overlay, or one without a file overlay object, still gets an item, with a
                // blank name. Skipping it would shift the later items, and GetChosenOverlay would
                // answer the wrong overlay.
                const TFileOverlayObject* object = overlay ? overlay->GetFileOverlayObject() : nullptr;
                box->addItem(QString::fromStdString(
                    object ? macRomanToUtf8(object->fGraphicFile.name.text()) : std::string()));
            }
        }
        combo->SetChosenItem(1);
    }
    showChosen();
}

MOverlayTarget* TPickOverlayWindow::GetChosenOverlay() const {
    auto* combo = findSubViewAs<TPopup>(const_cast<TPickOverlayWindow&>(*this), kPickID);
    // Item numbers start at 1 and 0 stands for no choice. With three overlays, items 1 to 3 give
    // indexes 0 to 2, while 0 or 4 gives null.
    const short chosen = combo ? combo->GetChosenItem() : 0;
    if (chosen < 1 || size_t(chosen) > fOverlays.size())
        return nullptr;
    return fOverlays[size_t(chosen - 1)];
}

void TPickOverlayWindow::showChosen() {
    // The overlays keep their graphics: the picture only shows them.
    if (auto* picture = findSubViewAs<TOffscreenPicture>(*this, kPictureID)) {
        const MOverlayTarget* overlay = GetChosenOverlay();
        picture->ShowOffscreen(overlay ? overlay->GetOffscreen() : nullptr);
    }
}

void TPickOverlayWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TWindow::DoEvent(eventNumber, source);
    if (const auto* view = dynamic_cast<TView*>(source); view && view->GetIdentifier() == kPickID)
        showChosen();
}

MOverlayTarget* pickOverlayToChange(const std::vector<MOverlayTarget*>& overlays) {
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(kPickOverlayWindowID);
    // The cast also gives null when no window was made, so one test covers both failures.
    auto* picker = dynamic_cast<TPickOverlayWindow*>(window.get());
    if (!picker)
        return nullptr;
    picker->SetAttributes(overlays);
    // Any answer but 'ok  ', with its two trailing spaces, counts as cancelling. The pointer comes
    // from the caller's list, so it stays good after the picker is destroyed on return.
    MOverlayTarget* chosen = PoseModally(*picker) == fourCC("ok  ") ? picker->GetChosenOverlay() : nullptr;
    // The picture borrowed the overlays' graphics.
    if (auto* picture = findSubViewAs<TOffscreenPicture>(*picker, kPictureID))
        picture->ShowOffscreen(nullptr);
    return chosen;
}
