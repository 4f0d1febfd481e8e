#include "app/QuitSignals.h"
#include "app/VornXApplication.h"
#include "app/VornXArguments.h"
#include "platform/graphics/Drawing.h"
#include "platform/toolbox/Version.h"
#include "utilities/UserMessages.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const tVornXArguments arguments = parseVornXArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!arguments.error.empty()) {
        std::fprintf(stderr, "vorn-x: %s\n%s", arguments.error.c_str(), kVornXUsage);
        return 2;
    }
    if (arguments.showHelp) {
        std::printf("%s", kVornXUsage);
        return 0;
    }
    if (!arguments.headless) {
        std::printf("Vorn-X %s\nThe photo station's windows are not built yet: run it with --headless.\n",
                    vornVersionString());
        return 0;
    }
    // Layout text is measured with the real fonts; without a display they come offscreen.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The font system brings the program's Qt application object with it; without fonts a
    // core one serves the event loop.
    std::unique_ptr<QCoreApplication> coreApplication;
    if (!installPlatformTextMeasurer() && !QCoreApplication::instance())
        coreApplication = std::make_unique<QCoreApplication>(argc, argv);

    // Nobody answers the message alert of a station without windows: messages go to the log.
    setMessagePolicy(MessagePolicy::unattended);
    TVornXApplication application(arguments.startup);
    const CQuitOnSignals quitOnSignals;
    application.Run();
    // The station reports through its message path, which headless is the log: say it here too.
    switch (application.StartupResult()) {
    case tStartupResult::anotherCopyRunning:
        std::fprintf(stderr, "vorn-x: %s\n", kAnotherCopyRunningMessage);
        break;
    case tStartupResult::importFailed:
        std::fprintf(stderr, "vorn-x: the settings file %s could not be imported\n",
                     arguments.startup.importSettings.c_str());
        break;
    case tStartupResult::started:
        break;
    }
    return application.ExitStatus();
}
