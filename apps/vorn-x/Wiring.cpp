#include "Wiring.h"

#include "app/ProgramFonts.h"
#include "utilities/UserMessages.h"

CVornXWiring::CVornXWiring(int& argc, char** argv) : fCoreApplication(installProgramFonts(argc, argv)) {
    // Nobody answers the message alert of a station without windows: messages go to the log.
    setMessagePolicy(MessagePolicy::unattended);
}
