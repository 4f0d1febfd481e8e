#include "platform/toolbox/Version.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "preferences/printers/SpoolerLock.h"
#include "spooler/settings/SpoolerSettingsStore.h"
#include "utilities/PlatformStartup.h"
#include "utilities/UserMessages.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

int main() {
    startPlatform("vorn-processor");
    setMessagePolicy(MessagePolicy::spooler);
    startSpoolerSettings();

    // One spooler per spool folder: the lock is the spool folder's, held until the process ends.
    // A spool folder that is not set or not found yet is resolved or made by the start-up of the
    // application object, which takes the lock then.
    CSpoolerLock spoolFolderLock;
    if (const std::optional<std::filesystem::path> spoolFolder = spoolFolderPath()) {
        if (!spoolFolderLock.take(*spoolFolder)) {
            if (isSpoolerServing(*spoolFolder)) {
                DisplayNormalMessage("Another version of Vorn-Processor is already running\u2026");
                return 1;
            }
            const std::string text = "The spool folder \"" + spoolFolder->string() +
                                     "\" could not be reserved for this spooler: check that it may be written to.";
            DisplayNormalMessage(text.c_str());
        }
    }

    std::printf("Vorn-Processor %s\nThe print spooler is not built yet: only its libraries and their tests exist.\n",
                vornVersionString());
    return 0;
}
