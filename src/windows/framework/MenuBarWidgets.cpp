#include "windows/framework/MenuBarWidgets.h"

#include "platform/framework/Application.h"
#include "platform/framework/CommandEnabling.h"
#include "platform/framework/MenuBar.h"
#include "platform/framework/PostedCommands.h"
#include "windows/framework/ClearPlacement.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/MacRoman.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

QString textOf(const std::string& macRoman) { return QString::fromStdString(macRomanToUtf8(macRoman)); }

// Keeps one window's Qt menu bar in step with the model.
class CMenuBarFollower : public QObject {
public:
    explicit CMenuBarFollower(QMenuBar* menuBar) : QObject(menuBar), fMenuBar(menuBar) {
        fObserver = AddMenuBarObserver([this] { Rebuild(); });
        Rebuild();
    }
    ~CMenuBarFollower() override { RemoveMenuBarObserver(fObserver); }

private:
    void Rebuild() {
        fMenuBar->clear();
        // The bar keeps the menus it made; they go once any choice running in them is over.
        for (QMenu* old : fMenuBar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
            old->setObjectName(QString());
            old->deleteLater();
        }
        for (SInt16 menuID : MenuBarMenus()) {
            MenuRef model = GetMenuHandle(menuID);
            if (!model)
                continue;
            QMenu* menu = fMenuBar->addMenu(textOf(model->title()));
            menu->setObjectName(QStringLiteral("menu%1").arg(menuID));
            FillMenu(*menu, menuID);
            connect(menu, &QMenu::aboutToShow, menu, [this, menu, menuID] {
                FillMenu(*menu, menuID);
                ShowStates(*menu);
            });
            menu->installEventFilter(this);
            // Closed, every item takes its shortcut again: the choice itself is checked.
            connect(menu, &QMenu::aboutToHide, menu, [menu] {
                for (QAction* action : menu->actions())
                    action->setEnabled(true);
            });
        }
        fMenuBar->setVisible(IsMenuBarShown());
    }

    // Escape closes the menu and leaves the keys with the window, as a click beside it does: Qt
    // would leave them with the bar, its title lit, where the arrow keys only move along the bar
    // until a second Escape.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu || event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape ||
            QApplication::activePopupWidget() != menu)
            return false;
        menu->close();
        return true;
    }

    void FillMenu(QMenu& menu, SInt16 menuID) {
        menu.clear();
        MenuRef model = GetMenuHandle(menuID);
        if (!model)
            return;
        for (SInt16 number = 1; number <= model->countItems(); ++number) {
            const tMenuItem& item = model->item(number);
            if (item.fText == "-") {
                menu.addSeparator();
                continue;
            }
            QAction* action = menu.addAction(textOf(item.fText));
            action->setProperty("command", qlonglong(item.fCommand));
            action->setProperty("menuItem", int(number));
            if (!item.fShortcut.empty())
                action->setShortcut(QKeySequence(QString::fromStdString(item.fShortcut)));
            const CommandNumber command = item.fCommand;
            // The choice runs once the menu's own event is over: its command may free this menu.
            connect(action, &QAction::triggered, action, [command] {
                if (command != cNoCommand)
                    postMenuChoice(command);
            });
        }
    }

    // The states the set-up pass leaves: an item is enabled when the menu model allows it and
    // its command is enabled; checked when its command is, or its mark is set.
    static void ShowStates(QMenu& menu) {
        if (gApplication)
            gApplication->SetupTheMenus();
        for (QAction* action : menu.actions()) {
            if (action->isSeparator())
                continue;
            const CommandNumber command = action->property("command").toLongLong();
            const SInt16 number = SInt16(action->property("menuItem").toInt());
            const SInt16 menuID = SInt16(menu.objectName().mid(4).toInt());
            MenuRef model = GetMenuHandle(menuID);
            const tMenuItem& item = model->item(number);
            action->setEnabled(model->isEnabled() && item.fEnabled && command != cNoCommand &&
                               IsCommandEnabled(command));
            const bool checked = IsCommandChecked(command) || item.fMark != 0;
            action->setCheckable(checked);
            action->setChecked(checked);
        }
    }

    QMenuBar* fMenuBar;
    int fObserver = 0;
};

} // namespace

QMenuBar* attachMenuBar(TWindow& window) {
    QWidget* top = widgetOf(window);
    if (!top)
        return nullptr;
    if (auto* existing = top->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto* menuBar = new QMenuBar(top);
    if (auto* mainWindow = qobject_cast<QMainWindow*>(top))
        mainWindow->setMenuBar(menuBar);
    else if (QLayout* layout = top->layout())
        layout->setMenuBar(menuBar);
    new CMenuBarFollower(menuBar);
    watchKeepClearControls(*menuBar);
    return menuBar;
}
