#include "windows/framework/TickPulse.h"

#include "platform/framework/Application.h"
#include "platform/framework/TickSource.h"
#include "windows/framework/Widgets.h"

#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

constexpr int kTickMilliseconds = 1000 / 60;

std::vector<CTickPulse*>& running() {
    static std::vector<CTickPulse*> pulses;
    return pulses;
}

} // namespace

CTickPulse::CTickPulse(std::function<void()> work) : fWork(std::move(work)) {}

CTickPulse::~CTickPulse() { Stop(); }

void CTickPulse::Start() {
    if (fRunning)
        return;
    fRunning = true;
    running().push_back(this);
    if (!fTimer) {
        fTimer = std::make_unique<QTimer>();
        fTimer->setInterval(kTickMilliseconds);
        QObject::connect(fTimer.get(), &QTimer::timeout, [this] { Pulse(); });
    }
    fTimer->start();
}

void CTickPulse::Stop() {
    if (!fRunning)
        return;
    fRunning = false;
    std::erase(running(), this);
    if (fTimer)
        fTimer->stop();
}

void CTickPulse::Pulse() {
    if (!fRunning)
        return;
    // The work may free this pulse (a tracker that ends): it runs on a copy.
    const std::function<void()> work = fWork;
    runAsEvent(work);
}

UInt32 currentTicks() {
    if (gApplication)
        return gApplication->Now();
    static const TickSource system = systemTickSource();
    return system();
}

void pulseTickTimers() {
    // A pulse may stop others or start new ones: pulse those running now that still run.
    const std::vector<CTickPulse*> now = running();
    for (CTickPulse* pulse : now)
        if (std::find(running().begin(), running().end(), pulse) != running().end())
            pulse->Pulse();
}
