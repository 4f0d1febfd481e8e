/*
 * Two routes lead to one poll of the running sitting: the framework's periodic DoIdle, and
 * PollNow, which fWatch calls from the event loop between passes. Both hold fInIdle while they
 * work, so an alert that runs the event loop in the middle of a poll cannot start a second one,
 * and both leave the sitting alone while the main window is shown. For a hot-folder handler fWatch
 * decides whether the folder is read at all; other handlers are asked each time.
 */
#include "app/IdlePass.h"

#include "app/CurrentInputHandler.h"
#include "app/StationShell.h"
#include "app/StationWindows.h"
#include "capture/DummyCameraHandler.h"
#include "capture/FileSettling.h"
#include "capture/SittingResume.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Application.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/general/SlideShowSettings.h"
#include "printing/queue/PrintQueue.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/LogFile.h"

#include <filesystem>

namespace {

// Resets a flag on every way out of the pass.
class CIdleGuard {
public:
    // The destructor writes false rather than the earlier value, so a guard is taken only on a
    // flag known to be clear: fInIdle is tested first, and fPolling is set only under fInIdle.
    explicit CIdleGuard(bool& flag) : fFlag(flag) { fFlag = true; }
    ~CIdleGuard() { fFlag = false; }
    CIdleGuard(const CIdleGuard&) = delete;
    CIdleGuard& operator=(const CIdleGuard&) = delete;

private:
    bool& fFlag;
};

} // namespace

TApplicationIdle::TApplicationIdle(TStationShell& shell) : fShell(shell) {
    fWatch.SetWakeUp([this] { PollNow(); });
}

TVORNFileHandler* TApplicationIdle::sittingToPoll() const {
    TVORNFileHandler* handler = getCurrentInputHandler();
    return handler && fShell.TakesCaptures() && fShell.CheckForNewFiles() && handler->IsStartSitting() ? handler
                                                                                                         : nullptr;
}

void TApplicationIdle::PollNow() {
    // A wake-up refused here is not lost: fWatch still holds its change mark, or the capture still
    // counts as pending, so the next pass polls.
    if (fInIdle || (gApplication && gApplication->IsHandlingEvent()))
        return;
    const CIdleGuard guard(fInIdle);
    if (stationWindows().MainWindowShown())
        return;
    if (TVORNFileHandler* handler = sittingToPoll())
        pollRunningSitting(*handler);
}

bool TApplicationIdle::DoIdle(IdlePhase phase) {
    if (phase != idleContinue || fInIdle)
        return false;
    const CIdleGuard guard(fInIdle);
    MStationWindows& windows = stationWindows();

    if (windows.MainWindowShown()) {
        // A review window beside a shown main window is a state the commands never make; it is
        // noted once in the log rather than announced on every pass.
        if (windows.ReviewWindowExists() && !fReportedWindowState) {
            writeToLogFile("Idle: the review window is open while the main window is shown.");
            fReportedWindowState = true;
        }
    } else {
        if (windows.FindWindowWithIdentifier(kMarchingAntsWindowID))
            windows.AdvanceMarchingAnts();
        if (getPrintQueue().IsRunning())
            getPrintQueue().DoIdleQueue();
        if (TVORNFileHandler* handler = sittingToPoll())
            pollRunningSitting(*handler);
    }
    slideShowTimer();
    return false;
}

void TApplicationIdle::pollRunningSitting(TVORNFileHandler& handler) {
    // Kept apart from fInIdle, which also covers the print queue and the slide show:
    // TPhotoStation::Close reads this flag and refuses to destroy the handler under a running
    // poll.
    const CIdleGuard polling(fPolling);
    auto* hotFolderHandler = dynamic_cast<TDummyCameraHandler*>(&handler);
    if (!hotFolderHandler) {
        handler.Check4NewFiles();
        handler.CheckIfNeedToPrint();
        return;
    }
    const FSSpec& sitting = handler.GetStartSittingFSSpec();
    // Done once for each handler and sitting folder, and before the first check for new files. The
    // generation is compared as well as the pointer, because a new handler may be allocated at the
    // address of a destroyed one.
    if (fResumedHandler != &handler || fResumedGeneration != inputHandlerGeneration() ||
        fResumedVolume != sitting.vRefNum || fResumedFolder != sitting.parID) {
        rememberCapturesAlreadyInSitting(*hotFolderHandler);
        fResumedHandler = &handler;
        fResumedGeneration = inputHandlerGeneration();
        fResumedVolume = sitting.vRefNum;
        fResumedFolder = sitting.parID;
    }
    const FSSpec& hot = handler.GetHotFolderFSSpec();
    std::filesystem::path hotFolder;
    // A folder without a path leaves the watch empty, and ShouldPoll then answers true on every
    // pass.
    if (pathForFolder(hot.vRefNum, hot.parID, &hotFolder) != noErr)
        hotFolder.clear();
    fWatch.Watch(hotFolder);
    const UInt32 now = TickCount();
    if (fWatch.ShouldPoll(now, hotFolderHandler->GetSettler().PendingCount() > 0)) {
        // Marked before the check, so that a change reported while the check runs sets the mark
        // again and is polled later.
        fWatch.Polled(now);
        handler.Check4NewFiles();
        // A capture seen settling is looked at again the moment it may have settled.
        if (const auto due = hotFolderHandler->GetSettler().NextCheck())
            fWatch.WakeUpIn(std::chrono::ceil<std::chrono::milliseconds>(*due - captureNow()));
    }
    handler.CheckIfNeedToPrint();
}

void TApplicationIdle::slideShowTimer() {
    const tSlideShowPrefStruct& slideShow = *getMySlideShowPrefs();
    MStationWindows& windows = stationWindows();
    if (slideShow.autoStart == 0 || !windows.ReviewWindowIsActive() || windows.IsSlideShowActive())
        return;
    const UInt32 now = TickCount();
    if (const Point mouse = windows.MousePosition(); mouse != fLastMousePoint) {
        fLastMousePoint = mouse;
        fLastMouseMoveTicks = now;
    }
    // Ticks are sixtieths of a second: a delay of 5 gives 300, and the show starts at the first
    // pass more than 300 ticks after the last movement seen. The unsigned difference stays right
    // when the tick count wraps.
    if (now - fLastMouseMoveTicks > UInt32(slideShow.autoStartDelay) * 60)
        windows.StartSlideShow();
}
