/*
 * Builds the application object first, then the station's wiring, and last the road's own
 * installations, which are destroyed first.
 */
#include "Wiring.h"

#include "app/ProgramFonts.h"
#include "platform/graphics/Drawing.h"
#include "preferences/printers/SpoolerStart.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/UserMessages.h"

CRoadWiring::CRoadWiring(int& argc, char** argv) : fCoreApplication(startProgramFonts(argc, argv)) {
    // Without a platform measurer nothing is installed here, and gTextMeasurer keeps what it had.
    if (const MTextMeasurer* measurer = platformTextMeasurer())
        fInstallations.Install(gTextMeasurer, measurer);
    fInstallations.Install(gAlertPresenter, &THeadlessAlerts::shared());
    fInstallations.Install(gDiagnosticSink, takeDiagnostic);
    fInstallations.Install(gSpoolerStarter, [](const std::vector<std::string>&) { return true; });
}
