#pragma once
// The printer script that may run after each successful system print. It is run only from the
// installed program folder (InstalledProgramFolder.h), never from a folder the operator's files
// go to, with an argument vector and a line in the log saying what ran and how it ended.

#include "platform/toolbox/MacTypes.h"

#include <filesystem>

inline constexpr const char* kPrinterScriptName = "toggleChooserScript";

std::filesystem::path printerScriptPath();

// Runs the script when the OS-printing settings ask for it, and waits for it. noErr when it is
// not asked for or ran with status 0; fnfErr when there is no script, permErr when it may not
// be run, ioErr when it failed (each logged).
OSErr runPrinterScriptAfterSystemPrint();
