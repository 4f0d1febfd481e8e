#pragma once
// The one job worker: passes until shutdown, each one step of the job task manager when the loop
// is active, then the caller's between-passes work (event handling, or a short rest when
// headless). A single caller steps the manager, so its state needs no locks; pausing only makes
// the passes skip the step, and a paused job resumes where it stopped.
//
// A program whose event loop drives the passes (the spooler on a display) calls jobWorkerPass
// from its idle time and idles again after jobWorkerRest; the headless run loops over the same
// pass and sleeps the same rest.

#include <chrono>
#include <functional>

class TPrintJobTaskManager;

// One pass: a step when the loop is active.
void jobWorkerPass(TPrintJobTaskManager& manager);
// How long to rest after a pass: none while a job's steps follow one another; between jobs, and
// while the loop is paused, a short rest.
std::chrono::milliseconds jobWorkerRest(const TPrintJobTaskManager& manager);

void runJobWorker(TPrintJobTaskManager& manager, const std::function<bool()>& shutdownRequested,
                  const std::function<void()>& betweenPasses);
