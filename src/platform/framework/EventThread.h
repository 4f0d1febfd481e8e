#pragma once
// Long work off the event thread. runOffEventThread runs a piece of work on a thread of its own
// while the event thread keeps handling events (the progress window's Stop, redraws), and
// returns once it ended. An alert the work asks for is shown by the event thread while the work
// waits for its answer; everything else the work touches must be safe off the event thread
// (the drawing and file layers are: their state is per thread).
//
// Without a Qt application, or called from a thread that is not the event thread, the work runs
// in place.

#include <functional>

namespace vorn {

// Whether the caller runs on the event loop's thread; true without a Qt application.
bool onEventThread();
// True on the thread of a work that runOffEventThread started.
bool inWorkOffEventThread();
// Runs the work as above; an exception it throws is thrown again here.
void runOffEventThread(const std::function<void()>& work);
// Runs `call` on the event thread and waits for it; in place when already there. Only for the
// work of runOffEventThread, whose event thread is known to be handling events.
void runOnEventThread(const std::function<void()>& call);

} // namespace vorn
