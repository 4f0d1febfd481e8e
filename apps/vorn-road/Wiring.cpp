#include "Wiring.h"

#include "app/ProgramFonts.h"
#include "preferences/printers/SpoolerStart.h"

CRoadWiring::CRoadWiring(int& argc, char** argv) : fCoreApplication(installProgramFonts(argc, argv)) {
    fInstallations.Install(gSpoolerStarter, [](const std::vector<std::string>&) { return true; });
}
