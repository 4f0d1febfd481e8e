#pragma once
// Tells the idle pass when the folder a running sitting takes its captures from has changed,
// through the kernel's notifications (QFileSystemWatcher over inotify), so that an idle pass
// with nothing new does no file work. Without notifications (no event loop running, a folder the
// kernel cannot watch) every pass polls, as the poll alone would. Files still being written
// change no folder entry, so while the handler waits for such files every pass polls too, and a
// slow fallback poll covers notifications that never come (network volumes).
// With an event loop, a change of the folder and the moment a settling file's quiet time ends
// also call the wake-up at once, so that the capture need not wait for the next idle pass.

#include "platform/toolbox/MacTypes.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

// The fallback poll's interval, in ticks (1/60 s).
inline constexpr UInt32 kFallbackPollTicks = 120;

class CNewFileWatch {
public:
    CNewFileWatch();
    ~CNewFileWatch();
    CNewFileWatch(const CNewFileWatch&) = delete;
    CNewFileWatch& operator=(const CNewFileWatch&) = delete;

    // Watches the folder, replacing the one watched; the first pass after a change of folder
    // polls. An empty path stops watching.
    void Watch(const std::filesystem::path& folder);
    const std::filesystem::path& WatchedFolder() const { return fFolder; }
    // Whether the kernel reports changes of the folder.
    bool IsWatching() const;

    // Whether the pass polls now: the folder changed since the last poll, it is not watched,
    // files are still pending, or the fallback interval has passed.
    bool ShouldPoll(UInt32 nowTicks, bool filesPending) const;
    // The pass polled: changes seen so far are taken.
    void Polled(UInt32 nowTicks);

    // Called by the notification (and tests): the folder changed; the wake-up is called soon.
    void NoteChanged();

    // What is called, from the event loop, when the folder changed or a re-check is due.
    void SetWakeUp(std::function<void()> wakeUp) { fWakeUp = std::move(wakeUp); }
    // Calls the wake-up `delay` from now (at once when it is not positive), or sooner when an
    // earlier one is pending; nothing without an event loop.
    void WakeUpIn(std::chrono::milliseconds delay);

private:
    struct tWatcher;
    struct tWakeTimer;
    std::unique_ptr<tWatcher> fWatcher;
    std::unique_ptr<tWakeTimer> fWakeTimer;
    std::function<void()> fWakeUp;
    std::filesystem::path fFolder;
    bool fChanged = true;
    UInt32 fLastPoll = 0;
};
