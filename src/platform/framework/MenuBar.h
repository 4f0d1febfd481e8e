#pragma once
// The menu bar as a model: the menus it holds, left to right, and whether it is shown. The
// program loads its bar from a menu bar resource at start-up; windows that carry a menu bar
// (the window layer) show this one and follow its changes. A menu choice sends the item's
// command number through the application (TApplication::MenuChoice). Event thread only.

#include "platform/framework/EventHandler.h"
#include "platform/framework/Menus.h"

#include <functional>
#include <vector>

inline constexpr SInt16 kMainMenuBarID = 128;

// Replaces the bar by the menus of the menu bar resource; a missing resource or menu fails with
// resNotFound and leaves the bar as it was.
void LoadMenuBar(SInt16 menuBarID = kMainMenuBarID);
// Loads the menu (GetMenu) and puts it at the end of the bar, unless it is there already; a
// missing menu fails with resNotFound.
void InstallNewMenu(SInt16 menuID);
// Takes the menu off the bar (the menu itself stays).
void RemoveMenuFromBar(SInt16 menuID);
std::vector<SInt16> MenuBarMenus();
void ClearMenuBar();

void ShowMenuBar();
void HideMenuBar();
bool IsMenuBarShown();

// Counts the changes of the bar (menus added or removed, shown or hidden).
unsigned long MenuBarChangeCount();
// Called after each change of the bar, for the windows that show it; answers the key that
// removes the observer.
int AddMenuBarObserver(std::function<void()> observer);
void RemoveMenuBarObserver(int key);

// The command of a menu item; 0 for an item without one or a missing item.
CommandNumber CommandOfMenuItem(SInt16 menuID, SInt16 item);
