#pragma once
// A menu of a window's menu bar worked as the operator works it: opened as a click on its title
// opens it (the program's menu set-up runs), read as it shows, an item clicked.

#include "platform/framework/Views.h"
#include "platform/framework/windows/Widgets.h"
#include "support/WindowTestKit.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vorn::test {

inline QMenu* openMenuOfBar(TWindow& window, short menuID) {
    QMenu* menu = widgetOf(window)->findChild<QMenu*>(QStringLiteral("menu%1").arg(menuID));
    if (menu) {
        menu->popup(QPoint(0, 0));
        processEvents();
    }
    return menu;
}

// The menu's items and whether each shows enabled; empty when the bar has no such menu.
inline std::map<std::string, bool> menuOfBarStates(TWindow& window, short menuID) {
    std::map<std::string, bool> items;
    QMenu* menu = openMenuOfBar(window, menuID);
    if (!menu)
        return items;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            items[action->text().toStdString()] = action->isEnabled();
    menu->hide();
    processEvents();
    return items;
}

// Clicks the item (its text as shown); fails when it is missing or dimmed.
inline void chooseFromMenuBar(TWindow& window, short menuID, const std::string& item) {
    QMenu* menu = openMenuOfBar(window, menuID);
    ASSERT_NE(menu, nullptr) << "no menu " << menuID;
    for (QAction* action : menu->actions())
        if (action->text().toStdString() == item) {
            ASSERT_TRUE(action->isEnabled()) << item << " is dimmed";
            menu->hide();
            action->trigger();
            return;
        }
    ADD_FAILURE() << "no item " << item;
}

} // namespace vorn::test
