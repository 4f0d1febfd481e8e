#include "platform/framework/Views.h"

#include "platform/framework/Application.h"

#include <algorithm>

namespace {

// Front first.
std::vector<TWindow*>& openWindows() {
    static std::vector<TWindow*> windows;
    return windows;
}

} // namespace

TView* TView::GetSuperView() const { return static_cast<TView*>(fSuperView.get()); }

void TView::SetSuperView(TView* superView) {
    fSuperView = superView ? superView->Reference() : CHandlerRef();
    SetNextHandler(superView);
}

TWindow::TWindow(OSType identifier) : TView(identifier) {
    SetNextHandler(gApplication);
    openWindows().insert(openWindows().begin(), this);
}

TWindow::~TWindow() { std::erase(openWindows(), this); }

void TWindow::Select() {
    std::erase(openWindows(), this);
    openWindows().insert(openWindows().begin(), this);
}

std::vector<TWindow*> windowsFrontToBack() { return openWindows(); }

TWindow* frontWindow() { return openWindows().empty() ? nullptr : openWindows().front(); }

TWindow* findWindowByIdentifier(OSType identifier) {
    for (TWindow* window : openWindows())
        if (window->GetIdentifier() == identifier)
            return window;
    return nullptr;
}
