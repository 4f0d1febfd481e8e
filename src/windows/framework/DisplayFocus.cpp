#include "windows/framework/DisplayFocus.h"

#include "windows/framework/XDisplayConnection.h"

#include <QWidget>

#include <cstdlib>

void takeTheDisplaysKeyboard(QWidget& top) {
    top.activateWindow();
    xcb_connection_t* display = theXDisplayConnection();
    if (!display || !top.isVisible())
        return;
    xcb_set_input_focus(display, XCB_INPUT_FOCUS_PARENT, xcb_window_t(top.winId()), XCB_CURRENT_TIME);
    xcb_flush(display);
}

bool theDisplaysKeyboardIsWithNoWindow() {
    xcb_connection_t* display = theXDisplayConnection();
    if (!display)
        return false;
    // Asked after every request made so far: a window just hidden is unmapped by then.
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(display, xcb_get_input_focus(display), nullptr);
    if (!focus)
        return false;
    bool none = focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT;
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(display)); !none && screen.rem;
         xcb_screen_next(&screen))
        none = focus->focus == screen.data->root;
    std::free(focus);
    return none;
}

void waitForTheDisplay() {
    xcb_connection_t* display = theXDisplayConnection();
    if (!display)
        return;
    // A request with a reply: the server answers it after all that came before.
    std::free(xcb_get_input_focus_reply(display, xcb_get_input_focus(display), nullptr));
}
