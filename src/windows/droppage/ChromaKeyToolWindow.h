#pragma once
// The chroma-key tool window ('ckto', view resource 2135): a floating window that edits one image
// view at a time, its owner: a node of the drop page, or a preview view of the review window. Tabs for keying (1), shift and zoom (2) and colour (3)
// in the tab view 'stab'; nudge buttons that move the picture by 3 pixels and zoom buttons, the
// node held in its fast state between the press and the release; the readouts of shift and zoom;
// the angle slider of a turned node; shrink, inward and defocus of the keying; and the buttons
// that reset, make default, give the shift and zoom or the colour to every image, and close.
//
// The owner binds itself (its StartEdit): SetOwnerView, then SetDropView with whether it is keyed;
// the keying tab serves a keyed node only. The window acts on the owner through MToolWindowOwner,
// and on what only a node has (angle, refinements, keying) when the owner is a node. The owner
// and the page are held by reference, so a view or page that goes leaves the window unbound
// instead of dangling. Hiding the window, however it is hidden, ends the owner's editing and
// unbinds it. On the shift-and-zoom tab the arrow keys and "+" and "-" step the owner as its
// buttons do.

#include "windows/droppage/ColorAdjustView.h"
#include "windows/droppage/DropToolWindows.h"
#include "windows/droppage/ShowValueScrollBar.h"
#include "windows/droppage/ToolWindowOwner.h"
#include "windows/shared/SharedWindows.h"

#include <memory>

class QObject;
class TTabbedView;

// The tab last chosen in either keying tool window; the chroma-key tool window goes back to it.
extern SInt16 gLastTab;

// The tabs of 'stab', by number.
inline constexpr short kKeyingTab = 1;
inline constexpr short kShiftZoomTab = 2;
inline constexpr short kColourTab = 3;

// The colour view of the keying tool windows: its target is the window's owner.
class TNewCKColorAdjustView : public TColorAdjustView {
public:
    GWorldPtr GetOffscreenAndColorSettings(myImageColorAdjustInfo* out) override;
    GWorldPtr GetOriginalImage() override;
    void DrawWithNewSettings() override;
    void ResetValuesForOffscreen() override;

private:
    MToolWindowOwner* Target() const;
};

class TNewCKToolWindow : public TTopBarWindow,
                         public MDropToolWindow,
                         public MNodeEditingWindow,
                         public MDragActionWindow {
public:
    TNewCKToolWindow();
    ~TNewCKToolWindow() override;

    // Placed as a top bar along the top of the review window; the angle slider takes -180 to 180;
    // hiding is watched from here on.
    void DoPostCreate() override;

    // The view edited; null while unbound or once the view is gone.
    MToolWindowOwner* GetOwner() const;
    // The same when it is a node of the drop page; null otherwise.
    TDropPreviewImage* GetViewToAdjust() const;
    // The first node of the page that is selected; null without a page.
    TDropPreviewImage* GetSelectedView() const;
    TDropView* GetDropView() const;
    bool IsDropComposite() const { return fDropIsComposite; }
    SInt32 GetLastAngle() const { return fLastAngle; }

    // MNodeEditingWindow: binds the owner (its values fill the window, which keeps off the node it
    // edits) and the page (the tabs follow whether the owner is a keyed node).
    void SetOwnerView(MToolWindowOwner* owner) override;
    void SetDropView(TDropView* page, bool composite) override;
    // A page binds only its own tool window by the page alone; this window is bound with the
    // keyed flag above.
    using MDropToolWindow::SetDropView;
    // Hands the selected keyed node to the keying tools 'tool'.
    void PrepareForChromaKey();

    // 'zmsh' with the shift-and-zoom pane shown, 'keyi' with the keying tools, 'clad' with the
    // colour view, else '????'.
    virtual OSType GetCurrentTool() const;
    OSType CurrentTool() const override { return GetCurrentTool(); }

    // The owner keeps its settings with its image; a keyed owner's keying tools start afresh.
    void SaveSettings();
    // MDragActionWindow: the angle slider held or let go.
    void DragAction(bool starts) override;
    bool IsInSetupMode() const override { return false; }

    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    // One step of an arrow ('left', 'righ', 'up  ', 'down') or zoom button ('zmin', 'zmot') on the
    // owner, its button clicked or its key pressed on the shift-and-zoom tab.
    void StepOwner(OSType control);
    // The shift and zoom readouts show the owner's values.
    void ShowOwnerShiftAndZoom();
    // The owner is going: it is let go without being called back, and the window hides.
    void LetOwnerGo(const MToolWindowOwner& owner);

protected:
    // The angle slider's range and the watch on hiding, after the window's own placement.
    void SetUpTools();
    TTabbedView* Tabs() const;
    void SetTabEnabled(short tab, bool enabled);
    // Leaves `from` for `to` when `from` is the tab shown.
    void SwitchTab(short from, short to);
    // The window is being hidden: the owner stops being edited and is let go.
    virtual void WillHide();

    CHandlerRef fDropView;
    CHandlerRef fOwnerView;
    bool fDropIsComposite = false;
    SInt32 fLastAngle = 0;

private:
    // The window keeps off the node it edits, wherever it is shown; editing no node (the review
    // window's picture), it keeps off the strip too.
    void KeepOffOwner();
    void ShowAngleOf(TDropPreviewImage& node);
    void AngleMoved();
    void ResetAll(MToolWindowOwner* owner);

    std::unique_ptr<QObject> fHideWatch;
    std::unique_ptr<QObject> fShiftZoomKeys;
};

// An owner's values into a keying tool window: the readouts 'shho', 'shve' and 'zoom', with
// `bars` the scroll bars 'hshi', 'vshi' and 'zmvl' too, and the six colour sliders; each that is
// present.
void showToolWindowValues(TWindow& tools, Point shift, long zoom, const myImageColorAdjustInfo& colour, bool bars);

// The keying tool windows' classes, registered by name.
void registerChromaKeyToolWindowClasses();
