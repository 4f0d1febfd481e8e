#pragma once
// The alert up on the virtual display as the operator reads it (its title, its words, its
// buttons), and a real click on one of its buttons.

#include "support/PlacementChecks.h"
#include "support/VirtualDisplay.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QString>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test {

struct tAlertAsShown {
    std::string title;
    std::string message;
    std::vector<std::string> buttons; // as shown, left to right
};

inline QMessageBox* alertBoxShown() { return qobject_cast<QMessageBox*>(placement::alertShown()); }

inline std::optional<tAlertAsShown> alertAsShown() {
    const QMessageBox* box = alertBoxShown();
    if (!box)
        return std::nullopt;
    tAlertAsShown shown{box->windowTitle().toStdString(), box->text().toStdString(), {}};
    std::vector<const QAbstractButton*> buttons;
    for (const QAbstractButton* button : box->findChildren<QAbstractButton*>())
        if (button->isVisible())
            buttons.push_back(button);
    std::sort(buttons.begin(), buttons.end(), [](const QAbstractButton* a, const QAbstractButton* b) {
        return a->mapToGlobal(QPoint(0, 0)).x() < b->mapToGlobal(QPoint(0, 0)).x();
    });
    for (const QAbstractButton* button : buttons)
        shown.buttons.push_back(QString(button->text()).remove('&').toStdString());
    return shown;
}

// A real click on the shown alert's button of that caption; false when there is none.
inline bool clickAlertButton(const std::string& caption) {
    QMessageBox* box = alertBoxShown();
    if (!box)
        return false;
    for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
        if (button->isVisible() && QString(button->text()).remove('&').toStdString() == caption)
            return realInput::click(*button);
    return false;
}

} // namespace vorn::test
