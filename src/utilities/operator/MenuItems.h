#pragma once
// Menu items built from texts and paths. Item texts are taken literally: no character of
// them is read as menu-definition syntax.

#include "platform/framework/Menus.h"
#include "platform/toolbox/MacTypes.h"

// What a guarded empty text and a guarded text beginning with "-" become, so that neither
// reads as a blank item or a separator line.
inline constexpr const char* kEmptyItemText = "== Empty Item String ==";
inline constexpr const char* kDashItemText = "=======================";
// The text an item holds until its own text is set.
inline constexpr const char* kUndefinedItemText = "== Item Not Defined ==";

// Appends an item; without the guard an empty text appends an empty item.
void myAppendMenu(MenuRef menu, ConstStr255Param text, bool guard);
// Inserts an item at the top; an empty text inserts nothing.
void myInsertMenu(MenuRef menu, ConstStr255Param text, bool guard);

// Replaces the items of the menu with that id by the components of a colon-separated path,
// deepest first: "Disk:Photos:Sitting 12:" gives "Sitting 12", "Photos", "Disk". A path
// shorter than 3 characters leaves the menu empty.
void PathToMenu(ConstStr255Param path, SInt16 menuID);
