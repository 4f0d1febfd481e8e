#include "windows/framework/DisplayKeyboardHold.h"

#include "windows/framework/DisplayFocus.h"
#include "windows/framework/XDisplayConnection.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

// Another program's grab (the window manager's, for a moment) keeps the keyboard from being taken:
// it is tried again after this.
constexpr int kRetryMs = 100;

// The display's focus events to the program's windows: of the mode Ungrab, a keyboard grab ended;
// any other focus going out, the focus may have left the program.
class CFocusEvents final : public QAbstractNativeEventFilter {
public:
    explicit CFocusEvents(CDisplayKeyboardHold& hold) : fHold(hold) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (const auto* in = xEventOfType<xcb_focus_in_event_t>(type, message, XCB_FOCUS_IN);
            in && in->mode == XCB_NOTIFY_MODE_UNGRAB)
            fHold.TakeAgainLater();
        if (const auto* out = xEventOfType<xcb_focus_out_event_t>(type, message, XCB_FOCUS_OUT)) {
            if (out->mode == XCB_NOTIFY_MODE_UNGRAB)
                fHold.TakeAgainLater();
            else if (out->mode != XCB_NOTIFY_MODE_GRAB)
                fHold.KeepTheFocusLater();
        }
        return false;
    }

private:
    CDisplayKeyboardHold& fHold;
};

} // namespace

CDisplayKeyboardHold::CDisplayKeyboardHold(QWidget& grabWindow) : fGrabWindow(&grabWindow) {
    if (!theXDisplayConnection())
        return;
    fGrabsEnded = std::make_unique<CFocusEvents>(*this);
    qApp->installNativeEventFilter(fGrabsEnded.get());
    qApp->installEventFilter(this);
    Take();
}

CDisplayKeyboardHold::~CDisplayKeyboardHold() {
    if (!fGrabsEnded)
        return;
    qApp->removeNativeEventFilter(fGrabsEnded.get());
    if (xcb_connection_t* display = theXDisplayConnection()) {
        xcb_ungrab_keyboard(display, XCB_CURRENT_TIME);
        xcb_flush(display);
    }
}

bool CDisplayKeyboardHold::eventFilter(QObject* watched, QEvent* event) {
    // A popup's list that closes lets go of the keyboard with Qt's grab.
    if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
        TakeAgainLater();
    return false;
}

void CDisplayKeyboardHold::TakeAgainLater() { fTakeAgain.Ask(); }

void CDisplayKeyboardHold::KeepTheFocusLater() { fKeepTheFocus.Ask(); }

void CDisplayKeyboardHold::KeepTheFocus() {
    xcb_connection_t* display = theXDisplayConnection();
    if (!display || !fGrabWindow || !fGrabWindow->isVisible() || QApplication::activePopupWidget())
        return;
    // Asked after every request made so far, the program's own focus requests among them.
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(display, xcb_get_input_focus(display), nullptr);
    const xcb_window_t holder = focus ? focus->focus : xcb_window_t(XCB_NONE);
    std::free(focus);
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (std::any_of(windows.begin(), windows.end(), [holder](const QWidget* top) {
            return top->isVisible() && top->internalWinId() == holder;
        }))
        return;
    QWidget* modal = QApplication::activeModalWidget();
    takeTheDisplaysKeyboard(modal && modal->isVisible() ? *modal : *fGrabWindow);
}

void CDisplayKeyboardHold::Take() {
    xcb_connection_t* display = theXDisplayConnection();
    // An open popup holds the keyboard with Qt's grab, which keys its list.
    if (!display || !fGrabWindow || !fGrabWindow->isVisible() || QApplication::activePopupWidget())
        return;
    // Owner events: a key still goes to the program's window that holds the focus.
    xcb_grab_keyboard_reply_t* grab = xcb_grab_keyboard_reply(
        display,
        xcb_grab_keyboard(display, 1, xcb_window_t(fGrabWindow->winId()), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                          XCB_GRAB_MODE_ASYNC),
        nullptr);
    const bool held = grab && grab->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(grab);
    if (held || fRetrying)
        return;
    fRetrying = true;
    QTimer::singleShot(kRetryMs, this, [this] {
        fRetrying = false;
        Take();
    });
}
