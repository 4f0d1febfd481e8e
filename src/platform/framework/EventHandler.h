#pragma once
// The event handler: the common base of the application, windows and views. Handlers form a
// chain through their next handler (view → window → application); a menu command, a menu set-up
// or a key goes first to the handler's enabled behaviours, in the order they were added, then to
// the handler itself, and whatever a handler does not take it passes up the chain by calling the
// base operation. Each handler and each behaviour idles at its own frequency (IdleWork.h).
//
// Handlers are referred to weakly (CHandlerRef) wherever work may reach them later, so a
// handler that is destroyed first simply receives nothing.

#include "platform/framework/IdleTiming.h"
#include "platform/framework/KeyEvents.h"
#include "platform/toolbox/MacTypes.h"

#include <memory>
#include <vector>

using CommandNumber = long;
// The program's own event numbers: what a control reports to its window (a button pressed, a
// popup item chosen).
using EventNumber = long;

// The framework's own command numbers.
enum : CommandNumber {
    cNoCommand = 0,
    cQuit = 36,
    cUndo = 101,
    cRedo = 102,
};

// The phases of one stretch of idle time: it begins when no event is waiting, continues in
// passes at each handler's frequency, and ends when the next event comes.
enum IdlePhase : short {
    idleBegin = 0,
    idleContinue = 1,
    idleEnd = 2,
};

class TEventHandler;
class TBehavior;

// A reference to a handler that reads as null once the handler is destroyed.
class CHandlerRef {
public:
    CHandlerRef() = default;
    TEventHandler* get() const { return fAlive.expired() ? nullptr : fHandler; }
    explicit operator bool() const { return get() != nullptr; }

private:
    friend class TEventHandler;
    CHandlerRef(TEventHandler* handler, std::weak_ptr<const void> alive)
        : fHandler(handler), fAlive(std::move(alive)) {}

    TEventHandler* fHandler = nullptr;
    std::weak_ptr<const void> fAlive;
};

class TEventHandler {
public:
    TEventHandler();
    virtual ~TEventHandler();
    TEventHandler(const TEventHandler&) = delete;
    TEventHandler& operator=(const TEventHandler&) = delete;

    CHandlerRef Reference() const { return CHandlerRef(const_cast<TEventHandler*>(this), fAlive); }

    // The next handler in the chain (not owned); null at the end of the chain.
    TEventHandler* GetNextHandler() const { return fNextHandler.get(); }
    void SetNextHandler(TEventHandler* handler);

    // Menu commands: the entries a menu choice reaches (behaviours first).
    void HandleMenuCommand(CommandNumber command);
    void HandleSetupMenus();
    void HandleKeyEvent(const tKeyEvent& event);

    // Overridden by handlers that act on commands; the base passes the command up the chain.
    virtual void DoMenuCommand(CommandNumber command);
    // Overridden to enable commands (CommandEnabling.h); the base lets the rest of the chain
    // enable theirs first, so an override calls it before enabling its own.
    virtual void DoSetupMenus();
    virtual void DoKeyEvent(const tKeyEvent& event);
    // A key pressed with the command key (Control on this platform) that no menu shortcut took;
    // the base passes it up the chain.
    virtual void DoCommandKeyEvent(const tKeyEvent& event);
    // An event from `source` (a control and the views around it react by its identifier); the
    // base passes it up the chain with the same source.
    virtual void DoEvent(EventNumber eventNumber, TEventHandler* source);

    // Idle at this handler's frequency; answers true when the handler freed itself during the
    // pass. The base does nothing.
    virtual bool DoIdle(IdlePhase phase);
    UInt32 GetIdleFreq() const { return fIdleTiming.GetFrequency(); }
    void SetIdleFreq(UInt32 ticks) { fIdleTiming.SetFrequency(ticks); }

    // One idle phase for the handler and its behaviours, each that is due by its own frequency
    // (begin and end go to all that idle at all); answers how many of them idled.
    size_t HandleIdle(IdlePhase phase, UInt32 now);
    // Ticks until the handler or one of its behaviours is due; kMaxIdleTime for never.
    UInt32 TicksUntilNextIdle(UInt32 now) const;

    // Behaviours are owned by their handler and freed with it.
    void AddBehavior(std::unique_ptr<TBehavior> behavior);
    std::unique_ptr<TBehavior> RemoveBehavior(TBehavior* behavior);
    TBehavior* GetBehaviorWithIdentifier(OSType identifier) const;
    // The behaviours in the order they were added.
    std::vector<TBehavior*> GetBehaviors() const;

private:
    friend class TBehavior;
    // A behaviour's default operations hand over to the next enabled behaviour, then the owner.
    void PassMenuCommandAfter(const TBehavior* behavior, CommandNumber command);
    void PassSetupMenusAfter(const TBehavior* behavior);
    void PassKeyEventAfter(const TBehavior* behavior, const tKeyEvent& event);
    TBehavior* FirstEnabledBehaviorAfter(const TBehavior* behavior) const;

    std::shared_ptr<const void> fAlive;
    CHandlerRef fNextHandler;
    CIdleTiming fIdleTiming;
    std::vector<std::unique_ptr<TBehavior>> fBehaviors;
};
