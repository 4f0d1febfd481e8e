#include "platform/framework/Views.h"

#include "platform/framework/Application.h"
#include "platform/framework/DeleteAfterEvent.h"

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariant>

#include <algorithm>

namespace {

// Front first.
std::vector<TWindow*>& openWindows() {
    static std::vector<TWindow*> windows;
    return windows;
}

// On a widget whose view is being destroyed: its events reach the widget itself but none of the
// filters installed before (its view's, which would find a view half destroyed).
// Not the widget's child: adopting one is an event too.
class CFreedViewFilter final : public QObject {
public:
    explicit CFreedViewFilter(QObject* widget) : fWidget(widget) {
        widget->installEventFilter(this);
        QObject::connect(widget, &QObject::destroyed, [this] { delete this; });
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != fWidget)
            return false;
        watched->event(event);
        return true;
    }

private:
    QObject* fWidget;
};

// Frees a view's widget. Inside an event the widget, a control in it or its menu may be what
// delivered the event (the window closed by its own button, menu item, key or timer): it is hidden
// at once, says nothing more, and goes once the event is over.
void disposeWidget(QObject* widget) {
    if (!widget)
        return;
    if (!gApplication || !gApplication->IsHandlingEvent()) {
        delete widget;
        return;
    }
    new CFreedViewFilter(widget);
    widget->setProperty("visible", false);
    widget->setObjectName(QString());
    widget->blockSignals(true);
    for (QObject* child : widget->findChildren<QObject*>())
        child->blockSignals(true);
    deleteAfterEvent(widget);
}

} // namespace

TView::~TView() {
    // The widget takes its child widgets with it; the subviews freed after this find theirs gone.
    disposeWidget(fWidget.data());
}

TView* TView::GetSuperView() const { return static_cast<TView*>(fSuperView.get()); }

void TView::SetSuperView(TView* superView) {
    fSuperView = superView ? superView->Reference() : CHandlerRef();
    SetNextHandler(superView);
}

TWindow* TView::GetWindow() {
    for (TView* view = this; view; view = view->GetSuperView())
        if (auto* window = dynamic_cast<TWindow*>(view))
            return window;
    return nullptr;
}

TView* TView::AddSubView(std::unique_ptr<TView> view) {
    if (!view)
        return nullptr;
    view->SetSuperView(this);
    fSubViews.push_back(std::move(view));
    return fSubViews.back().get();
}

std::unique_ptr<TView> TView::RemoveSubView(TView* view) {
    auto it = std::find_if(fSubViews.begin(), fSubViews.end(), [&](const auto& v) { return v.get() == view; });
    if (it == fSubViews.end())
        return nullptr;
    std::unique_ptr<TView> removed = std::move(*it);
    fSubViews.erase(it);
    removed->SetSuperView(nullptr);
    return removed;
}

std::vector<TView*> TView::GetSubViews() const {
    std::vector<TView*> views;
    views.reserve(fSubViews.size());
    for (const auto& view : fSubViews)
        views.push_back(view.get());
    return views;
}

TView* TView::FindSubView(OSType identifier) {
    if (fIdentifier == identifier)
        return this;
    for (const auto& view : fSubViews)
        if (TView* found = view->FindSubView(identifier))
            return found;
    return nullptr;
}

void TView::SetWidgetObject(QObject* widget) {
    if (fWidget.data() != widget)
        disposeWidget(fWidget.data());
    fWidget = widget;
}

TWindow::TWindow(OSType identifier) : TView(identifier) {
    SetNextHandler(gApplication);
    openWindows().insert(openWindows().begin(), this);
}

TWindow::~TWindow() { std::erase(openWindows(), this); }

void TWindow::Show(bool shown) {
    fShown = shown;
    if (QObject* widget = GetWidgetObject())
        widget->setProperty("visible", shown);
}

void TWindow::NoteActivated() {
    std::erase(openWindows(), this);
    openWindows().insert(openWindows().begin(), this);
}

void TWindow::Select() {
    NoteActivated();
    if (QObject* widget = GetWidgetObject()) {
        QMetaObject::invokeMethod(widget, "raise");
    }
}

void TWindow::SetTitle(const std::string& title) {
    fTitle = title;
    if (QObject* widget = GetWidgetObject())
        widget->setProperty("windowTitle", QString::fromStdString(title));
}

void TWindow::Close() { Show(false); }

std::vector<TWindow*> windowsFrontToBack() { return openWindows(); }

std::vector<CHandlerRef> windowReferencesFrontToBack() {
    std::vector<CHandlerRef> references;
    references.reserve(openWindows().size());
    for (TWindow* window : openWindows())
        references.push_back(window->Reference());
    return references;
}

TWindow* frontWindow() { return openWindows().empty() ? nullptr : openWindows().front(); }

TWindow* findWindowByIdentifier(OSType identifier) {
    for (TWindow* window : openWindows())
        if (window->GetIdentifier() == identifier)
            return window;
    return nullptr;
}
