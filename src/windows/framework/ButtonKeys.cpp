/*
 * Turns a shortcut event for an enabled button into an immediate click, remembering whether Alt
 * was held until the next Alt event or pointer press.
 */
#include "windows/framework/ButtonKeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QShortcutEvent>

namespace {

bool gAltIsAButtonsKey = false;

// Only for KeyPress and KeyRelease: the cast is unchecked.
bool isAlt(const QEvent& event) { return static_cast<const QKeyEvent&>(event).key() == Qt::Key_Alt; }

} // namespace

bool altIsAButtonsKey() { return gAltIsAButtonsKey; }

bool CButtonKeys::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (isAlt(*event))
            gAltIsAButtonsKey = false;
        return false;
    case QEvent::MouseButtonPress:
        gAltIsAButtonsKey = false;
        return false;
    case QEvent::Shortcut:
        break;
    default:
        return false;
    }
    auto* button = qobject_cast<QAbstractButton*>(watched);
    // An ambiguous key (two buttons with one letter) is left to Qt, which moves the focus.
    if (!button || !button->isEnabled() || static_cast<QShortcutEvent*>(event)->isAmbiguous())
        return false;
    // Set before the click, so that handlers the click runs can already ask altIsAButtonsKey().
    gAltIsAButtonsKey = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    button->click();
    // Consumed, or the button's own shortcut handling would click it a second time.
    return true;
}
