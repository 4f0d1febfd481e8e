#include "windows/framework/ToolWindowsOverTheProgram.h"

#include "windows/framework/XDisplayConnection.h"

#include <QWidget>
#include <QWindow>

namespace {

constexpr char kDisplayRootName[] = "displayRoot";

xcb_window_t rootOf(xcb_connection_t* display) { return xcb_setup_roots_iterator(xcb_get_setup(display)).data->root; }

// The display's root, as a window Qt can name an owner: one for each tool window, going with it.
QWindow* displayRootFor(QWidget& top) {
    if (auto* root = top.findChild<QWindow*>(kDisplayRootName, Qt::FindDirectChildrenOnly))
        return root;
    xcb_connection_t* display = theXDisplayConnection();
    if (!display)
        return nullptr;
    QWindow* root = QWindow::fromWinId(WId(rootOf(display)));
    if (!root)
        return nullptr;
    root->setObjectName(kDisplayRootName);
    static_cast<QObject*>(root)->setParent(&top);
    return root;
}

} // namespace

void keepQuestionOverTheProgram(QWidget& top) {
    xcb_connection_t* display = theXDisplayConnection();
    const WId window = top.internalWinId();
    if (!display || !window || !top.isModal())
        return;
    const xcb_window_t root = rootOf(display);
    xcb_change_property(display, XCB_PROP_MODE_REPLACE, xcb_window_t(window), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &root);
    xcb_flush(display);
}

void keepToolWindowOverTheProgram(QWidget& top) {
    if (QWindow* handle = top.windowHandle())
        if (QWindow* root = displayRootFor(top); root && handle->transientParent() != root)
            handle->setTransientParent(root);
}
