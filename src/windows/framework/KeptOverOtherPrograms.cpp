#include "windows/framework/KeptOverOtherPrograms.h"

#include "windows/framework/XDisplayConnection.h"

#include <QRect>
#include <QSocketNotifier>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

template <typename Reply> using tReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> tReply<Reply> owned(Reply* reply) { return tReply<Reply>(reply, &std::free); }

// A child of the root as the display stacks it.
struct tRootChild {
    xcb_window_t id = XCB_NONE;
    bool shown = false; // viewable and drawn (an input-only window shows nothing)
    QRect area;
};

// The root's children, back first.
std::vector<tRootChild> rootChildren(xcb_connection_t* display, xcb_window_t root) {
    const auto tree = owned(xcb_query_tree_reply(display, xcb_query_tree(display, root), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* ids = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    std::vector<xcb_get_window_attributes_cookie_t> attributes;
    std::vector<xcb_get_geometry_cookie_t> geometries;
    for (int at = 0; at < count; ++at) {
        attributes.push_back(xcb_get_window_attributes(display, ids[at]));
        geometries.push_back(xcb_get_geometry(display, ids[at]));
    }
    std::vector<tRootChild> children;
    for (int at = 0; at < count; ++at) {
        const auto attribute = owned(xcb_get_window_attributes_reply(display, attributes[size_t(at)], nullptr));
        const auto geometry = owned(xcb_get_geometry_reply(display, geometries[size_t(at)], nullptr));
        tRootChild child;
        child.id = ids[at];
        child.shown = attribute && geometry && attribute->map_state == XCB_MAP_STATE_VIEWABLE &&
                      attribute->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
        if (geometry)
            child.area = QRect(geometry->x, geometry->y, geometry->width + 2 * geometry->border_width,
                               geometry->height + 2 * geometry->border_width);
        children.push_back(child);
    }
    return children;
}

// The root's child that holds the window: the window itself, or the frame a window manager put
// it in. Its root too.
struct tHeldBy {
    xcb_window_t root = XCB_NONE;
    xcb_window_t child = XCB_NONE;
};
tHeldBy rootChildHolding(xcb_connection_t* display, xcb_window_t window) {
    for (;;) {
        const auto tree = owned(xcb_query_tree_reply(display, xcb_query_tree(display, window), nullptr));
        if (!tree)
            return {};
        if (tree->parent == tree->root || tree->parent == XCB_NONE)
            return {tree->root, window};
        window = tree->parent;
    }
}

void restackAgainst(xcb_connection_t* display, xcb_window_t window, xcb_window_t sibling, uint32_t mode) {
    const uint32_t values[] = {sibling, mode};
    xcb_configure_window(display, window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
}

bool changesTheStacking(uint8_t responseType) {
    switch (responseType & 0x7f) {
    case XCB_MAP_NOTIFY:
    case XCB_CONFIGURE_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
    case XCB_REPARENT_NOTIFY:
        return true;
    default:
        return false;
    }
}

} // namespace

CKeptOverOtherPrograms::CKeptOverOtherPrograms(QWidget& top, tStandingOver standingOver)
    : fTop(&top), fStandingOver(std::move(standingOver)) {
    if (!theXDisplayConnection())
        return;
    fConnection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(fConnection)) {
        xcb_disconnect(fConnection);
        fConnection = nullptr;
        return;
    }
    const tHeldBy held = rootChildHolding(fConnection, xcb_window_t(top.winId()));
    const uint32_t events[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_change_window_attributes(fConnection, held.root, XCB_CW_EVENT_MASK, events);
    xcb_flush(fConnection);
    fNotifier = new QSocketNotifier(xcb_get_file_descriptor(fConnection), QSocketNotifier::Read, this);
    connect(fNotifier, &QSocketNotifier::activated, this, [this] { ReadEvents(); });
    RestackLater();
}

CKeptOverOtherPrograms::~CKeptOverOtherPrograms() {
    delete fNotifier;
    if (fConnection)
        xcb_disconnect(fConnection);
}

void CKeptOverOtherPrograms::RestackLater() { fRestack.Ask(); }

void CKeptOverOtherPrograms::ReadEvents() {
    if (!fConnection)
        return;
    bool changed = false;
    // The replies Restack waited for may have brought events that xcb queued meanwhile.
    while (xcb_generic_event_t* event = xcb_poll_for_event(fConnection)) {
        changed = changed || changesTheStacking(event->response_type);
        std::free(event);
    }
    if (xcb_connection_has_error(fConnection)) {
        fNotifier->setEnabled(false);
        return;
    }
    if (changed)
        RestackLater();
}

void CKeptOverOtherPrograms::Restack() {
    if (!fConnection || !fTop || !fTop->isVisible())
        return;
    xcb_connection_t* display = fConnection;
    const tHeldBy top = rootChildHolding(display, xcb_window_t(fTop->winId()));
    // The program's windows over it: the root's child holding each, and the window to raise.
    std::vector<std::pair<xcb_window_t, xcb_window_t>> over;
    for (const QWidget* window : fStandingOver())
        if (window && window->isVisible() && window->internalWinId())
            over.emplace_back(rootChildHolding(display, xcb_window_t(window->internalWinId())).child,
                              xcb_window_t(window->internalWinId()));
    const std::vector<tRootChild> stacking = rootChildren(display, top.root);
    const auto topAt = std::find_if(stacking.begin(), stacking.end(),
                                    [&](const tRootChild& child) { return child.id == top.child; });
    if (topAt == stacking.end())
        return;
    const long topIndex = topAt - stacking.begin();
    const QRect area = topAt->area;
    // The front one of the other programs' windows that cover a part of it, and the program's own
    // that should stand over it.
    long otherIndex = -1;
    std::vector<long> own;
    for (long at = 0; at < long(stacking.size()); ++at) {
        const tRootChild& child = stacking[size_t(at)];
        if (at == topIndex || !child.shown)
            continue;
        if (std::any_of(over.begin(), over.end(), [&](const auto& window) { return window.first == child.id; }))
            own.push_back(at);
        else if (child.area.intersects(area))
            otherIndex = at;
    }
    const bool otherOver = otherIndex > topIndex;
    if (otherOver)
        restackAgainst(display, top.child, stacking[size_t(otherIndex)].id, XCB_STACK_MODE_ABOVE);
    std::vector<long> under;
    for (long at : own)
        if (at < (otherOver ? otherIndex : topIndex))
            under.push_back(at);
    if (!under.empty() && under.front() > otherIndex) {
        // Only the program's own windows lie between: it goes under them, and nothing of another
        // program comes over it.
        restackAgainst(display, top.child, stacking[size_t(under.front())].id, XCB_STACK_MODE_BELOW);
    } else {
        // Raised, back first, so they keep their order; a window manager raises the frame of one
        // it manages, and the change that follows puts this window under them.
        for (long at : under) {
            const auto window = std::find_if(over.begin(), over.end(), [&](const auto& each) {
                return each.first == stacking[size_t(at)].id;
            });
            const uint32_t above[] = {XCB_STACK_MODE_ABOVE};
            xcb_configure_window(display, window->second, XCB_CONFIG_WINDOW_STACK_MODE, above);
        }
    }
    xcb_flush(display);
    ReadEvents();
}
