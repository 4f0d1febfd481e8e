/*
 * Carries menu commands, menu set-up and keys along the handler chain and shares out idle time. A
 * Handle function starts at the first enabled behaviour through its Pass function, which falls
 * back to the handler's own Do function once no enabled behaviour is left. The base Do functions
 * enter the next handler at its Handle function, so that handler's behaviours also get their turn
 * first. Command keys and DoEvent go around the behaviours.
 */
#include "platform/framework/EventHandler.h"

#include "platform/framework/Behaviors.h"

#include <algorithm>

// Only the lifetime of this allocation matters. References hold it weakly, so releasing this one
// pointer turns them all null.
TEventHandler::TEventHandler() : fAlive(std::make_shared<char>(0)) {}

TEventHandler::~TEventHandler() {
    // Work queued for this handler must find it gone before its behaviours are freed.
    fAlive.reset();
}

void TEventHandler::SetNextHandler(TEventHandler* handler) {
    fNextHandler = handler ? handler->Reference() : CHandlerRef();
}

// Null starts the search at the first behaviour. With A, B (disabled) and C in the list, the
// search after A answers C and after C null. A behaviour that is no longer in the list also gives
// null, so the handler itself is next.
TBehavior* TEventHandler::FirstEnabledBehaviorAfter(const TBehavior* behavior) const {
    auto it = fBehaviors.begin();
    if (behavior) {
        it = std::find_if(fBehaviors.begin(), fBehaviors.end(), [&](const auto& b) { return b.get() == behavior; });
        if (it != fBehaviors.end())
            ++it;
    }
    for (; it != fBehaviors.end(); ++it)
        if ((*it)->IsEnabled())
            return it->get();
    return nullptr;
}

void TEventHandler::HandleMenuCommand(CommandNumber command) { PassMenuCommandAfter(nullptr, command); }

void TEventHandler::HandleSetupMenus() { PassSetupMenusAfter(nullptr); }

void TEventHandler::HandleKeyEvent(const tKeyEvent& event) {
    if (event.modifiers & cmdKey)
        DoCommandKeyEvent(event);
    else
        PassKeyEventAfter(nullptr, event);
}

void TEventHandler::DoCommandKeyEvent(const tKeyEvent& event) {
    // The modifier is still set, so the next handler's HandleKeyEvent comes to its
    // DoCommandKeyEvent again.
    if (TEventHandler* next = GetNextHandler())
        next->HandleKeyEvent(event);
}

void TEventHandler::PassMenuCommandAfter(const TBehavior* behavior, CommandNumber command) {
    if (TBehavior* next = FirstEnabledBehaviorAfter(behavior))
        next->DoMenuCommand(command);
    else
        DoMenuCommand(command);
}

void TEventHandler::PassSetupMenusAfter(const TBehavior* behavior) {
    if (TBehavior* next = FirstEnabledBehaviorAfter(behavior))
        next->DoSetupMenus();
    else
        DoSetupMenus();
}

void TEventHandler::PassKeyEventAfter(const TBehavior* behavior, const tKeyEvent& event) {
    if (TBehavior* next = FirstEnabledBehaviorAfter(behavior))
        next->DoKeyEvent(event);
    else
        DoKeyEvent(event);
}

void TEventHandler::DoMenuCommand(CommandNumber command) {
    if (TEventHandler* next = GetNextHandler())
        next->HandleMenuCommand(command);
}

void TEventHandler::DoSetupMenus() {
    if (TEventHandler* next = GetNextHandler())
        next->HandleSetupMenus();
}

void TEventHandler::DoKeyEvent(const tKeyEvent& event) {
    if (TEventHandler* next = GetNextHandler())
        next->HandleKeyEvent(event);
}

void TEventHandler::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    if (TEventHandler* next = GetNextHandler())
        next->DoEvent(eventNumber, source);
}

bool TEventHandler::DoIdle(IdlePhase) { return false; }

namespace {

// Begin and end reach every idler that idles at all; the continuing phase only those due.
bool shouldIdle(CIdleTiming& timing, IdlePhase phase, UInt32 now) {
    if (phase != idleContinue)
        return !timing.IsNever();
    if (!timing.IsDue(now))
        return false;
    // Noted before the caller runs DoIdle, because the object that holds this timing may be freed
    // there. Begin and end leave the due time as it was.
    timing.NoteIdled(now);
    return true;
}

} // namespace

size_t TEventHandler::HandleIdle(IdlePhase phase, UInt32 now) {
    // A local weak copy, which can still be asked after the handler and its members are gone.
    const std::weak_ptr<const void> alive = fAlive;
    size_t idled = 0;
    // Iterates over a copy, since DoIdle may add or remove behaviours and so invalidate iterators
    // into fBehaviors. One added during the pass waits for the next pass.
    std::vector<TBehavior*> behaviors = GetBehaviors();
    for (TBehavior* behavior : behaviors) {
        // A behaviour removed by an earlier one in this pass is left alone.
        if (std::none_of(fBehaviors.begin(), fBehaviors.end(), [&](const auto& b) { return b.get() == behavior; }))
            continue;
        if (!behavior->IsEnabled() || !shouldIdle(behavior->fIdleTiming, phase, now))
            continue;
        ++idled;
        // Once the handler is freed, fBehaviors and fIdleTiming are gone too, so nothing but the
        // local count may be touched.
        if (behavior->DoIdle(phase) || alive.expired())
            return idled;
    }
    if (shouldIdle(fIdleTiming, phase, now)) {
        ++idled;
        // The result can be ignored: after this call only a local is read.
        DoIdle(phase);
    }
    return idled;
}

UInt32 TEventHandler::TicksUntilNextIdle(UInt32 now) const {
    UInt32 soonest = fIdleTiming.TicksUntilDue(now);
    for (const auto& behavior : fBehaviors)
        if (behavior->IsEnabled())
            soonest = std::min(soonest, behavior->fIdleTiming.TicksUntilDue(now));
    return soonest;
}

void TEventHandler::AddBehavior(std::unique_ptr<TBehavior> behavior) {
    if (!behavior)
        return;
    behavior->fOwner = this;
    fBehaviors.push_back(std::move(behavior));
}

std::unique_ptr<TBehavior> TEventHandler::RemoveBehavior(TBehavior* behavior) {
    auto it = std::find_if(fBehaviors.begin(), fBehaviors.end(), [&](const auto& b) { return b.get() == behavior; });
    if (it == fBehaviors.end())
        return nullptr;
    // Ownership is taken out first, as erasing the slot would otherwise destroy the behaviour.
    std::unique_ptr<TBehavior> removed = std::move(*it);
    fBehaviors.erase(it);
    removed->fOwner = nullptr;
    return removed;
}

TBehavior* TEventHandler::GetBehaviorWithIdentifier(OSType identifier) const {
    for (const auto& behavior : fBehaviors)
        if (behavior->GetIdentifier() == identifier)
            return behavior.get();
    return nullptr;
}

std::vector<TBehavior*> TEventHandler::GetBehaviors() const {
    std::vector<TBehavior*> behaviors;
    behaviors.reserve(fBehaviors.size());
    for (const auto& behavior : fBehaviors)
        behaviors.push_back(behavior.get());
    return behaviors;
}
