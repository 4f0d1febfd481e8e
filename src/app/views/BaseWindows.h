#pragma once
// Windows and views that other subsystems build their operator screens on (docs/WINDOWS.md,
// "Base windows"): full-display windows with the standard image-number and folder buttons
// (TBaseWindow, TIdleWindow), a window that never takes the focus (TNoTouchWindow) and the
// customer start screen built on it (TEmailStartupWindow), the tool bar along the top of the
// display (TTopBarWindow), the bar that places the review window's reset, folder and slide-show
// items (TTestWindowBarView) and a picture read from the logos folder (TExternalFilePicture).
// Their layouts are view resources that name these classes (or subclasses) in `vornClass`.

#include "platform/framework/Displays.h"
#include "platform/framework/Views.h"
#include "platform/framework/windows/AlignWindow.h"
#include "platform/framework/windows/Controls.h"

#include <QPoint>
#include <QSize>

#include <optional>

// Where a full-display window goes: the display holding the largest part of the window (the main
// display when it lies on none); the window is given that display's whole rectangle.
void placeOnItsDisplay(TWindow& window);
// The top left that centres an item of `item` size in a display of `display` size; a coordinate
// that would be negative is 0.
QPoint centredOnDisplay(QSize display, QSize item);

// A full-display window: 'but1' clears the image number 'imag' and selects it, 'but4' clears the
// folder field 'fldr' and gives it the keys; 'xxxx' is centred on the display, 'text' reaches its
// right edge. Events of other sources are not the window's: they go nowhere.
class TBaseWindow : public TWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // 0 when the button was handled, -1 otherwise.
    virtual int HandleBaseButtons(OSType identifier);
};

// A base window whose 'but4' reads "Select…" while Option is held (it then chooses a folder for
// 'fldr' and acts as Return) and "Clear" otherwise; it idles on every pass to see the key.
class TIdleWindow : public TBaseWindow {
public:
    ~TIdleWindow() override;
    void DoPostCreate() override;
    bool DoIdle(IdlePhase phase) override;
    int HandleBaseButtons(OSType identifier) override;

private:
    bool fOptionDown = false;
};

// A full-display window that never takes the focus nor comes forward on a click: a click selects
// its owner (when one is set) and nothing else. 'patn' is its background, the display's size.
class TNoTouchWindow : public TWindow {
public:
    void DoPostCreate() override;
    void SetOwner(TWindow* owner);
    TWindow* GetOwner() const;
    // A click anywhere in the window.
    virtual void HandleClick();

private:
    CHandlerRef fOwner;
};

// The customer start screen: 'pic1' fills it; any click starts the customer's image search and
// e-mail entry (FindImageAndEnterEmail). It takes the keys, so that nothing typed reaches the
// windows beneath; Escape or Ctrl+Q is Quit, which asks for the settings password and, when it is
// right, shows the menu bar, closes the screen and brings the main window forward.
class TEmailStartupWindow : public TNoTouchWindow {
public:
    void DoPostCreate() override;
    void HandleClick() override;
    void DoKeyEvent(const tKeyEvent& event) override;
    void DoMenuCommand(CommandNumber command) override;
};

// The tool bar along the top of the display: the display's width (inside the review window's
// right edge when the thumbnails sit in the review window), 2 below the top; it cannot be dragged.
class TTopBarWindow : public TAlignWindow {
public:
    void DoPostCreate() override;
};

// The bar's frame for a window of `frame` on `display`: from 1 right of the display's left to its
// right (or the review window's right edge, less 282 when the review window shows two images
// side by side), moved down 2.
tGlobalRect topBarFrame(const tGlobalRect& display, const tGlobalRect& frame, std::optional<tGlobalRect> reviewFrame,
                        bool insideReviewWindow, bool reviewShowsTwo);

// The review window's bar: 'shad' its background as wide as the master window, 'rset' (reset) at
// the right or out of sight below, 'fold' (folder) left of it, 'ssss' (slide show) centred.
class TTestWindowBarView : public TControl {
public:
    TTestWindowBarView() : TControl(0) {}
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

// A picture view showing the picture file named by item 1 of string list 4700, read from the logos
// folder; empty when there is no such file or it is no picture.
class TExternalFilePicture : public TPictureView {
public:
    void DoPostCreate() override;
};

// The menus the review window and the designer add to the menu bar and take off again; the review
// window's File menu takes the place of the program's.
inline constexpr SInt16 kProgramFileMenuID = 128;
inline constexpr SInt16 kEditMenuID = 129;
inline constexpr SInt16 kReviewFileMenuID = 135;
// InstallNewMenu(menuID) is the menu bar's own (MenuBar.h).
void UnInstallNewMenu(SInt16 menuID);
void InstallNewFileMenu();
void UnInstallNewFileMenu();

// Registers the classes above by name; safe to call again.
void registerBaseWindowClasses();
