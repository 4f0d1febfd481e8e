#pragma once
// Cooperative tasks: long jobs that advance in passes. A task carries a level (its state),
// flags and an error code; each pass of RunTask runs the one operation its level names. An
// unthreaded task runs its passes in one call; a threaded one does one pass per call, and a
// TCooperativeTaskRunner gives it those calls from the application's idle time, so the task
// shares the event thread with everything else.
//
// An unthreaded run also returns when a pass leaves the task paused (level 8) or failed
// (level 11): neither level has an operation that would ever end it.

#include "platform/framework/EventHandler.h"
#include "platform/framework/TickSource.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <memory>

enum : SInt16 {
    kTaskConstructed = -1,
    kTaskReady = 0,
    kTaskInitialized = 1,
    kTaskRunning = 2,
    kTaskFinishing = 7,
    kTaskPaused = 8,
    kTaskResuming = 9,
    kTaskAborting = 10,
    kTaskError = 11,
    kTaskComplete = 12,
};

class taskClass {
public:
    taskClass() = default;
    // Marks the task complete, so a runner that still holds it lets go.
    virtual ~taskClass();
    taskClass(const taskClass&) = delete;
    taskClass& operator=(const taskClass&) = delete;

    // Performs passes until the task stops (see above); a threaded task performs one.
    virtual void RunTask();

    // The boolean setters store whether the value equals 1 and answer what they stored.
    bool SetTaskIsEnabled(short value) { return fEnabled = (value == 1); }
    bool SetTaskIsThreaded(short value) { return fThreaded = (value == 1); }
    bool SetTaskIsComplete(short value) { return fComplete = (value == 1); }
    SInt16 SetTaskLevel(SInt16 level) { return fLevel = level; }
    SInt16 SetTaskResumeLevel(SInt16 level) { return fResumeLevel = level; }
    SInt16 SetTaskError(SInt16 error) { return fError = error; }

    bool GetTaskIsEnabled() const { return fEnabled; }
    bool GetTaskIsThreaded() const { return fThreaded; }
    bool GetTaskIsComplete() const { return fComplete; }
    SInt16 GetTaskLevel() const { return fLevel; }
    SInt16 GetTaskResumeLevel() const { return fResumeLevel; }
    SInt16 GetTaskError() const { return fError; }

protected:
    virtual void TaskInitialize();
    virtual void TaskFilterProcess();
    virtual void TaskStart();
    virtual void TaskLoop();
    virtual void TaskComplete();
    virtual void AbortTask();
    virtual void PauseTask();
    virtual void ResumeTask();

private:
    // One pass: the filter, the level's operation, the error check.
    void RunOnePass();

    bool fEnabled = false;
    bool fThreaded = false;
    bool fComplete = false;
    SInt16 fLevel = kTaskConstructed;
    SInt16 fResumeLevel = kTaskConstructed;
    SInt16 fError = 0;
};

// The progress panel a demonstration task reports into; the progress view implements it when
// the windows come, tests record it.
class MTaskProgressPanel {
public:
    virtual ~MTaskProgressPanel() = default;
    // Text item 'txt1' or 'txt2', redrawn at once.
    virtual void SetText(OSType item, const Str255& text) = 0;
    // -1: indeterminate.
    virtual void Start(long max) = 0;
    virtual void Continue() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // Whether the operator pressed Pause since the request was last cleared.
    virtual bool PauseRequested() const = 0;
    virtual void ClearPauseRequest() = 0;
};

// A demonstration task: reports a pass count into its panel about once a second. It finishes
// on its own after kDummyTaskReports reports, so that it also ends when run unthreaded.
class dummyTaskClass : public taskClass {
public:
    static constexpr long kDummyTaskReports = 10;
    static constexpr UInt32 kReportTicks = 61;

    // The panel is not owned and may be null.
    explicit dummyTaskClass(MTaskProgressPanel* panel, TickSource ticks = {});

    void RequestAbort() { fAbortRequested = true; }
    long GetPassCount() const { return fPassCount; }

protected:
    void TaskInitialize() override;
    void TaskFilterProcess() override;
    void TaskStart() override;
    void TaskLoop() override;
    void TaskComplete() override;
    void AbortTask() override;
    void PauseTask() override;
    void ResumeTask() override;

    void ShowStatus(const char* text);
    MTaskProgressPanel* GetPanel() const { return fPanel; }

private:
    TickSource fTicks;
    UInt32 fLastReportTicks = 0;
    MTaskProgressPanel* fPanel;
    long fPassCount = 0;
    bool fAbortRequested = false;
};

// The resize task of the developer test window: an aborted run ends as a completed one.
class TResizeTaskClass : public dummyTaskClass {
public:
    using dummyTaskClass::dummyTaskClass;

protected:
    void AbortTask() override;
};

// Runs a threaded task one pass per idle pass of the application until the task is complete or
// has failed, then takes itself off the idle list. Enables and marks the task threaded.
class TCooperativeTaskRunner : public TEventHandler {
public:
    // `task` is not owned and must outlive the runner; `sliceTicks` is the idle frequency.
    explicit TCooperativeTaskRunner(taskClass* task, UInt32 sliceTicks = 0);
    ~TCooperativeTaskRunner() override;

    bool IsFinished() const;
    bool DoIdle(IdlePhase phase) override;

private:
    taskClass* fTask;
};
