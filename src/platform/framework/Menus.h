#pragma once
// Menus as models: items with literal texts and enable flags, and the program's menus by id.
// Item numbers are 1-based as the platform counts them. The window layer draws these later.

#include "platform/toolbox/MacTypes.h"

#include <string>
#include <string_view>
#include <vector>

struct tMenuItem {
    std::string fText; // Mac OS Roman, taken literally; "-" is a separator
    bool fEnabled = true;
    SInt16 fMark = 0;           // check mark character, 0 for none
    long fCommand = 0;          // the command the item sends (from the menu resource); 0 for none
    std::string fShortcut = {}; // Qt's portable key sequence ("Ctrl+Q"); empty for none
};

class TMenuModel {
public:
    explicit TMenuModel(SInt16 menuID, std::string_view title = {});

    SInt16 menuID() const { return fMenuID; }
    const std::string& title() const { return fTitle; }
    bool isEnabled() const { return fEnabled; }
    void setEnabled(bool enabled) { fEnabled = enabled; }

    SInt16 countItems() const { return SInt16(fItems.size()); }
    // Inserts after the given item (0: at the top, past the end: at the end); the new item's number.
    SInt16 insertItem(std::string_view text, SInt16 afterItem);
    SInt16 appendItem(std::string_view text);
    // Appends an item with its command and shortcut.
    SInt16 appendItem(const tMenuItem& item);
    // Out-of-range items are ignored.
    void deleteItem(SInt16 item);
    void deleteAllItems();

    bool hasItem(SInt16 item) const { return item >= 1 && item <= countItems(); }
    // An out-of-range item reads as an empty, disabled item.
    const tMenuItem& item(SInt16 item) const;
    void setItemText(SInt16 item, std::string_view text);
    void setItemEnabled(SInt16 item, bool enabled);
    void setItemMark(SInt16 item, SInt16 mark);

    // The item texts in order, for checks and for the window layer.
    std::vector<std::string> itemTexts() const;

    // The largest number of items a menu holds; inserts beyond it are refused.
    static constexpr size_t kMaxItems = 32767;

private:
    SInt16 fMenuID;
    std::string fTitle;
    bool fEnabled = true;
    std::vector<tMenuItem> fItems;
};

using MenuRef = TMenuModel*;
using MenuHandle = MenuRef;

// The program's menus by id. A new menu replaces one of the same id; the registry owns them.
MenuRef NewMenu(SInt16 menuID, ConstStr255Param title);
void DisposeMenu(MenuRef menu);
// Null when no menu has that id.
MenuRef GetMenuHandle(SInt16 menuID);
// The menu of that id: the one made already, else a new one from the menu resource; null when
// there is neither.
MenuRef GetMenu(SInt16 menuID);
inline MenuRef GetMenuRef(SInt16 menuID) { return GetMenuHandle(menuID); }
void DisposeAllMenus();

// The platform's item calls; a null menu or an out-of-range item does nothing (reads as empty).
// Texts are length-prefixed Mac OS Roman and never read as menu-definition syntax.
SInt16 CountMenuItems(MenuRef menu);
void AppendMenuItemText(MenuRef menu, ConstStr255Param text);
void InsertMenuItemText(MenuRef menu, ConstStr255Param text, SInt16 afterItem);
void DeleteMenuItem(MenuRef menu, SInt16 item);
void DeleteMenuItems(MenuRef menu, SInt16 firstItem, SInt16 count);
void SetMenuItemText(MenuRef menu, SInt16 item, ConstStr255Param text);
// Writes the item's text as a length-prefixed string into a 256-byte buffer.
void GetMenuItemText(MenuRef menu, SInt16 item, StringPtr text);
// Item 0 stands for the whole menu.
void EnableMenuItem(MenuRef menu, SInt16 item);
void DisableMenuItem(MenuRef menu, SInt16 item);
bool IsMenuItemEnabled(MenuRef menu, SInt16 item);
