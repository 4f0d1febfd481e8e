/*
 * Owns the menus in a registry keyed by id and hands out raw MenuRef pointers into it. NewMenu and
 * GetMenu fill the registry; the item calls skip a null menu, convert Pascal strings and pass on
 * to the model, which ignores item numbers out of range. A MenuRef dangles once its menu is
 * disposed or replaced under the same id, so look menus up by id rather than keep the pointer.
 */
#include "platform/framework/Menus.h"

#include "platform/resources/AppResources.h"
#include "platform/toolbox/PascalString.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace {

std::map<SInt16, std::unique_ptr<TMenuModel>>& registry() {
    static std::map<SInt16, std::unique_ptr<TMenuModel>> menus;
    return menus;
}

// Lets item() answer a reference even for a missing item. fEnabled must be given as false, because
// a tMenuItem is enabled by default.
const tMenuItem kNoItem{{}, false, 0};

} // namespace

TMenuModel::TMenuModel(SInt16 menuID, std::string_view title) : fMenuID(menuID), fTitle(title) {}

SInt16 TMenuModel::insertItem(std::string_view text, SInt16 afterItem) {
    // 32767 is also the largest SInt16, so item numbers and the cast in countItems() cannot
    // overflow.
    if (fItems.size() >= kMaxItems)
        return 0;
    // With three items, afterItem 9 is clamped to 3 and the new item becomes number 4; -1 is
    // clamped to 0 and it becomes number 1.
    const SInt16 at = std::clamp<SInt16>(afterItem, 0, countItems());
    fItems.insert(fItems.begin() + at, tMenuItem{std::string(text)});
    return SInt16(at + 1);
}

SInt16 TMenuModel::appendItem(std::string_view text) { return insertItem(text, countItems()); }

SInt16 TMenuModel::appendItem(const tMenuItem& item) {
    const SInt16 number = appendItem(item.fText);
    // Number 0 means the menu was full; indexing with number - 1 would then run off the front.
    if (number)
        fItems[number - 1] = item;
    return number;
}

void TMenuModel::deleteItem(SInt16 item) {
    if (hasItem(item))
        fItems.erase(fItems.begin() + (item - 1));
}

void TMenuModel::deleteAllItems() { fItems.clear(); }

const tMenuItem& TMenuModel::item(SInt16 item) const { return hasItem(item) ? fItems[item - 1] : kNoItem; }

void TMenuModel::setItemText(SInt16 item, std::string_view text) {
    if (hasItem(item))
        fItems[item - 1].fText = text;
}

void TMenuModel::setItemEnabled(SInt16 item, bool enabled) {
    if (hasItem(item))
        fItems[item - 1].fEnabled = enabled;
}

void TMenuModel::setItemMark(SInt16 item, SInt16 mark) {
    if (hasItem(item))
        fItems[item - 1].fMark = mark;
}

std::vector<std::string> TMenuModel::itemTexts() const {
    std::vector<std::string> texts;
    texts.reserve(fItems.size());
    for (const tMenuItem& entry : fItems)
        texts.push_back(entry.fText);
    return texts;
}

MenuRef NewMenu(SInt16 menuID, ConstStr255Param title) {
    auto& slot = registry()[menuID];
    slot = std::make_unique<TMenuModel>(menuID, pascalText(title));
    return slot.get();
}

void DisposeMenu(MenuRef menu) {
    if (!menu)
        return;
    auto& menus = registry();
    auto it = menus.find(menu->menuID());
    // The id alone is not enough: a model with the same id that the registry does not hold must
    // not erase the registered one. The id is read from the menu, so the pointer must still be
    // live.
    if (it != menus.end() && it->second.get() == menu)
        menus.erase(it);
}

MenuRef GetMenuHandle(SInt16 menuID) {
    auto& menus = registry();
    auto it = menus.find(menuID);
    return it == menus.end() ? nullptr : it->second.get();
}

MenuRef GetMenu(SInt16 menuID) {
    // A menu made already wins over the resource, so item changes made at run time survive
    // repeated calls.
    if (MenuRef made = GetMenuHandle(menuID))
        return made;
    const tMenuTemplate* menuResource = findMenuTemplate(menuID);
    if (!menuResource)
        return nullptr;
    auto& slot = registry()[menuID];
    slot = std::make_unique<TMenuModel>(menuID, menuResource->title);
    for (const tMenuItemTemplate& item : menuResource->items)
        slot->appendItem(tMenuItem{item.text, true, 0, item.command, item.shortcut});
    return slot.get();
}

void DisposeAllMenus() { registry().clear(); }

SInt16 CountMenuItems(MenuRef menu) { return menu ? menu->countItems() : 0; }

void AppendMenuItemText(MenuRef menu, ConstStr255Param text) {
    if (menu)
        menu->appendItem(pascalText(text));
}

void InsertMenuItemText(MenuRef menu, ConstStr255Param text, SInt16 afterItem) {
    if (menu)
        menu->insertItem(pascalText(text), afterItem);
}

void DeleteMenuItem(MenuRef menu, SInt16 item) {
    if (menu)
        menu->deleteItem(item);
}

void DeleteMenuItems(MenuRef menu, SInt16 firstItem, SInt16 count) {
    if (!menu || firstItem < 1)
        return;
    // Each deletion moves the later items down, so the same number is deleted again. With five
    // items, firstItem 2 and count 9 remove items 2 to 5 in four passes, then hasItem ends the
    // loop.
    for (SInt16 i = 0; i < count && menu->hasItem(firstItem); ++i)
        menu->deleteItem(firstItem);
}

void SetMenuItemText(MenuRef menu, SInt16 item, ConstStr255Param text) {
    if (menu)
        menu->setItemText(item, pascalText(text));
}

void GetMenuItemText(MenuRef menu, SInt16 item, StringPtr text) {
    if (!text)
        return;
    const std::string_view itemText = menu ? std::string_view(menu->item(item).fText) : std::string_view();
    // The length byte holds at most 255, so longer texts are cut.
    const size_t n = std::min<size_t>(itemText.size(), 255);
    text[0] = static_cast<unsigned char>(n);
    if (n)
        std::memcpy(text + 1, itemText.data(), n);
}

namespace {

void setEnabled(MenuRef menu, SInt16 item, bool enabled) {
    if (!menu)
        return;
    // The menu's flag is separate from its items' flags, so disabling and enabling the whole menu
    // keeps each item's own state.
    if (item == 0)
        menu->setEnabled(enabled);
    else
        menu->setItemEnabled(item, enabled);
}

} // namespace

void EnableMenuItem(MenuRef menu, SInt16 item) { setEnabled(menu, item, true); }

void DisableMenuItem(MenuRef menu, SInt16 item) { setEnabled(menu, item, false); }

bool IsMenuItemEnabled(MenuRef menu, SInt16 item) {
    if (!menu)
        return false;
    // An enabled item in a disabled menu still reads as enabled; a caller that needs both must ask
    // for item 0 too.
    return item == 0 ? menu->isEnabled() : menu->item(item).fEnabled;
}
