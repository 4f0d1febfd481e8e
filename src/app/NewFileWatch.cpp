#include "app/NewFileWatch.h"

#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QString>

struct CNewFileWatch::tWatcher {
    QFileSystemWatcher watcher;
};

CNewFileWatch::CNewFileWatch() = default;

CNewFileWatch::~CNewFileWatch() = default;

void CNewFileWatch::Watch(const std::filesystem::path& folder) {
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

bool CNewFileWatch::IsWatching() const { return fWatcher && !fWatcher->watcher.directories().isEmpty(); }

bool CNewFileWatch::ShouldPoll(UInt32 nowTicks, bool filesPending) const {
    return fChanged || filesPending || !IsWatching() || nowTicks - fLastPoll >= kFallbackPollTicks;
}

void CNewFileWatch::Polled(UInt32 nowTicks) {
    fChanged = false;
    fLastPoll = nowTicks;
}
