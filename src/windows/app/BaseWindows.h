#pragma once
// The program's operator screens on a whole display (docs/WINDOWS.md, "Base windows"): the
// customer start screen (TEmailStartupWindow) and a picture read from the logos folder
// (TExternalFilePicture). The windows other subsystems derive from or pose too (TNoTouchWindow,
// TTopBarWindow, TTestWindowBarView; TBaseWindow, TIdleWindow) are in windows/shared. Their layouts
// are view resources that name these classes (or subclasses) in `vornClass`.

#include "platform/framework/Views.h"
#include "windows/framework/Controls.h"
#include "windows/shared/FullDisplayWindows.h"
#include "windows/shared/SharedWindows.h"

// The customer start screen: 'pic1' fills it; any click starts the customer's image search and
// e-mail entry (FindImageAndEnterEmail). It takes the keys, so that nothing typed reaches the
// windows beneath; Escape or Ctrl+Q is Quit, which asks for the settings password and, when it is
// right, shows the menu bar, closes the screen and brings the main window forward. The password is
// the only way out: a close or minimise from the desktop (its close box, Alt+F4, its minimise
// button) is that Quit too, and the screen stands until the password is given. Opened by the main
// window, the screen owns the display besides (CustomerStartScreen.h): nothing manages, frames or
// minimises it then, and the desktop's keys reach it.
class TEmailStartupWindow : public TNoTouchWindow {
public:
    void DoPostCreate() override;
    void HandleClick() override;
    void DoKeyEvent(const tKeyEvent& event) override;
    void DoMenuCommand(CommandNumber command) override;
    // A close asked of the screen (its close box, Close Window) is Quit: the password's question.
    void Close() override;

private:
    bool fAskingThePassword = false;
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
