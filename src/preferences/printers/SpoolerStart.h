#pragma once
// Starting Vorn-Processor when no spooler serves the spool folder. It is started only from the
// installed program folder, with an argument vector; whether one already serves the folder is
// the spool folder's lock (SpoolerLock.h), never a search for process names.

#include "platform/toolbox/Installed.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

inline constexpr const char* kSpoolerProgramName = "vorn-processor";

// The spooler beside the photo station, or in the build tree (installedProgramPath()).
std::filesystem::path spoolerProgramPath();

// Starts the program of the argument vector without waiting for it; false when it could not be
// started. The default starts it with no thread waiting: the event loop reaps it and logs how it
// ended. It answers true without starting another while the one it started still runs (it may
// not have taken the spool folder's lock yet). The road driver installs its own, as do tests.
using tSpoolerStarter = std::function<bool(const std::vector<std::string>& argv)>;
extern vorn::Installed<tSpoolerStarter> gSpoolerStarter;

// What the station on a display adds to the spooler's arguments as it starts it: where the
// spooler's window may not stand (its controls and questions). None headless. A spooler started
// without the operator asking for it (`onlyIfAutomatic`) is also told to open behind the station's
// windows where it has no room clear of those.
using tSpoolerPlaceArguments = std::function<std::vector<std::string>()>;
extern vorn::Installed<tSpoolerPlaceArguments> gSpoolerPlaceArguments;

// Starts the spooler unless one serves the spool folder. With `onlyIfAutomatic` nothing is
// done while the settings' automatic start is off. A failure shows "Could not Start Spooler App
// because an Error occurred" with three spaces and the code (fnfErr: no installed spooler,
// permErr: it may not be run, ioErr: it could not be started).
void LaunchSpoolerApp(bool onlyIfAutomatic);
