#include "spooler/app/ProcessorWiring.h"

#include "platform/graphics/Drawing.h"
#include "printing/counts/PrintCounts.h"
#include "sittings/PerImageRecordFiles.h"
#include "utilities/UserMessages.h"

#include <cstdlib>

CProcessorWiring::CProcessorWiring() {
    setCountingProgram(tCountingProgram::spooler);
    setPerImageRecordPolicy(PerImageRecordPolicy::spooler);
    // Nobody answers alerts of a headless spooler: its messages go to the log.
    setMessagePolicy(MessagePolicy::unattended);
    // Layout text is measured with the real fonts; without a display they come offscreen.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    installPlatformTextMeasurer();
}
