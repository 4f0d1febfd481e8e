#pragma once
// The job loop's folders and filing setting, from the spool folder and the print-server settings.

#include "preferences/printers/SpoolFolderSettings.h"
#include "spooler/loop/JobTaskManager.h"

tJobLoopFolders jobLoopFolders(const std::filesystem::path& spoolFolder, const tPrintServerPrefs& prefs,
                               bool forceRescan = false);
