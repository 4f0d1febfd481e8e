/*
 * Keeps a single customer start window, made on the first open, reused while it exists and
 * destroyed on close; when it cannot be made, the menu bar stays untouched.
 */
#include "app/views/CustomerStartScreen.h"

#include "platform/framework/MenuBar.h"
#include "platform/framework/windows/ViewResources.h"

#include <memory>

namespace {

std::unique_ptr<TWindow> gScreen;

} // namespace

void openCustomerStartScreen() {
    if (!gScreen)
        gScreen = NewTemplateWindowOrNull(kCustomerStartViewID);
    if (!gScreen)
        return;
    HideMenuBar();
    gScreen->Show(true);
    gScreen->Select();
}

TWindow* shownCustomerStartScreen() { return gScreen && gScreen->IsShown() ? gScreen.get() : nullptr; }

void closeCustomerStartScreen() { gScreen.reset(); }
