/*
 * Connects the designer window to the layout view inside it: the title is set once the window is
 * created, and clicks in the tool cluster become the view's current tool. It also registers the
 * view classes by name.
 */
#include "layout/views/DesignWindow.h"

#include "layout/views/TemplateView.h"
#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/ViewClasses.h"
#include "platform/framework/windows/ViewResources.h"

TLayoutView* TDesignWindow::GetLayoutView() { return findSubViewAs<TLayoutView>(*this, kLayoutViewID); }

// The base class finishes its own creation step before the view is asked to set the title.
void TDesignWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    if (TLayoutView* view = GetLayoutView())
        view->SetWindowTitle();
}

void TDesignWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* tools = dynamic_cast<TCluster*>(source);
    TLayoutView* view = GetLayoutView();
    if (tools && tools->GetIdentifier() == fourCC("tool") && view) {
        view->SetCurrentTool(tools->GetChosen());
        // A handled tool choice stops here; every other event goes to the base window, as does a
        // tool event when no layout view is found.
        return;
    }
    TWindow::DoEvent(eventNumber, source);
}

void registerLayoutViewClasses() {
    registerViewClass<TDesignWindow>("TDesignWindow");
    registerViewClass<TLayoutView>("TLayoutView");
    registerViewClass<TTemplateView>("TTemplateView");
}
