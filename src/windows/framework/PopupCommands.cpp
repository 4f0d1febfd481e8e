/*
 * Turns a held button or label into an open menu in two stages. Building a TPopupCommand picks the
 * hidden popup from the pressed identifier and adjusts its items at once; DoIt, run later, looks
 * the popup up again, lends it the reported identifier and opens the menu. The event loop keeps
 * running while the menu is open, so commands and callbacks hold views through CHandlerRef and
 * test them before use. The two label commands share the lookup and popUpMenu but lend no
 * identifier. Item numbers start at 1 and count separators.
 */
#include "windows/framework/PopupCommands.h"

#include "platform/framework/Application.h"
#include "windows/framework/Controls.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <map>

vorn::Installed<std::function<tPopupSituation()>> gPopupSituation([] { return tPopupSituation{}; });

namespace {

// Adds the number to the last character of 'pop0', so 3 gives 'pop3'. Only 0 to 9 stay digits; a
// larger number would run past '9' into other characters.
constexpr OSType popupNumbered(int number) { return fourCC("pop0") + OSType(number); }

// The pressed buttons that open a fixed popup; 'adfl' depends on the sitting.
const std::map<OSType, int>& fixedPopups() {
    // Built on the first call and kept. Buttons may share a popup: 'prnp' and 'prnt' both give 4,
    // that is 'pop4'. A button listed here reports its choices under the popup's own identifier;
    // one left out falls to the shared popup in choosePopupFor.
    static const std::map<OSType, int> table = {
        {fourCC("drdr"), 1}, {fourCC("file"), 1}, {fourCC("frst"), 1}, {fourCC("prim"), 1}, {fourCC("last"), 2},
        {fourCC("stsi"), 2}, {fourCC("setu"), 3}, {fourCC("prnp"), 4}, {fourCC("prnt"), 4}, {fourCC("prvp"), 5},
        {fourCC("prvw"), 5}, {fourCC("big "), 6}, {fourCC("defn"), 6}, {fourCC("cscc"), 7}, {fourCC("edpr"), 7},
        {fourCC("node"), 7}, {fourCC("clst"), 8}, {fourCC("tmpl"), 8}, {fourCC("chtp"), 9}, {fourCC("cpic"), 9},
        {fourCC("pvim"), 9},
    };
    return table;
}

// The input types whose settings popup offers its second item.
bool offersSecondInputItem(short inputType) {
    return inputType == 2 || inputType == 3 || inputType == 10 || inputType == 12;
}

// Null both for a combo box and for a button without a menu; popUpMenu takes null as the sign to
// try a combo box's items instead.
QMenu* buttonMenuOf(TPopup& popup) {
    if (auto* push = widgetOf<QPushButton>(popup))
        return push->menu();
    if (auto* tool = widgetOf<QToolButton>(popup))
        return tool->menu();
    return nullptr;
}

// A separator is an action too and uses up an item number, so numbers match positions in the list:
// in "Open", "-", "Close" the last is item 3. The popup is held by reference because it may be
// gone by the time an action is triggered.
void addChoosingItem(QMenu& menu, TPopup& popup, const QString& text, short item, bool enabled) {
    QAction* action = text == "-" ? menu.addSeparator() : menu.addAction(text);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, &menu, [ref = popup.Reference(), item] {
        runAsEvent([&] {
            if (auto* chosen = static_cast<TPopup*>(ref.get()))
                chosen->Choose(item);
        });
    });
}

// A menu of a combo box's items, for the while it is open.
QMenu* transientMenuOf(TPopup& popup) {
    auto* combo = widgetOf<QComboBox>(popup);
    if (!combo)
        return nullptr;
    // As a child of the combo box the menu is deleted with it at the latest; popUpMenu deletes it
    // sooner, once it has closed.
    auto* menu = new QMenu(combo);
    const auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    for (int i = 0; i < combo->count(); ++i) {
        // Only a QStandardItemModel is asked whether an item is enabled; with another model the
        // item is offered as enabled.
        const QStandardItem* entry = model ? model->item(i) : nullptr;
        addChoosingItem(*menu, popup, combo->itemText(i), short(i + 1), !entry || entry->isEnabled());
    }
    return menu;
}

} // namespace

tPopupChoice choosePopupFor(OSType pressedID, const tPopupSituation& situation) {
    // Tested before the table because the answer varies: 'pop3' once the sitting has started,
    // 'pop4' before.
    if (pressedID == fourCC("adfl")) {
        const OSType popup = popupNumbered(situation.sittingStarted ? 3 : 4);
        return {popup, popup};
    }
    // Outside the table the identifier is treated as a number: one ending in 'd' (100) is reported
    // with a last byte of 200, its other three characters unchanged.
    if (const auto it = fixedPopups().find(pressedID); it != fixedPopups().end())
        return {popupNumbered(it->second), popupNumbered(it->second)};
    // Any other button shares 'pop5' and tells itself apart by its identifier plus 100.
    return {popupNumbered(5), OSType(pressedID + 100)};
}

// Type and identifier must both match, so a label carrying the same identifier as its popup is
// passed over. While TPopupCommand has lent a popup a different identifier, a search for its own
// does not find it.
TPopup* findPopupIn(TView& root, OSType identifier) {
    if (auto* popup = dynamic_cast<TPopup*>(&root); popup && root.GetIdentifier() == identifier)
        return popup;
    for (TView* view : root.GetSubViews())
        if (TPopup* found = findPopupIn(*view, identifier))
            return found;
    return nullptr;
}

void setPopupItems(TPopup& popup, const std::vector<std::string>& items) {
    QStringList texts;
    for (const std::string& item : items)
        texts << QString::fromStdString(item);
    if (auto* combo = widgetOf<QComboBox>(popup)) {
        // Clearing and refilling change the current item; with signals blocked, the combo box does
        // not announce that as a choice.
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(texts);
        return;
    }
    QWidget* widget = widgetOf(popup);
    QMenu* menu = buttonMenuOf(popup);
    if (!widget || !menu)
        return;
    // The list kept on the widget and the menu's actions hold the same items by position, so they
    // must change together, as in setPopupItemText.
    widget->setProperty("menuItems", texts);
    menu->clear();
    short item = 0;
    for (const QString& text : texts)
        addChoosingItem(*menu, popup, text, ++item, true);
}

void setPopupItemText(TPopup& popup, short item, const std::string& text) {
    // Checked before item - 1 serves as an index: 0, or an item past the end, changes nothing.
    if (item < 1 || item > popup.CountItems())
        return;
    if (auto* combo = widgetOf<QComboBox>(popup)) {
        combo->setItemText(item - 1, QString::fromStdString(text));
        return;
    }
    QWidget* widget = widgetOf(popup);
    QMenu* menu = buttonMenuOf(popup);
    if (!widget || !menu || item > menu->actions().size())
        return;
    QStringList texts = widget->property("menuItems").toStringList();
    texts[item - 1] = QString::fromStdString(text);
    widget->setProperty("menuItems", texts);
    menu->actions().at(item - 1)->setText(QString::fromStdString(text));
}

std::vector<std::string> pathMenuItems(const std::filesystem::path& file) {
    std::vector<std::string> items;
    // Normalizing resolves "." and "..", and relative_path drops the root: "/a/b/../c.txt" gives
    // a, c.txt, which is then reversed to c.txt, a. A trailing slash leaves an empty last part,
    // skipped here.
    for (const std::filesystem::path& part : file.lexically_normal().relative_path())
        if (!part.empty())
            items.push_back(part.string());
    std::reverse(items.begin(), items.end());
    return items;
}

// On false, `closed` has not run and will not, so a caller with something to undo must do it
// itself, as TPopupCommand::DoIt does.
bool popUpMenu(TPopup& popup, QPoint where, std::function<void()> closed) {
    QMenu* menu = buttonMenuOf(popup);
    const bool transient = menu == nullptr;
    if (transient)
        menu = transientMenuOf(popup);
    if (!menu)
        return false;
    // The choice is reported as the menu hides; what follows it waits for the next turn of the loop.
    QObject::connect(
        menu, &QMenu::aboutToHide, menu,
        [closed = std::move(closed), transient, menu = QPointer<QMenu>(menu)] {
            // The timer has no context object, so `closed` runs even if the menu is destroyed
            // meanwhile; the QPointer is then null and the deletion is skipped.
            QTimer::singleShot(0, [closed, transient, menu] {
                if (closed)
                    closed();
                if (transient && menu)
                    menu->deleteLater();
            });
        },
        Qt::SingleShotConnection);
    // The connection must be made before this. It is single shot because a button's menu lasts:
    // otherwise each opening would add another callback, and old ones would run again.
    menu->popup(where);
    return true;
}

// --- commands ---

TPopupCommand::TPopupCommand(TView* view, OSType identifier, QPoint where)
    : TCommand(cPopupCommand), fView(view ? view->Reference() : CHandlerRef()), fWhere(where) {
    tPopupSituation situation;
    if (const auto answer = gPopupSituation.get())
        situation = answer();
    const tPopupChoice choice = choosePopupFor(identifier, situation);
    fPopupID = choice.popupID;
    fReportedID = choice.reportedID;
    TPopup* popup = view ? findPopupIn(*view, fPopupID) : nullptr;
    if (!popup)
        return;
    if (identifier == fourCC("stsi"))
        popup->SetItemEnabled(2, offersSecondInputItem(situation.inputType));
    // Both print buttons share 'pop4', so items 3, 14 and 15 are set for either one: 'prnt' has to
    // switch off what an earlier 'prnp' switched on.
    if (identifier == fourCC("prnp") || identifier == fourCC("prnt")) {
        setPopupItemText(*popup, 3, situation.printsToSpooler ? "Print to Spooler…" : "Print Now…");
        const bool page = identifier == fourCC("prnp");
        popup->SetItemEnabled(14, page);
        popup->SetItemEnabled(15, page);
    }
}

void TPopupCommand::DoIt() {
    TView* view = static_cast<TView*>(fView.get());
    // Looked up afresh, since the view or the popup may have gone between the press and this call.
    TPopup* popup = view ? findPopupIn(*view, fPopupID) : nullptr;
    if (!popup)
        return;
    // Items count from 1, so 0 names none of them. The identifier has to change before the menu
    // opens, for the choice to arrive under fReportedID.
    popup->SetChosenItem(0);
    popup->SetIdentifier(fReportedID);
    // Captures a reference and a copy of the identifier, not the command, because the menu closes
    // after DoIt has returned.
    auto giveBack = [ref = popup->Reference(), own = fPopupID] {
        if (auto* restored = static_cast<TPopup*>(ref.get())) {
            restored->SetChosenItem(1);
            restored->SetIdentifier(own);
        }
    };
    if (!popUpMenu(*popup, fWhere, giveBack))
        giveBack();
}

TStaticTextPopupCommand::TStaticTextPopupCommand(TView* view, OSType popupID, bool resetToFirst, QPoint where)
    : TCommand(cPopupCommand), fView(view ? view->Reference() : CHandlerRef()), fPopupID(popupID),
      fResetToFirst(resetToFirst), fWhere(where) {}

void TStaticTextPopupCommand::DoIt() {
    TView* view = static_cast<TView*>(fView.get());
    TPopup* popup = view ? findPopupIn(*view, fPopupID) : nullptr;
    if (!popup)
        return;
    // Nothing was changed beforehand, so a false result needs no undoing here.
    popUpMenu(*popup, fWhere, [ref = popup->Reference(), reset = fResetToFirst] {
        if (auto* shown = static_cast<TPopup*>(ref.get()); shown && reset)
            shown->SetChosenItem(1);
    });
}

TPathPopupCommand::TPathPopupCommand(TView* view, QPoint where)
    : TCommand(cPopupCommand), fView(view ? view->Reference() : CHandlerRef()), fWhere(where) {}

void TPathPopupCommand::DoIt() {
    TView* view = static_cast<TView*>(fView.get());
    TPopup* popup = view ? findPopupIn(*view, kPathPopupID) : nullptr;
    if (!popup)
        return;
    // Item 1 is the file's own name, the first that pathMenuItems gives.
    popup->SetChosenItem(1);
    popUpMenu(*popup, fWhere);
}

bool ShowPopupIfAvailable(TView* view, OSType identifier, QPoint where) {
    if (!gApplication || !view)
        return false;
    // True says only that the command was posted; a popup that is not found is not reported back
    // to the caller.
    gApplication->PostCommand(new TPopupCommand(view, identifier, where));
    return true;
}
