#pragma once
// A window's menu bar as the operator works it: a menu opened by a click on its title (opening
// runs the program's menu set-up), an item clicked as the mouse clicks it. Titles and item texts
// match as shown, without the mnemonic ampersands.

#include "platform/framework/Views.h"
#include "windows/framework/Widgets.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorn::test {

inline std::string shownText(const QString& text) { return QString(text).remove('&').toStdString(); }

// The menu of that title on the window's bar, opened; throws when the bar or the menu is missing.
inline QMenu& openBarMenu(TWindow& window, const std::string& title) {
    QWidget* top = widgetOf(window);
    QMenuBar* bar = top ? top->findChild<QMenuBar*>() : nullptr;
    if (!bar || !bar->isVisible())
        throw std::runtime_error("the window shows no menu bar");
    for (QAction* action : bar->actions())
        if (action->menu() && shownText(action->text()) == title) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
            processEvents();
            if (!action->menu()->isVisible())
                throw std::runtime_error("the menu " + title + " did not open");
            return *action->menu();
        }
    throw std::runtime_error("no menu " + title + " on the bar");
}

// The item of the open menu; null when it has none of that text.
inline QAction* menuItem(QMenu& menu, const std::string& text) {
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && shownText(action->text()) == text)
            return action;
    return nullptr;
}

// Whether the item shows enabled when its menu opens; the menu is closed again. Throws when the
// item is missing.
inline bool menuItemEnabled(TWindow& window, const std::string& title, const std::string& text) {
    QMenu& menu = openBarMenu(window, title);
    QAction* item = menuItem(menu, text);
    const bool enabled = item && item->isEnabled();
    menu.close();
    processEvents();
    if (!item)
        throw std::runtime_error("no item " + text + " in the menu " + title);
    return enabled;
}

// The menu's items as shown and whether each is enabled; the menu is closed again.
inline std::map<std::string, bool> menuStates(TWindow& window, const std::string& title) {
    QMenu& menu = openBarMenu(window, title);
    std::map<std::string, bool> items;
    for (QAction* action : menu.actions())
        if (!action->isSeparator())
            items[shownText(action->text())] = action->isEnabled();
    menu.close();
    processEvents();
    return items;
}

// Clicks the item; false (the menu closed) when it is missing or dimmed.
inline bool chooseFromBar(TWindow& window, const std::string& title, const std::string& text) {
    QMenu& menu = openBarMenu(window, title);
    QAction* item = menuItem(menu, text);
    if (!item || !item->isEnabled()) {
        menu.close();
        processEvents();
        return false;
    }
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
    runPostedCommands();
    return true;
}

} // namespace vorn::test
