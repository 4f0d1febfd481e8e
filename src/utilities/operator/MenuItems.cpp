/*
 * Adds items to a menu with their text taken literally, and lists a path's components as items.
 * Both adders pass the text through guardedText and then addItem, which sets it in a second step;
 * PathToMenu uses the insert form without the guard.
 */
#include "utilities/operator/MenuItems.h"

#include "platform/toolbox/PascalString.h"

namespace {

Str255 guardedText(ConstStr255Param text, bool guard) {
    const std::string_view literal = pascalText(text);
    if (guard && literal.empty())
        return Str255(kEmptyItemText);
    // front() needs a non-empty text, which the guarded return above ensures.
    if (guard && literal.front() == '-')
        return Str255(kDashItemText);
    return Str255(literal);
}

// The item is added with a placeholder and then given its text, so that nothing of the text
// is ever taken for item syntax.
void addItem(MenuRef menu, ConstStr255Param text, SInt16 afterItem) {
    const SInt16 before = CountMenuItems(menu);
    InsertMenuItemText(menu, Str255(kUndefinedItemText), afterItem);
    // An unchanged count means nothing was inserted; setting the text could then change a
    // neighbouring item.
    if (CountMenuItems(menu) == before)
        return;
    SetMenuItemText(menu, afterItem + 1, text);
}

} // namespace

void myAppendMenu(MenuRef menu, ConstStr255Param text, bool guard) {
    if (menu)
        addItem(menu, guardedText(text, guard), CountMenuItems(menu));
}

void myInsertMenu(MenuRef menu, ConstStr255Param text, bool guard) {
    if (menu && !pascalText(text).empty())
        addItem(menu, guardedText(text, guard), 0);
}

void PathToMenu(ConstStr255Param path, SInt16 menuID) {
    MenuRef menu = GetMenuHandle(menuID);
    if (!menu)
        return;
    DeleteMenuItems(menu, 1, CountMenuItems(menu));
    std::string_view rest = pascalText(path);
    if (rest.size() < 3)
        return;
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view component = rest.substr(0, colon);
        // Each component goes in at the top, which reverses the order; an empty one, as between
        // doubled colons, is skipped.
        myInsertMenu(menu, Str255(component), false);
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
}
