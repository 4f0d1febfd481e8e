#include "windows/framework/KeysLeftWithNoWindow.h"

#include "windows/framework/DisplayFocus.h"
#include "windows/framework/XDisplayConnection.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The root windows of the display's screens.
std::vector<xcb_window_t> rootsOf(xcb_connection_t* display) {
    std::vector<xcb_window_t> roots;
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(display)); screen.rem;
         xcb_screen_next(&screen))
        roots.push_back(screen.data->root);
    return roots;
}

// The window in front among the root's children that the operator sees (mapped, and no menu or
// balloon, which stand over everything for a moment); none when there is none.
xcb_window_t frontWindowOn(xcb_connection_t* display, xcb_window_t root) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(display, xcb_query_tree(display, root), nullptr);
    if (!tree)
        return XCB_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    xcb_window_t front = XCB_NONE;
    // The children run from the back to the front.
    for (int at = xcb_query_tree_children_length(tree) - 1; at >= 0 && front == XCB_NONE; --at) {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(display, xcb_get_window_attributes(display, children[at]), nullptr);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect)
            front = children[at];
        std::free(attributes);
    }
    std::free(tree);
    return front;
}

bool standsInFront(xcb_connection_t* display) {
    for (xcb_window_t root : rootsOf(display)) {
        const xcb_window_t front = frontWindowOn(display, root);
        if (front == XCB_NONE)
            continue;
        for (const QWidget* top : QApplication::topLevelWidgets())
            if (top->internalWinId() == front)
                return true;
    }
    return false;
}

class CKeysLeftWithNoWindow final : public QAbstractNativeEventFilter {
public:
    CKeysLeftWithNoWindow(std::vector<xcb_window_t> roots, std::function<QWidget*()> owed)
        : fRoots(std::move(roots)), fOwed(std::move(owed)) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* focus = xEventOfType<xcb_focus_in_event_t>(type, message, XCB_FOCUS_IN);
        if (!focus || std::find(fRoots.begin(), fRoots.end(), focus->event) == fRoots.end())
            return false;
        // Asked once Qt has handled what came with it: a window of this program may already have
        // taken the keys back.
        QTimer::singleShot(0, qApp, [this] { TakeTheKeys(); });
        return false;
    }

private:
    void TakeTheKeys() const {
        xcb_connection_t* display = theXDisplayConnection();
        if (!display || !theDisplaysKeyboardIsWithNoWindow() || !standsInFront(display))
            return;
        QWidget* owed = fOwed();
        if (owed && owed->isVisible() && !owed->isMinimized())
            takeTheDisplaysKeyboard(*owed);
    }

    std::vector<xcb_window_t> fRoots;
    std::function<QWidget*()> fOwed;
};

} // namespace

void takeTheKeysLeftWithNoWindow(std::function<QWidget*()> owed) {
    static QPointer<QCoreApplication> watched;
    xcb_connection_t* display = theXDisplayConnection();
    if (!display || watched == QCoreApplication::instance())
        return;
    watched = QCoreApplication::instance();
    const std::vector<xcb_window_t> roots = rootsOf(display);
    // The root tells only the clients that ask of its focus changes; asked beside what Qt asks of it.
    for (xcb_window_t root : roots) {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(display, xcb_get_window_attributes(display, root), nullptr);
        if (!attributes)
            continue;
        const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_FOCUS_CHANGE;
        std::free(attributes);
        xcb_change_window_attributes(display, root, XCB_CW_EVENT_MASK, &mask);
    }
    xcb_flush(display);
    // Lives as long as the application, which it filters for.
    auto* watch = new CKeysLeftWithNoWindow(roots, std::move(owed));
    qApp->installNativeEventFilter(watch);
    QObject::connect(qApp, &QObject::destroyed, [watch] { delete watch; });
}
