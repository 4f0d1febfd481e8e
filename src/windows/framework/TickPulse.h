#pragma once
// A pulse about every tick (1/60 s) while something is held: what a press-and-hold or a
// hold-to-repeat watches instead of waiting on the event thread. A Qt timer drives it, so the
// event loop stays free; each pulse is one event of the application. The time is the
// application's clock (TApplication::Now), so a test that drives that clock calls
// pulseTickTimers() after moving it rather than waiting.

#include "platform/toolbox/MacTypes.h"

#include <functional>
#include <memory>

class QTimer;

class CTickPulse {
public:
    explicit CTickPulse(std::function<void()> work);
    ~CTickPulse();
    CTickPulse(const CTickPulse&) = delete;
    CTickPulse& operator=(const CTickPulse&) = delete;

    void Start();
    void Stop();
    bool IsRunning() const { return fRunning; }
    // One pulse now, as the timer gives it.
    void Pulse();

private:
    std::function<void()> fWork;
    std::unique_ptr<QTimer> fTimer;
    bool fRunning = false;
};

// The application's clock in ticks (the system's when there is no application).
UInt32 currentTicks();
// One pulse of every running tick pulse, in the order they started.
void pulseTickTimers();
