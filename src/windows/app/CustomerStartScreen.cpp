#include "windows/app/CustomerStartScreen.h"

#include "platform/framework/MenuBar.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/shared/DisplayOwnership.h"

#include <QWidget>

#include <memory>

namespace {

std::unique_ptr<TWindow> gScreen;

} // namespace

void openCustomerStartScreen() {
    if (!gScreen) {
        gScreen = NewTemplateWindowOrNull(kCustomerStartViewID);
        if (gScreen)
            ownTheDisplayWhileShown(*gScreen);
    }
    if (!gScreen)
        return;
    HideMenuBar();
    gScreen->Show(true);
    // Its own Select never brings it forward (a no-touch window): it comes in front as it
    // opens, as a new window does, so that the customer's clicks and the quit reach it.
    gScreen->NoteActivated();
    if (QWidget* widget = widgetOf(*gScreen))
        widget->raise();
}

TWindow* shownCustomerStartScreen() { return gScreen && gScreen->IsShown() ? gScreen.get() : nullptr; }

void closeCustomerStartScreen() { gScreen.reset(); }
