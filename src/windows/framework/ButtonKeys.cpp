#include "windows/framework/ButtonKeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QShortcutEvent>

bool CButtonKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Shortcut)
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    // An ambiguous key (two buttons with one letter) is left to Qt, which moves the focus.
    if (!button || !button->isEnabled() || static_cast<QShortcutEvent*>(event)->isAmbiguous())
        return false;
    button->click();
    return true;
}
