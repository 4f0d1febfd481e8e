#pragma once
// The program's operator screens on a whole display (docs/WINDOWS.md, "Base windows"): full-display
// windows with the standard image-number and folder buttons (TBaseWindow, TIdleWindow), the
// customer start screen (TEmailStartupWindow) and a picture read from the logos folder
// (TExternalFilePicture). The windows other subsystems derive from (TNoTouchWindow, TTopBarWindow,
// TTestWindowBarView) are in shared/views/SharedWindows.h. Their layouts are view resources that
// name these classes (or subclasses) in `vornClass`.

#include "platform/framework/Views.h"
#include "platform/framework/windows/Controls.h"
#include "shared/views/SharedWindows.h"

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

// Registers the classes above and the shared ones by name; safe to call again.
void registerBaseWindowClasses();
