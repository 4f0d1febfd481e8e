#pragma once
// The spooler's factory values of the print-server record it shares with the photo station: the
// same record and factory function, with two words the spooler reads its own way.

#include "preferences/printers/SpoolFolderSettings.h"

// The shared factory values, then the word at 30 (in the spooler: give the event loop turns
// while a job is worked) 1 and the word at 222 0. False for null.
bool setMySpoolerPrintServerPrefToFactoryDefaults(tPrintServerPrefs* record);
