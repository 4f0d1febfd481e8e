/*
 * Hides windows by a caller's rule and later shows them in their old stacking order. The public
 * hiding calls differ only in the rule they pass to HideShown, which adds the identifiers to one
 * list; ShowAgain looks each one up, shows it and empties the list.
 */
#include "windows/framework/HiddenFloatWindows.h"

#include "platform/framework/FloatWindows.h"
#include "platform/framework/Views.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/framework/ClearPlacement.h"
#include "windows/framework/WindowWidgets.h"

#include <algorithm>

namespace {

bool isShownFloatingWindow(const TWindow& window) {
    const auto* aligned = dynamic_cast<const MAlignedWindow*>(&window);
    return aligned && aligned->IsFloating() && window.IsShown();
}

} // namespace

CHiddenFloatWindows::~CHiddenFloatWindows() { ShowAgain(); }

template <class Hides> void CHiddenFloatWindows::HideShown(Hides hides) {
    std::vector<TWindow*> hiding;
    for (TWindow* window : windowsFrontToBack()) {
        const OSType identifier = window->GetIdentifier();
        if (identifier == 0 || !window->IsShown() || !hides(*window))
            continue;
        hiding.push_back(window);
        // A second hiding before ShowAgain adds only new identifiers; one already listed keeps its
        // place.
        if (std::find(fHidden.begin(), fHidden.end(), identifier) == fHidden.end())
            fHidden.push_back(identifier);
    }
    // Hiding waits until the walk is over, so every window is judged while the others still stand
    // as they did.
    for (TWindow* window : hiding)
        window->Show(false);
}

void CHiddenFloatWindows::Hide(std::initializer_list<OSType> kept) {
    HideShown([&kept](const TWindow& window) {
        return isShownFloatingWindow(window) &&
               std::find(kept.begin(), kept.end(), window.GetIdentifier()) == kept.end();
    });
}

void CHiddenFloatWindows::HideEveryWindowBut(OSType kept) {
    HideShown([kept](const TWindow& window) { return window.GetIdentifier() != kept; });
}

void CHiddenFloatWindows::HideUnderAWholeDisplayWindow() { Hide({fourCC("vdeo"), fourCC("slwd"), fourCC("show")}); }

void CHiddenFloatWindows::ShowAgain() {
    // Hidden front first, shown back first: each shown comes to the front, so they stand as they
    // stood.
    showAgainWhereTheyStood([this] {
        // With A in front of B the list is A, B; B is shown first, then A, which ends in front.
        // Windows shown meanwhile are left alone.
        for (auto identifier = fHidden.rbegin(); identifier != fHidden.rend(); ++identifier)
            if (TWindow* window = findWindowByIdentifier(*identifier); window && !window->IsShown())
                showLeavingTheKeys(*window);
    });
    fHidden.clear();
}
