#include "windows/framework/WindowFrames.h"

#include "windows/framework/XDisplayConnection.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QMoveEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <utility>

namespace {

// A widget keeps the frame its window had at its last move or resize, while the window manager may
// give the frame after both (the window then stands framed with no frame for the program). A move to
// where the window stands makes Qt take in the frame the window has now, and moves nothing.
void takeInTheFrameItHasNow(QWidget& top) {
    QWindow* window = top.windowHandle();
    if (!window)
        return;
    QMoveEvent standing(window->position(), window->position());
    QCoreApplication::sendEvent(window, &standing);
}

class CFrameExtentsWatch final : public QAbstractNativeEventFilter {
public:
    CFrameExtentsWatch(xcb_atom_t frameExtents, std::function<void(QWidget&)> framed)
        : fFrameExtents(frameExtents), fFramed(std::move(framed)) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* notify = xEventOfType<xcb_property_notify_event_t>(type, message, XCB_PROPERTY_NOTIFY);
        if (!notify || notify->atom != fFrameExtents || notify->state != XCB_PROPERTY_NEW_VALUE)
            return false;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->internalWinId() == notify->window) {
                // Qt's window takes the new frame in as it handles this same event, after the filters.
                QTimer::singleShot(0, top, [this, shown = QPointer<QWidget>(top)] {
                    if (!shown || !shown->isVisible())
                        return;
                    takeInTheFrameItHasNow(*shown);
                    fFramed(*shown);
                });
                break;
            }
        return false;
    }

private:
    xcb_atom_t fFrameExtents;
    std::function<void(QWidget&)> fFramed;
};

xcb_atom_t frameExtentsAtom(xcb_connection_t* display) {
    constexpr char kName[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(display, xcb_intern_atom(display, false, sizeof kName - 1, kName), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

void watchWindowFrames(std::function<void(QWidget&)> framed) {
    xcb_connection_t* display = theXDisplayConnection();
    if (!display)
        return;
    const xcb_atom_t atom = frameExtentsAtom(display);
    if (atom == XCB_ATOM_NONE)
        return;
    // Lives as long as the application, which it filters for.
    auto* watch = new CFrameExtentsWatch(atom, std::move(framed));
    qApp->installNativeEventFilter(watch);
    QObject::connect(qApp, &QObject::destroyed, [watch] { delete watch; });
}
