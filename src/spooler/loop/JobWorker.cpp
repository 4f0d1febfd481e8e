/*
 * Runs the job manager one step per pass and, from the state that step left, says how long a
 * caller may wait before the next.
 */
#include "spooler/loop/JobWorker.h"

#include "spooler/loop/JobTaskManager.h"

void jobWorkerPass(TPrintJobTaskManager& manager) { manager.Step(); }

std::chrono::milliseconds jobWorkerRest(const TPrintJobTaskManager& manager) {
    const bool stepsFollow = manager.IsActive() && manager.TaskState() != tTaskState::nextJob;
    return stepsFollow ? std::chrono::milliseconds(0) : std::chrono::milliseconds(250);
}

void runJobWorker(TPrintJobTaskManager& manager, const std::function<bool()>& shutdownRequested,
                  const std::function<void()>& betweenPasses) {
    // Shutdown is asked for only between passes, so a step under way always finishes first.
    while (!shutdownRequested()) {
        jobWorkerPass(manager);
        if (betweenPasses)
            betweenPasses();
    }
}
