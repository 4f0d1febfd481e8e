#pragma once
// Windows and views that the windows of several subsystems derive from (docs/WINDOWS.md, "Base
// windows"): a full-display window that never takes the focus (TNoTouchWindow), the tool bar along
// the top of the display (TTopBarWindow: the thumbnail strip, the drop page's chroma-key tool, the
// chroma-key folder window, the overlay window) and the bar that places the review window's reset,
// folder and slide-show items (TTestWindowBarView). The full-display questions (TBaseWindow,
// TIdleWindow) are in FullDisplayWindows.h; the program's own operator screens built on them are
// in windows/app/BaseWindows.h.

#include "platform/framework/Views.h"
#include "windows/framework/AlignWindow.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ScreenDisplays.h"

#include <QPoint>
#include <QSize>

#include <optional>

class QWidget;

// The rectangle of the display that holds most of the widget, in global coordinates (its screen's
// when it lies on no display of the list, its own without a screen).
tGlobalRect fullDisplayOf(const QWidget& widget);
// Where a full-display window goes: the display holding the largest part of the window (the main
// display when it lies on none); the window is given that display's whole rectangle.
void placeOnItsDisplay(TWindow& window);
// The top left that centres an item of `item` size in a display of `display` size; a coordinate
// that would be negative is 0.
QPoint centredOnDisplay(QSize display, QSize item);
// The subview's widget when the window places it by hand; null when it is missing or a layout of
// the window places it (a layout keeps the place it gives).
QWidget* subviewPlacedByHand(TView& window, OSType identifier);

// A full-display window that never takes the focus nor comes forward on a click: a click selects
// its owner (when one is set) and nothing else. 'patn' is its background, the display's size.
class TNoTouchWindow : public TWindow {
public:
    void DoPostCreate() override;
    // Never comes forward, whoever asks: it would cover the window it lies behind.
    void Select() override {}
    void SetOwner(TWindow* owner);
    TWindow* GetOwner() const;
    // A click anywhere in the window.
    virtual void HandleClick();

private:
    CHandlerRef fOwner;
};

// The window that the top bar asks to hide its floating windows: the review window implements
// it (the bar finds it by its identifier, 'prev'), so that this library needs none of its own.
class MFloatWindowsHolder {
public:
    virtual ~MFloatWindowsHolder() = default;
    // show false: hides the visible floating windows (not the thumbnail strip with
    // `keepThumbnails`) and remembers them; show true: shows the remembered ones again.
    virtual void ShowFloatWindows(bool show, bool keepThumbnails) = 0;
};

// The tool bar along the top of the display (the review window's display while it is open): the
// display's width (inside the review window's right edge when the thumbnails sit in the review
// window), 2 below the top; it cannot be dragged. Opened while the review window shows two images
// with the thumbnails outside it, it hides the review window's floating windows, which would cover
// the images. Marked as a top bar, it may share that band with the strip when placed clear.
class TTopBarWindow : public TAlignWindow {
public:
    void DoPostCreate() override;
};

// The bar's frame for a window of `frame` on `display`: from 1 right of the display's left to its
// right (or the review window's right edge, less 282 when the review window shows two images
// side by side), 2 below the display's top, the window's own height.
tGlobalRect topBarFrame(const tGlobalRect& display, const tGlobalRect& frame, std::optional<tGlobalRect> reviewFrame,
                        bool insideReviewWindow, bool reviewShowsTwo);

// The review window's bar: 'shad' its background as wide as the master window, 'rset' (reset) at
// the right or out of sight below, 'fold' (folder) left of it, 'ssss' (slide show) centred. A bar
// that a layout of its holder sizes is as wide as the holder gives it (the master's other
// controls sit beside it), and places its items again whenever that width changes.
class TTestWindowBarView : public TControl {
public:
    TTestWindowBarView() : TControl(0) {}
    void DoPostCreate() override;
    void SetMasterWindow(TWindow* master);
    TWindow* GetMasterWindow() const;
    void SetDoShowRSET(bool show) { fShowReset = show; }
    bool GetDoShowRSET() const { return fShowReset; }
    void AlignItems();
    void AlignItemRSET();
    void AlignItemFOLD();
    void AlignItemSSSS();

private:
    CHandlerRef fMaster;
    bool fShowReset = false;
};

// Registers the classes above and the full-display questions by name; safe to call again.
void registerSharedWindowClasses();
