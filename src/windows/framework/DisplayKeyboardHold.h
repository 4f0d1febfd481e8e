#pragma once
// The display's keyboard held by the program for as long as the object lives (a window that owns
// the display: the kiosk's start screen). It is an active grab, so that no other program hears a
// key, nor the window manager, whose own bindings (Alt+Tab, a desktop switch, the window menu) are
// passive grabs that an active one keeps from acting; with the owner's events, so that each key
// still goes to the program's window that holds the focus, a question over the screen too. Qt's
// grab for a popup (a list, a menu) takes its place while the popup is open and lets the keyboard
// go as it closes: it is taken again then, and whenever the display says a grab ended. The focus
// stays with the program too: where the display gives it to a window of no window of the program
// (a window manager's own as a question over the screen ends, another program's just mapped), it
// comes back to the modal question up, else to the grab window, with the server's present time.
// Without an X display it does nothing. Event thread only; the window must stay shown while it is
// held.

#include "windows/framework/LaterOnce.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QAbstractNativeEventFilter;
class QWidget;

class CDisplayKeyboardHold : public QObject {
public:
    // Held for the top-level window `grabWindow`, the window the keys go to when the focus is with
    // none of the program's windows.
    explicit CDisplayKeyboardHold(QWidget& grabWindow);
    ~CDisplayKeyboardHold() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Taken again once the events being handled are over (a grab ended).
    void TakeAgainLater();
    // The focus looked at once the events being handled are over (a window of the program lost it).
    void KeepTheFocusLater();

private:
    void Take();
    void KeepTheFocus();

    QPointer<QWidget> fGrabWindow;
    std::unique_ptr<QAbstractNativeEventFilter> fGrabsEnded;
    CLaterOnce fTakeAgain{*this, [this] { Take(); }};
    CLaterOnce fKeepTheFocus{*this, [this] { KeepTheFocus(); }};
    bool fRetrying = false;
};
