/*
 * Runs each task as a state machine: a pass calls the filter, then the operation the level names,
 * and that operation sets the level for the next pass. The dummyTaskClass overrides for starting,
 * pausing, resuming and ending do their panel and sound work, then call the base, which moves the
 * level. The runner marks its task threaded, so that one idle call makes one pass, and leaves the
 * idle list once the task is complete or in error.
 */
#include "platform/framework/CooperativeTasks.h"

#include "platform/framework/Application.h"
#include "platform/framework/KeyEvents.h"
#include "platform/toolbox/FourCharCode.h"

#include <string>

taskClass::~taskClass() { fComplete = true; }

namespace {

// Levels after which an unthreaded run must return: no operation of theirs moves the task on.
bool endsUnthreadedRun(SInt16 level) {
    switch (level) {
    case kTaskConstructed:
    case kTaskReady:
    case kTaskInitialized:
    case kTaskRunning:
    case kTaskFinishing:
    case kTaskResuming:
    case kTaskAborting:
        return false;
    default:
        return true; // paused, failed, complete, or a level nothing handles
    }
}

} // namespace

// A threaded task must be enabled to move at all, while an unthreaded one ignores fEnabled. A run
// without pause, abort or error goes through levels -1, 0, 1, 2, 7 and 12.
void taskClass::RunTask() {
    for (;;) {
        if ((fThreaded && !fEnabled) || fComplete)
            return;
        RunOnePass();
        if (fThreaded || fComplete || endsUnthreadedRun(fLevel))
            return;
    }
}

// The filter comes before the switch, so a level it sets is acted on in the same pass. The error
// check comes last, so a nonzero error overrides the level the operation chose.
void taskClass::RunOnePass() {
    TaskFilterProcess();
    switch (fLevel) {
    case kTaskConstructed:
        fLevel = kTaskReady;
        break;
    case kTaskReady:
        TaskInitialize();
        break;
    case kTaskInitialized:
        TaskStart();
        break;
    case kTaskRunning:
        TaskLoop();
        break;
    case kTaskFinishing:
        TaskComplete();
        break;
    case kTaskPaused:
        PauseTask();
        break;
    case kTaskResuming:
        ResumeTask();
        break;
    case kTaskAborting:
        AbortTask();
        break;
    default:
        break;
    }
    if (fError != 0)
        fLevel = kTaskError;
}

void taskClass::TaskInitialize() { fLevel = kTaskInitialized; }
void taskClass::TaskFilterProcess() {}
void taskClass::TaskStart() { fLevel = kTaskRunning; }
void taskClass::TaskLoop() {}

void taskClass::TaskComplete() {
    fLevel = kTaskComplete;
    fEnabled = false;
    fComplete = true;
}

// Setting fComplete makes RunTask stop here, so the level stays at kTaskFinishing and TaskComplete
// does not follow.
void taskClass::AbortTask() {
    fLevel = kTaskFinishing;
    fEnabled = false;
    fComplete = true;
}

void taskClass::PauseTask() { fLevel = kTaskPaused; }
void taskClass::ResumeTask() { fLevel = fResumeLevel; }

dummyTaskClass::dummyTaskClass(MTaskProgressPanel* panel, TickSource ticks)
    : fTicks(ticks ? std::move(ticks) : systemTickSource()), fPanel(panel) {}

void dummyTaskClass::ShowStatus(const char* text) {
    if (fPanel)
        fPanel->SetText(fourCC("txt2"), Str255::fromUtf8(text));
}

void dummyTaskClass::TaskInitialize() {
    fLastReportTicks = fTicks();
    if (fPanel)
        fPanel->Start(-1);
    taskClass::TaskInitialize();
}

// A pause request goes before an abort and works as a toggle. At level 2 it saves 2 and sets 8, so
// this same pass calls PauseTask; the next request sets 9, and ResumeTask brings back 2. Without
// the clearing, the following pass would toggle again.
void dummyTaskClass::TaskFilterProcess() {
    if (fPanel && fPanel->PauseRequested()) {
        if (GetTaskLevel() == kTaskPaused) {
            SetTaskLevel(kTaskResuming);
        } else {
            SetTaskResumeLevel(GetTaskLevel());
            SetTaskLevel(kTaskPaused);
        }
        fPanel->ClearPauseRequest();
    } else if (fAbortRequested) {
        SetTaskLevel(kTaskAborting);
    } else {
        taskClass::TaskFilterProcess();
    }
}

void dummyTaskClass::TaskStart() {
    ShowStatus("Starting up task…");
    taskClass::TaskStart();
}

// Passes that come too early return uncounted, so fPassCount counts reports, not passes: at 61
// ticks apart, the tenth comes at least 610 ticks after TaskInitialize.
void dummyTaskClass::TaskLoop() {
    const UInt32 now = fTicks();
    if (ticksSince(fLastReportTicks, now) < kReportTicks)
        return;
    fLastReportTicks = now;
    ++fPassCount;
    if (fPanel)
        fPanel->SetText(fourCC("txt1"), Str255(std::to_string(fPassCount)));
    if (fPassCount >= kDummyTaskReports)
        SetTaskLevel(kTaskFinishing);
}

void dummyTaskClass::TaskComplete() {
    SysBeep(1);
    SysBeep(1);
    ShowStatus("Task Completed 100%…");
    if (fPanel)
        fPanel->Stop();
    taskClass::TaskComplete();
}

void dummyTaskClass::AbortTask() {
    SysBeep(1);
    ShowStatus("Aborting… Please Wait…");
    if (fPanel)
        fPanel->Stop();
    taskClass::AbortTask();
}

void dummyTaskClass::PauseTask() {
    ShowStatus("Pausing…");
    if (fPanel)
        fPanel->Pause();
    taskClass::PauseTask();
}

void dummyTaskClass::ResumeTask() {
    ShowStatus("Resuming…");
    if (fPanel)
        fPanel->Continue();
    taskClass::ResumeTask();
}

// Ends at kTaskComplete with the completion beeps and text, where the inherited abort would stop
// at kTaskFinishing.
void TResizeTaskClass::AbortTask() { dummyTaskClass::TaskComplete(); }

TCooperativeTaskRunner::TCooperativeTaskRunner(taskClass* task, UInt32 sliceTicks) : fTask(task) {
    // Both flags are needed, since RunTask returns at once for a task that is threaded but not
    // enabled.
    if (fTask) {
        fTask->SetTaskIsThreaded(1);
        fTask->SetTaskIsEnabled(1);
    }
    SetIdleFreq(sliceTicks);
    if (gApplication)
        gApplication->InstallCohandler(this, true);
}

TCooperativeTaskRunner::~TCooperativeTaskRunner() {
    if (gApplication)
        gApplication->InstallCohandler(this, false);
}

// The error level is tested by itself because a failed pass does not set fComplete.
bool TCooperativeTaskRunner::IsFinished() const {
    return !fTask || fTask->GetTaskIsComplete() || fTask->GetTaskLevel() == kTaskError;
}

bool TCooperativeTaskRunner::DoIdle(IdlePhase phase) {
    if (phase != idleContinue)
        return false;
    if (!IsFinished())
        fTask->RunTask();
    // Asked again because the pass just made may have ended the task. A runner without a task
    // counts as finished and leaves on its first idleContinue.
    if (IsFinished()) {
        SetIdleFreq(kMaxIdleTime);
        if (gApplication)
            gApplication->InstallCohandler(this, false);
    }
    return false;
}
