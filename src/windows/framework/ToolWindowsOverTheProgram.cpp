#include "windows/framework/ToolWindowsOverTheProgram.h"

#include "windows/framework/XDisplayConnection.h"

#include <QWidget>
#include <QWindow>

namespace {

constexpr char kDisplayRootName[] = "displayRoot";

// The display's root, as a window Qt can name an owner: one for each tool window, going with it.
QWindow* displayRootFor(QWidget& top) {
    if (auto* root = top.findChild<QWindow*>(kDisplayRootName, Qt::FindDirectChildrenOnly))
        return root;
    xcb_connection_t* display = theXDisplayConnection();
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
