/*
 * Finds the drop page's tool windows by identifier and answers from whichever is found, keeping no
 * state of its own between calls. The current tool comes from a chain of windows tried in a fixed
 * order, ending in the mouse tool. Other functions act on the page's image nodes: they save keying
 * settings before a print, or choose one node and open its editing. The rest turn a nudge button
 * into an offset and give a tool window the screen area it must stay clear of.
 */
#include "windows/droppage/DropToolWindows.h"

#include "windows/droppage/ChromaKeyToolWindow.h"
#include "windows/droppage/DropNodeSettings.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropView.h"
#include "windows/framework/ClearPlacement.h"
#include "windows/framework/Controls.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "utilities/operator/UserMessages.h"
#include "platform/toolbox/FourCharCode.h"

#include <QWidget>

#include <vector>

namespace {

constexpr OSType kToolPopup = fourCC("opti");
constexpr OSType kChromaKeyTabs = fourCC("stab");

TWindow* shownWindow(OSType identifier) {
    TWindow* window = findWindowByIdentifier(identifier);
    return window && window->IsShown() ? window : nullptr;
}

// A null window, or one that does not implement `MDropToolWindow`, fails the cast and counts as
// the mouse tool.
OSType toolOf(TWindow* window) {
    const auto* tools = dynamic_cast<const MDropToolWindow*>(window);
    return tools ? tools->CurrentTool() : kMouseTool;
}

} // namespace

OSType dropToolOfItem(short item) {
    switch (item) {
    case 2:
        return kShiftZoomTool;
    case 3:
        return kMoveTool;
    case 4:
        return kDropZoomTool;
    case 5:
        return kColourAdjustTool;
    case 7:
        return kKeyingTool;
    default:
        return kMouseTool;
    }
}

OSType currentDropTool(TWindow* pageTools) {
    // The first window that matches decides, even when its answer is the mouse tool: with the
    // chroma-key window shown, the page popup's choice is not read.
    if (TWindow* chromaKey = shownWindow(kChromaKeyToolWindowId))
        return toolOf(chromaKey);
    if (TWindow* allTools = findWindowByIdentifier(kAllToolsWindowId))
        return toolOf(allTools);
    if (shownWindow(kShiftZoomWindowId))
        return kShiftZoomTool;
    if (!pageTools)
        pageTools = findWindowByIdentifier(kDropToolWindowId);
    if (pageTools && pageTools->IsShown()) {
        const auto* popup = findSubViewAs<TPopup>(*pageTools, kToolPopup);
        // A missing popup gives item 0, which falls to the mouse tool.
        return dropToolOfItem(popup ? popup->GetChosenItem() : 0);
    }
    return kMouseTool;
}

bool chromaKeyToolsShowFirstTab() {
    TWindow* chromaKey = shownWindow(kChromaKeyToolWindowId);
    const auto* tabs = chromaKey ? findSubViewAs<TTabbedView>(*chromaKey, kChromaKeyTabs) : nullptr;
    return tabs && tabs->GetCurrentTab() == 1;
}

void finishKeyingToolWindows(TDropView* page) {
    // Each identifier is looked up on its own pass, so no pointer is held across the other
    // window's `Close`. Hidden windows are neither saved nor closed.
    for (OSType id : {kChromaKeyToolWindowId, kAllToolsWindowId})
        if (auto* tools = dynamic_cast<TNewCKToolWindow*>(findWindowByIdentifier(id)); tools && tools->IsShown()) {
            tools->SaveSettings();
            tools->Close();
        }
    if (!page)
        return;
    // Runs even when no keying window was shown; subviews that are not image nodes fail the cast
    // and are skipped.
    for (TDropSubview* view : page->GetDropSubviews())
        if (auto* node = dynamic_cast<TDropPreviewImage*>(view))
            saveCKPropertiesToFile(*node);
}

void editPageNode(TDropView& page) {
    std::vector<TDropPreviewImage*> nodes;
    TDropPreviewImage* selected = nullptr;
    for (TDropSubview* view : page.GetDropSubviews())
        if (auto* node = dynamic_cast<TDropPreviewImage*>(view)) {
            nodes.push_back(node);
            if (!selected && node->IsSelected())
                selected = node;
        }
    // A lone node needs no selection. With three nodes of which two are selected, the first in
    // subview order is edited; with no nodes this stays null and the message appears.
    TDropPreviewImage* edited = nodes.size() == 1 ? nodes.front() : selected;
    if (!edited) {
        DisplayFailureMessage(kSelectImageToEditFirstMessage);
        return;
    }
    edited->Select();
    edited->StartEdit();
}

std::optional<QPoint> dropNudgeOf(OSType control) {
    constexpr int kNudge = 3;
    switch (control) {
    case fourCC("left"):
        return QPoint(-kNudge, 0);
    case fourCC("righ"):
        return QPoint(kNudge, 0);
    case fourCC("up  "):
        return QPoint(0, -kNudge);
    case fourCC("down"):
        return QPoint(0, kNudge);
    default:
        return std::nullopt;
    }
}

void keepToolWindowOffNode(TWindow& window, const TDropPreviewImage* node) {
    QWidget* widget = widgetOf(window);
    if (!widget)
        return;
    // Stored even while the window is hidden, and before a visible one is placed again. An empty
    // rectangle means there is nothing to keep off.
    widget->setProperty(kKeepOffProperty, node ? node->AreaOnScreen() : QRect());
    if (widget->isVisible())
        placeFloatingWindowClear(window);
}
