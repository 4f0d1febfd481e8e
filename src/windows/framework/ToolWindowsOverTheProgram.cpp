#include "windows/framework/ToolWindowsOverTheProgram.h"

#include "windows/framework/XDisplayConnection.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QVariant>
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

constexpr char kPosedOwner[] = "posedOwner";

void nameTheOwner(const QWidget& top, xcb_window_t owner) {
    xcb_connection_t* display = theXDisplayConnection();
    xcb_change_property(display, XCB_PROP_MODE_REPLACE, xcb_window_t(top.internalWinId()), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &owner);
    xcb_flush(display);
}

// Names the root the owner of each window posed modally as it shows, before Qt maps it (a window
// manager reads the owner as it takes the window on), and again once Qt has mapped it, as Qt
// writes an owner of its own as it maps a window. A window posed once and shown later without a
// pose gets its own owner back.
class CPosedWindowOwners : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::ShowToParent) || event->spontaneous() || !watched->isWidgetType())
            return false;
        auto* top = static_cast<QWidget*>(watched);
        QWindow* handle = top->isWindow() ? top->windowHandle() : nullptr;
        if (!handle || !top->internalWinId() || top->windowType() == Qt::Tool || top->windowType() == Qt::Popup)
            return false;
        if (!top->isModal()) {
            if (top->property(kPosedOwner).toBool()) {
                top->setProperty(kPosedOwner, false);
                handle->setTransientParent(top->parentWidget() ? top->parentWidget()->window()->windowHandle() : nullptr);
            }
            return false;
        }
        QWindow* root = displayRootFor(*top);
        if (!root)
            return false;
        if (type == QEvent::Show) {
            handle->setTransientParent(root);
            top->setProperty(kPosedOwner, true);
        }
        nameTheOwner(*top, xcb_window_t(root->winId()));
        return false;
    }
};

} // namespace

void keepPosedWindowsOverWhatOpenedThem() {
    static QPointer<QCoreApplication> watched;
    if (!theXDisplayConnection() || watched == QCoreApplication::instance())
        return;
    watched = QCoreApplication::instance();
    watched->installEventFilter(new CPosedWindowOwners(watched));
}

void keepToolWindowOverTheProgram(QWidget& top) {
    if (QWindow* handle = top.windowHandle())
        if (QWindow* root = displayRootFor(top); root && handle->transientParent() != root)
            handle->setTransientParent(root);
}
