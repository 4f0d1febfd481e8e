#pragma once
// Programs started without waiting for them (a companion, the spooler): the start returns at
// once and no thread waits. The event loop learns that a program ended (a Linux process file
// descriptor becomes readable), reaps it and tells whoever started it how it ended. Without an
// event loop, or before it runs, reapEndedPrograms does the same when called.

#include "platform/devices/ProgramRunner.h"

#include <functional>
#include <string>
#include <vector>

namespace vorn {

// The program's exit status, -1 when it did not end by itself.
using tProgramEnded = std::function<void(int exitStatus)>;

// Starts argv (argv[0] the program's path); `ended` is called on the event thread once it has
// ended. What the start gave: the pid, or the error that kept it from starting.
tStartedProgram startProgramWithoutWaiting(const std::vector<std::string>& argv, tProgramEnded ended);

// Reaps the started programs that have ended, calling their `ended`; the number still running.
std::size_t reapEndedPrograms();

} // namespace vorn
