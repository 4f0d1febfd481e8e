#include "platform/framework/WindowTargets.h"

#include "platform/framework/Views.h"

#include <iterator>
#include <map>

namespace {

// A window's entry goes once it or its view is gone (see targetViewOf).
struct tTargetEntry {
    CHandlerRef window;
    CHandlerRef view;
};

std::map<const TWindow*, tTargetEntry>& targets() {
    static std::map<const TWindow*, tTargetEntry> entries;
    return entries;
}

} // namespace

TView* targetViewOf(TWindow& window) {
    auto& entries = targets();
    // Entries of windows that went, or whose view went, are dropped on the way.
    for (auto entry = entries.begin(); entry != entries.end();)
        entry = entry->second.window && entry->second.view ? std::next(entry) : entries.erase(entry);
    const auto found = entries.find(&window);
    // A window made at the address of one that went does not inherit its target.
    if (found == entries.end() || found->second.window.get() != &window)
        return nullptr;
    auto* view = static_cast<TView*>(found->second.view.get());
    // A view taken out of the window no longer serves it.
    return view->GetWindow() == &window ? view : nullptr;
}

void setTargetView(TWindow& window, TView* view) {
    if (!view || view == &window)
        targets().erase(&window);
    else
        targets()[&window] = {window.Reference(), view->Reference()};
}

TEventHandler* chainStartOf(TEventHandler* handler) {
    auto* window = dynamic_cast<TWindow*>(handler);
    TView* view = window ? targetViewOf(*window) : nullptr;
    return view ? static_cast<TEventHandler*>(view) : handler;
}

constinit vorn::Installed<tMenuTargetRule> gMenuTargetRule;

TEventHandler* menuTargetOf(TEventHandler* target) {
    const tMenuTargetRule rule = gMenuTargetRule.get();
    return rule ? rule(target) : target;
}
