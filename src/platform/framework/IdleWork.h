#pragma once
// The idle scheduler: the handlers that get idle time (the application first, then the
// cohandlers installed after it), the phase of the current stretch of idle time, and the clock
// that decides whether a handler is due. Each handler and behaviour idles at its own frequency in
// ticks (EventHandler.h); the scheduler only walks them. Handlers destroyed while installed are
// dropped on the next pass.

#include "platform/framework/EventHandler.h"
#include "platform/framework/TickSource.h"

#include <vector>

class TIdleScheduler {
public:
    explicit TIdleScheduler(TickSource ticks = systemTickSource());

    void SetTickSource(TickSource ticks);
    UInt32 Now() const;

    // Installing twice keeps one entry; null is ignored.
    void InstallIdler(TEventHandler* handler);
    void RemoveIdler(TEventHandler* handler);
    bool IsInstalled(const TEventHandler* handler) const;

    // Between BeginIdle and EndIdle the program is idle; each sends its phase once.
    bool IsIdling() const { return fIdling; }
    void BeginIdle();
    void EndIdle();
    // One continuing pass over the handlers that are due; answers how many idled (the handlers
    // and behaviours together). Begins the idle time first when it has not begun.
    size_t RunIdlePass();

    // Ticks until some installed handler is due; kMaxIdleTime when none ever is.
    UInt32 TicksUntilNextIdle() const;

private:
    size_t SendPhase(IdlePhase phase);
    std::vector<TEventHandler*> LiveIdlers();

    TickSource fTicks;
    std::vector<CHandlerRef> fIdlers;
    bool fIdling = false;
};
