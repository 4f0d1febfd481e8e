#include "platform/toolbox/Version.h"
#include "utilities/ApplicationFolder.h"
#include "utilities/PlatformStartup.h"
#include "utilities/UserMessages.h"

#include <cstdio>

int main() {
    startPlatform("vorn-processor");
    setMessagePolicy(MessagePolicy::spooler);
    std::printf("Vorn-Processor %s\nThe print spooler is not built yet: only its libraries and their tests exist.\n",
                vornVersionString());
    return 0;
}
