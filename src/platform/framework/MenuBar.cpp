/*
 * Keeps one process-wide bar, a list of menu ids plus a shown flag, and tells observers when it
 * changes. Functions that alter the bar end in noteChange, which raises the counter before it runs
 * the callbacks. The callbacks get no arguments, so they read the new state back through the query
 * functions.
 */
#include "platform/framework/MenuBar.h"

#include "platform/resources/AppResources.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"

#include <algorithm>
#include <map>

namespace {

struct CMenuBarState {
    std::vector<SInt16> menus;
    bool shown = true;
    unsigned long changes = 0;
    std::map<int, std::function<void()>> observers;
    int nextKey = 1;
};

CMenuBarState& bar() {
    static CMenuBarState state;
    return state;
}

MenuRef requireMenu(SInt16 menuID) {
    MenuRef menu = GetMenu(menuID);
    if (!menu)
        Failure(resNotFound, menuID);
    return menu;
}

// An observer removed by an earlier one in the same round is still called from the copy.
void noteChange() {
    ++bar().changes;
    // A copy: an observer may add or remove observers.
    const auto observers = bar().observers;
    for (const auto& [key, observer] : observers)
        observer();
}

} // namespace

void LoadMenuBar(SInt16 menuBarID) {
    const std::vector<SInt16>* menus = findMenuBar(menuBarID);
    if (!menus)
        Failure(resNotFound, menuBarID);
    // Loads the whole set before the list is replaced, so a missing menu stops here with the old
    // bar in place.
    for (SInt16 menuID : *menus)
        requireMenu(menuID);
    bar().menus = *menus;
    noteChange();
}

void InstallNewMenu(SInt16 menuID) {
    requireMenu(menuID);
    auto& menus = bar().menus;
    if (std::find(menus.begin(), menus.end(), menuID) != menus.end())
        return;
    menus.push_back(menuID);
    noteChange();
}

void RemoveMenuFromBar(SInt16 menuID) {
    // std::erase answers how many ids it removed; an id that is not on the bar notifies nobody.
    if (std::erase(bar().menus, menuID))
        noteChange();
}

std::vector<SInt16> MenuBarMenus() { return bar().menus; }

void ClearMenuBar() {
    bar().menus.clear();
    noteChange();
}

void ShowMenuBar() {
    if (!bar().shown) {
        bar().shown = true;
        noteChange();
    }
}

void HideMenuBar() {
    if (bar().shown) {
        bar().shown = false;
        noteChange();
    }
}

bool IsMenuBarShown() { return bar().shown; }

unsigned long MenuBarChangeCount() { return bar().changes; }

CommandNumber CommandOfMenuItem(SInt16 menuID, SInt16 item) {
    MenuRef menu = GetMenuHandle(menuID);
    return menu ? menu->item(item).fCommand : 0;
}

int AddMenuBarObserver(std::function<void()> observer) {
    // Keys count up from 1 and are not reused, so an old key cannot remove a later observer.
    const int key = bar().nextKey++;
    bar().observers.emplace(key, std::move(observer));
    return key;
}

void RemoveMenuBarObserver(int key) { bar().observers.erase(key); }
