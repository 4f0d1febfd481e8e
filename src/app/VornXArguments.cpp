#include "app/VornXArguments.h"

#include <filesystem>

tVornXArguments parseVornXArguments(const std::vector<std::string>& arguments) {
    tVornXArguments parsed;
    for (size_t i = 0; i < arguments.size() && parsed.error.empty(); ++i) {
        const std::string& argument = arguments[i];
        const bool takesValue = argument == "--data-folder" || argument == "--import-settings";
        if (takesValue && (i + 1 >= arguments.size() || arguments[i + 1].empty())) {
            parsed.error = argument + " needs a value";
            break;
        }
        if (argument == "--headless")
            parsed.headless = true;
        else if (argument == "--help")
            parsed.showHelp = true;
        else if (argument == "--data-folder")
            parsed.startup.dataFolder = std::filesystem::absolute(arguments[++i]);
        else if (argument == "--import-settings")
            parsed.startup.importSettings = std::filesystem::absolute(arguments[++i]);
        else if (argument.rfind("--", 0) == 0)
            parsed.error = "unknown argument \"" + argument + "\"";
        else
            parsed.filesToOpen.push_back(std::filesystem::absolute(argument));
    }
    return parsed;
}
