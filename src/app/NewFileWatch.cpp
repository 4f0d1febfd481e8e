/*
 * Combines a folder watcher and a single-shot timer, both ending in the same wake-up callback. A
 * notification sets fChanged and asks for a wake-up; the owner then asks ShouldPoll and calls
 * Polled, which clears the mark.
 */
#include "app/NewFileWatch.h"

#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QString>
#include <QTimer>

#include <algorithm>

struct CNewFileWatch::tWatcher {
    QFileSystemWatcher watcher;
};

struct CNewFileWatch::tWakeTimer {
    QTimer timer;
};

CNewFileWatch::CNewFileWatch() = default;

CNewFileWatch::~CNewFileWatch() = default;

void CNewFileWatch::Watch(const std::filesystem::path& folder) {
    // A folder whose watch failed has no fWatcher, so each later call with it tries again.
    if (folder == fFolder && (fWatcher || folder.empty()))
        return;
    fWatcher.reset();
    fFolder = folder;
    fChanged = true;
    // Notifications arrive through the event loop; without one, polling is all there is.
    if (folder.empty() || !QCoreApplication::instance())
        return;
    auto watcher = std::make_unique<tWatcher>();
    if (!watcher->watcher.addPath(QString::fromStdString(folder.string())))
        return;
    QObject::connect(&watcher->watcher, &QFileSystemWatcher::directoryChanged, [this] { NoteChanged(); });
    fWatcher = std::move(watcher);
}

// Qt drops a directory from its list once it is deleted, so an existing watcher alone does not
// prove that notifications will come.
bool CNewFileWatch::IsWatching() const { return fWatcher && !fWatcher->watcher.directories().isEmpty(); }

bool CNewFileWatch::ShouldPoll(UInt32 nowTicks, bool filesPending) const {
    return fChanged || filesPending || !IsWatching() || nowTicks - fLastPoll >= kFallbackPollTicks;
}

void CNewFileWatch::NoteChanged() {
    fChanged = true;
    WakeUpIn(std::chrono::milliseconds(0));
}

void CNewFileWatch::WakeUpIn(std::chrono::milliseconds delay) {
    if (!fWakeUp || !QCoreApplication::instance())
        return;
    if (!fWakeTimer) {
        fWakeTimer = std::make_unique<tWakeTimer>();
        fWakeTimer->timer.setSingleShot(true);
        fWakeTimer->timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&fWakeTimer->timer, &QTimer::timeout, [this] {
            if (fWakeUp)
                fWakeUp();
        });
    }
    const int ms = int(std::max<std::chrono::milliseconds::rep>(0, delay.count()));
    QTimer& timer = fWakeTimer->timer;
    // The earlier moment wins: with 200 ms left, a request for 500 is ignored, while one for 0
    // restarts the timer. An early wake-up does no harm, since the poll asks for the next one
    // itself.
    if (timer.isActive() && timer.remainingTime() <= ms)
        return;
    timer.start(ms);
}

void CNewFileWatch::Polled(UInt32 nowTicks) {
    fChanged = false;
    fLastPoll = nowTicks;
}
