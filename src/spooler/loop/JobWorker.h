#pragma once
// The one job worker: passes until shutdown, each one step of the job task manager when the loop
// is active, then the caller's between-passes work (event handling, or a short rest when
// headless). A single caller steps the manager, so its state needs no locks; pausing only makes
// the passes skip the step, and a paused job resumes where it stopped.

#include <functional>

class TPrintJobTaskManager;

void runJobWorker(TPrintJobTaskManager& manager, const std::function<bool()>& shutdownRequested,
                  const std::function<void()>& betweenPasses);
