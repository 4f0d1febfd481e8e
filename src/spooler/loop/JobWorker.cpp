#include "spooler/loop/JobWorker.h"

#include "spooler/loop/JobTaskManager.h"

void runJobWorker(TPrintJobTaskManager& manager, const std::function<bool()>& shutdownRequested,
                  const std::function<void()>& betweenPasses) {
    while (!shutdownRequested()) {
        manager.Step();
        if (betweenPasses)
            betweenPasses();
    }
}
