/*
 * Runs the photo station once from its command line. Arguments are parsed first, so a bad one or a
 * help request ends the program before anything is installed; after Run() the start-up result
 * decides what goes to stderr.
 */
#include "wiring/VornXWiring.h"

#include "app/QuitSignals.h"
#include "app/ScriptCommands.h"
#include "app/VornXApplication.h"
#include "app/VornXArguments.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const tVornXArguments arguments = parseVornXArguments(std::vector<std::string>(argv + 1, argv + argc));
    // The error is tested before help: if both are set, the program ends with 2, not 0.
    if (!arguments.error.empty()) {
        std::fprintf(stderr, "vorn-x: %s\n%s", arguments.error.c_str(), kVornXUsage);
        return 2;
    }
    if (arguments.showHelp) {
        std::printf("%s", kVornXUsage);
        return 0;
    }
    // Locals are destroyed in reverse order: the script server, which was given
    // application.Commands(), goes before the application, and the wiring goes last.
    const CVornXWiring wiring(argc, argv, !arguments.headless);
    TVornXApplication application(arguments.startup);
    application.OpenAfterStart(arguments.filesToOpen);
    application.ChooseAfterStart(arguments.commandsToChoose);
    const CQuitOnSignals quitOnSignals;
    // The companion programs' script commands arrive at the station's socket.
    const CScriptCommandServer scriptCommands(application.Commands());
    application.Run();
    // The station reports through its message path, which headless is the log: say it here too.
    switch (application.StartupResult()) {
    case tStartupResult::anotherCopyRunning:
    case tStartupResult::dataFolderUnusable:
        std::fprintf(stderr, "vorn-x: %s\n", application.Station().Refusal().c_str());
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
