#include "windows/framework/ToolWindowsOverTheProgram.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace {

constexpr char kDisplayRootName[] = "displayRoot";

// The display's root, as a window Qt can name an owner: one for each tool window, going with it.
QWindow* displayRootFor(QWidget& top) {
    if (auto* root = top.findChild<QWindow*>(kDisplayRootName, Qt::FindDirectChildrenOnly))
        return root;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* display = x11 ? x11->connection() : nullptr;
    if (!display)
        return nullptr;
    QWindow* root = QWindow::fromWinId(WId(xcb_setup_roots_iterator(xcb_get_setup(display)).data->root));
    if (!root)
        return nullptr;
    root->setObjectName(kDisplayRootName);
    static_cast<QObject*>(root)->setParent(&top);
    return root;
}

} // namespace

void keepToolWindowOverTheProgram(QWidget& top) {
    if (QWindow* handle = top.windowHandle())
        if (QWindow* root = displayRootFor(top); root && handle->transientParent() != root)
            handle->setTransientParent(root);
}
