#include "spooler/app/ProcessorWiring.h"

#include "imaging/ImageFileSettings.h"
#include "platform/graphics/Drawing.h"
#include "printing/counts/PrintCounts.h"
#include "settings/SettingsExchange.h"
#include "sittings/PerImageRecordFiles.h"
#include "spooler/app/SpoolerFolderOpening.h"
#include "spooler/jobs/SpoolerJobReading.h"
#include "spooler/settings/SpoolerPreferenceFiles.h"
#include "utilities/operator/UserMessages.h"

#include <cstdlib>

CProcessorWiring::CProcessorWiring() {
    // The program-wide settings go back as they were when the wiring ends, as the slots do.
    fInstallations.Keep([counting = countingProgram(), records = perImageRecordPolicy(), messages = messagePolicy()] {
        setCountingProgram(counting);
        setPerImageRecordPolicy(records);
        setMessagePolicy(messages);
    });
    setCountingProgram(tCountingProgram::spooler);
    setPerImageRecordPolicy(PerImageRecordPolicy::spooler);
    fInstallations.Install(gSettingsFileIdentity, &kSpoolerSettingsFile);
    // The layers' diagnostics take the message path; nobody answers alerts of a headless spooler:
    // its messages go to the log.
    fInstallations.Install(gDiagnosticSink, takeDiagnostic);
    setMessagePolicy(MessagePolicy::unattended);
    // A job's images honour their embedded profiles as the job's ColorSync record says.
    fInstallations.Install(gEmbeddedProfileSwitchSource, jobAppliesEmbeddedProfiles);
    // The window's path menu shows a spool folder in the desktop's file manager.
    fInstallations.Install(gSpoolerFolderOpener, &openFolderWithDesktop);
    // Layout text is measured with the real fonts; without a display they come offscreen.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The font system starts with the first text measured: a pass over an empty spool folder
    // needs none.
    fInstallations.Install(gTextMeasurer, platformTextMeasurerOnFirstUse());
}
