#pragma once
// The windows the drop page asks for its current tool, looked up by their identifiers so that
// the page answers the same whichever of them is open: the chroma-key tool window ('ckto'), the
// all-tools window ('natw'), the shift-and-zoom palette ('shzo') and the page's own tool window
// ('ddtw', view resource 1204, whose popup 'opti' names the tool).

#include "platform/framework/Views.h"

#include <QPoint>

#include <optional>

class MToolWindowOwner;
class TDropPreviewImage;
class TDropView;

inline constexpr short kDropToolWindowViewID = 1204;
inline constexpr OSType kDropToolWindowId = 0x64647477;       // 'ddtw'
inline constexpr OSType kChromaKeyToolWindowId = 0x636B746F;  // 'ckto'
inline constexpr OSType kAllToolsWindowId = 0x6E617477;       // 'natw'
inline constexpr OSType kShiftZoomWindowId = 0x73687A6F;      // 'shzo'
inline constexpr short kChromaKeyToolWindowViewID = 2135;
inline constexpr short kAllToolsWindowViewID = 2139;
inline constexpr const char* kSelectImageToEditFirstMessage = "Please Select an Image to Edit…";

// A tool window keeps off the node it edits wherever it is shown (none: off no node), and takes
// a clear place again at once when it is up.
void keepToolWindowOffNode(TWindow& window, const TDropPreviewImage* node);

// The move of a nudge button of the tool windows: 'left', 'righ', 'up  ' and 'down' move a node's
// picture by 3 pixels; none for any other control.
std::optional<QPoint> dropNudgeOf(OSType control);

// A tool window that chooses the page's tool; the page binds its own tool window to itself.
class MDropToolWindow {
public:
    virtual ~MDropToolWindow() = default;
    virtual OSType CurrentTool() const = 0;
    virtual void SetDropView(TDropView* page) { (void)page; }
};

// A keying tool window editing one view (the chroma-key tool window, the all-tools window): a node
// or a review preview view is its owner, the page (when there is one) the page it keys over.
class MNodeEditingWindow {
public:
    virtual ~MNodeEditingWindow() = default;
    virtual void SetOwnerView(MToolWindowOwner* owner) = 0;
    virtual void SetDropView(TDropView* page, bool composite) = 0;
    // The all-tools window's setup mode: while it holds, nodes neither load nor save records.
    virtual bool IsInSetupMode() const { return false; }
};

// The tool of the page tool popup's item: 2 'zmsh', 3 'move', 4 'zoom', 5 'clad', 7 'keyi',
// any other 'mous'.
OSType dropToolOfItem(short item);
// The current tool, the first rule that holds: the chroma-key tool window shown, the all-tools
// window open (shown or not), the shift-and-zoom palette shown, the page's tool window shown
// (`pageTools`, else the window 'ddtw' found), else 'mous'.
OSType currentDropTool(TWindow* pageTools);
// The chroma-key tool window is shown with the first tab of its tab view 'stab'.
bool chromaKeyToolsShowFirstTab();
// Before the page prints in the keyed page modes: the keying tool windows keep their node's
// settings and close, and every node of `page` (when given) keeps its keying properties, so that
// the print reads what the operator set.
void finishKeyingToolWindows(TDropView* page);
// The review window's Edit in the keyed page modes: the page's only image node, else its selected
// node, is selected and edited; without one the operator is told to choose one.
void editPageNode(TDropView& page);
