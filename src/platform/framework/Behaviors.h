#pragma once
// Behaviours: small objects attached to an event handler that see its menu commands, menu set-up,
// keys and idle before the handler does (balloons, the slide-show timer, preference handling).
// A behaviour's default operations pass everything on, so an override handles what it knows and
// calls the base for the rest. It idles at its own frequency, apart from its owner's.

#include "platform/framework/EventHandler.h"

class TBehavior {
public:
    explicit TBehavior(OSType identifier = 0) : fIdentifier(identifier) {}
    virtual ~TBehavior() = default;
    TBehavior(const TBehavior&) = delete;
    TBehavior& operator=(const TBehavior&) = delete;

    OSType GetIdentifier() const { return fIdentifier; }
    // The handler it is attached to; null while detached.
    TEventHandler* GetOwner() const { return fOwner; }

    // A disabled behaviour is passed over by commands, keys and idle.
    bool IsEnabled() const { return fEnabled; }
    void SetEnable(bool enabled) { fEnabled = enabled; }

    virtual void DoMenuCommand(CommandNumber command);
    virtual void DoSetupMenus();
    virtual void DoKeyEvent(const tKeyEvent& event);
    // Answers true when the behaviour's owner was freed during the pass.
    virtual bool DoIdle(IdlePhase phase);

    UInt32 GetIdleFreq() const { return fIdleTiming.GetFrequency(); }
    void SetIdleFreq(UInt32 ticks) { fIdleTiming.SetFrequency(ticks); }

private:
    friend class TEventHandler;
    OSType fIdentifier;
    TEventHandler* fOwner = nullptr;
    bool fEnabled = true;
    CIdleTiming fIdleTiming;
};
