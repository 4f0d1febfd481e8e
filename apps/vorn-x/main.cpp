#include "platform/toolbox/Version.h"
#include "preferences/PhotoStationSettings.h"
#include "utilities/ApplicationFolder.h"
#include "utilities/PlatformStartup.h"

#include <cstdio>

int main() {
    startPlatform("vorn-x");
    startPhotoStationSettings();
    // The application shell comes with the framework; until then say so rather than pretend.
    std::printf("Vorn-X %s\nThe photo station's application shell is not built yet: only its libraries and their tests "
                "exist.\nRun data folder: %s\n",
                vornVersionString(), applicationFolder().string().c_str());
    return 0;
}
