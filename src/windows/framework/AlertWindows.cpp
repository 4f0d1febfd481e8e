#include "windows/framework/AlertWindows.h"

#include "windows/framework/ClearPlacement.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

#include <map>

namespace {

QMessageBox::Icon iconOf(AlertIcon icon) {
    switch (icon) {
    case AlertIcon::note:
        return QMessageBox::Information;
    case AlertIcon::caution:
        return QMessageBox::Warning;
    case AlertIcon::stop:
        return QMessageBox::Critical;
    case AlertIcon::none:
        break;
    }
    return QMessageBox::NoIcon;
}

// An alert opens over the window that asked, clear of its bar and buttons, rather than where Qt
// centres a box without a parent (the middle of the screen, over the review window's bar). Its
// size is known only once its own show has laid it out.
class CAlertBox final : public QMessageBox {
protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (!event->spontaneous())
            placeOverTheWindowAsking(*this);
    }
};

} // namespace

short TAlertWindows::PresentAlert(const tAlertRequest& request) {
    const tAlertTemplate& alert = *request.alertTemplate;
    if (!onEventThread())
        return fOffEventThread ? fOffEventThread->PresentAlert(request) : alert.defaultItem;
    // The answer of a box closed without a button.
    const short closedAnswer = alert.cancelItem != 0 ? alert.cancelItem : alert.defaultItem;
    // The program is ending from outside: no alert may hold the quit up.
    if (modalPosesRefused())
        return closedAnswer;
    CAlertBox box;
    box.setObjectName(QString("alrt%1").arg(request.alertID));
    box.setIcon(iconOf(request.icon));
    box.setWindowTitle(QString::fromStdString(alert.title.empty() ? std::string("Vorn-X") : alert.title));
    box.setText(QString::fromStdString(expandAlertMessage(alert.message, request.paramTexts)));
    box.setTextFormat(Qt::PlainText);
    std::map<QAbstractButton*, short> items;
    for (const tAlertButton& button : alert.buttons) {
        QPushButton* made = box.addButton(QString::fromStdString(button.text), QMessageBox::ActionRole);
        made->setObjectName(QString("item%1").arg(button.item));
        items[made] = button.item;
        if (button.item == alert.defaultItem)
            box.setDefaultButton(made);
        if (button.item == alert.cancelItem)
            box.setEscapeButton(made);
    }
    box.exec();
    const auto it = items.find(box.clickedButton());
    if (it != items.end())
        return it->second;
    return closedAnswer;
}
