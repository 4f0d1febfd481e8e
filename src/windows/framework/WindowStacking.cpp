#include "windows/framework/WindowStacking.h"

#include "platform/framework/Views.h"
#include "windows/framework/DisplayFocus.h"
#include "windows/framework/FrontMenuWindow.h"
#include "windows/framework/Widgets.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

// The widgets in the order the framework stacked them, front first; hidden ones keep their place.
std::vector<QPointer<QWidget>>& stacked() {
    static std::vector<QPointer<QWidget>> order;
    return order;
}

// While the framework raises or lowers a window itself: the raises it notes then only move the
// window in the record, and a lowering is not taken for a raise.
bool gRestacking = false;

int layerOf(const QWidget& top) {
    if (top.isModal())
        return 2;
    if (top.windowType() == Qt::Tool || top.windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return 1;
    return 0;
}

void forget(const QWidget& top) {
    std::erase_if(stacked(), [&top](const QPointer<QWidget>& widget) { return !widget || widget.data() == &top; });
}

class CRestacking {
public:
    CRestacking() : fWas(gRestacking) { gRestacking = true; }
    ~CRestacking() { gRestacking = fWas; }
    CRestacking(const CRestacking&) = delete;
    CRestacking& operator=(const CRestacking&) = delete;

private:
    bool fWas;
};

} // namespace

void noteWindowRaised(QWidget& top) {
    forget(top);
    stacked().insert(stacked().begin(), QPointer<QWidget>(&top));
    if (gRestacking)
        return;
    // The windows of the higher layers come over it again, each layer's windows in their order.
    const int layer = layerOf(top);
    std::vector<QWidget*> over;
    for (auto at = stacked().rbegin(); at != stacked().rend(); ++at)
        if (QWidget* widget = at->data(); widget && widget->isVisible() && layerOf(*widget) > layer)
            over.push_back(widget);
    std::stable_sort(over.begin(), over.end(),
                     [](const QWidget* a, const QWidget* b) { return layerOf(*a) < layerOf(*b); });
    const CRestacking restacking;
    for (QWidget* widget : over)
        widget->raise();
}

void sendWindowToBack(QWidget& top) {
    {
        const CRestacking restacking;
        top.lower();
    }
    forget(top);
    stacked().emplace_back(&top);
}

void sendWindowBehindOwnWindows(QWidget& top) {
    forget(top);
    stacked().emplace_back(&top);
    raiseWindowsAsStacked();
}

std::vector<QWidget*> windowsAsStacked() {
    std::vector<QWidget*> shown;
    for (const QPointer<QWidget>& widget : stacked())
        if (widget && widget->isVisible() && !widget->isMinimized())
            shown.push_back(widget.data());
    return shown;
}

std::vector<TWindow*> shownWindowsFrontToBack() {
    const std::vector<TWindow*> windows = windowsFrontToBack();
    std::vector<TWindow*> order;
    for (const QWidget* top : windowsAsStacked())
        for (TWindow* window : windows)
            if (widgetOf(*window) == top) {
                order.push_back(window);
                break;
            }
    for (TWindow* window : windows)
        if (const QWidget* top = widgetOf(*window);
            top && top->isVisible() && std::find(order.begin(), order.end(), window) == order.end())
            order.push_back(window);
    return order;
}

namespace {

// The shown windows that `raising` takes raised again in the order they stand in, those the
// framework does not stack (an alert box) over them.
template <class Raising> void raiseAsStacked(Raising raising) {
    std::vector<QWidget*> order = windowsAsStacked();
    std::reverse(order.begin(), order.end());
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && !top->isMinimized() && std::find(order.begin(), order.end(), top) == order.end())
            order.push_back(top);
    const CRestacking restacking;
    for (QWidget* top : order)
        if (raising(*top))
            top->raise();
}

} // namespace

void raiseWindowsAsStacked() {
    raiseAsStacked([](const QWidget&) { return true; });
}

void raiseQuestionsAsStacked() {
    raiseAsStacked([](const QWidget& top) { return top.isModal(); });
}

void bringProgramToFront() {
    // Every window comes up where the operator left it among the others: a backdrop stays behind
    // the window it serves, the floating windows over it.
    raiseWindowsAsStacked();
    QWidget* keys = QApplication::activeModalWidget();
    if (!keys)
        keys = QApplication::activeWindow();
    if (!keys)
        if (TWindow* front = frontMenuWindow())
            keys = widgetOf(*front);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!keys && window->isVisible() && !window->isMinimized() && window->windowType() == Qt::Window &&
            !window->testAttribute(Qt::WA_ShowWithoutActivating))
            keys = window;
    if (keys)
        takeTheDisplaysKeyboard(*keys);
}
