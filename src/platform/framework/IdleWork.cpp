/*
 * Passes idle phases to the installed handlers and reports how long the caller may wait before the
 * next one is due. Begin, continue and end all go through SendPhase, which works on a snapshot of
 * the list so that handlers may change it while idling.
 */
#include "platform/framework/IdleWork.h"

#include <algorithm>

TIdleScheduler::TIdleScheduler(TickSource ticks) : fTicks(std::move(ticks)) {
    // An empty source is replaced because Now calls it without a check.
    if (!fTicks)
        fTicks = systemTickSource();
}

void TIdleScheduler::SetTickSource(TickSource ticks) { fTicks = ticks ? std::move(ticks) : systemTickSource(); }

UInt32 TIdleScheduler::Now() const { return fTicks(); }

void TIdleScheduler::InstallIdler(TEventHandler* handler) {
    if (handler && !IsInstalled(handler))
        fIdlers.push_back(handler->Reference());
}

void TIdleScheduler::RemoveIdler(TEventHandler* handler) {
    std::erase_if(fIdlers, [&](const CHandlerRef& ref) { return !ref || ref.get() == handler; });
}

bool TIdleScheduler::IsInstalled(const TEventHandler* handler) const {
    return std::any_of(fIdlers.begin(), fIdlers.end(), [&](const CHandlerRef& ref) { return ref.get() == handler; });
}

std::vector<TEventHandler*> TIdleScheduler::LiveIdlers() {
    // Dead references go first, so the pointers returned are not null. They hold only until a
    // handler is freed, hence SendPhase turns them back into references at once.
    std::erase_if(fIdlers, [](const CHandlerRef& ref) { return !ref; });
    std::vector<TEventHandler*> live;
    for (const CHandlerRef& ref : fIdlers)
        live.push_back(ref.get());
    return live;
}

size_t TIdleScheduler::SendPhase(IdlePhase phase) {
    // The clock is read once, so the whole pass measures against the same tick.
    const UInt32 now = Now();
    // References are taken first: a handler may install, remove or free handlers while idling.
    std::vector<CHandlerRef> refs;
    for (TEventHandler* handler : LiveIdlers())
        refs.push_back(handler->Reference());
    size_t idled = 0;
    // A handler freed or removed earlier in this pass is skipped; one installed during it waits
    // for the next phase.
    for (const CHandlerRef& ref : refs)
        if (TEventHandler* handler = ref.get(); handler && IsInstalled(handler))
            idled += handler->HandleIdle(phase, now);
    return idled;
}

void TIdleScheduler::BeginIdle() {
    if (fIdling)
        return;
    // Set before sending, so a handler that calls BeginIdle again during the phase does not send
    // it twice.
    fIdling = true;
    SendPhase(idleBegin);
}

void TIdleScheduler::EndIdle() {
    if (!fIdling)
        return;
    fIdling = false;
    SendPhase(idleEnd);
}

size_t TIdleScheduler::RunIdlePass() {
    BeginIdle();
    return SendPhase(idleContinue);
}

UInt32 TIdleScheduler::TicksUntilNextIdle() const {
    const UInt32 now = Now();
    UInt32 soonest = kMaxIdleTime;
    for (const CHandlerRef& ref : fIdlers)
        if (TEventHandler* handler = ref.get())
            soonest = std::min(soonest, handler->TicksUntilNextIdle(now));
    return soonest;
}
