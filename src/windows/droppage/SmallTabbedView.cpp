#include "windows/droppage/SmallTabbedView.h"

#include "windows/framework/Widgets.h"

#include <QTabWidget>

void TMySmallTabbedView::ConnectWidget() {
    TTabbedView::ConnectWidget();
    auto* tabs = widgetOf<QTabWidget>(*this);
    if (!tabs)
        return;
    // After the tab's own event, which the base sends first.
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this](int) {
        if (TWindow* window = GetWindow())
            if (QWidget* top = widgetOf(*window))
                top->update();
    });
}
