/*
 * Reads the argument words from left to right into one tVornXArguments and stops at the first word
 * it does not understand. What was read before the mistake stays in the result, so a caller has to
 * look at error before it uses the rest. Relative paths are made absolute against the working
 * directory at the time of the call.
 */
#include "app/VornXArguments.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>

namespace {

// "1199,1305": positive command numbers separated by commas; none when anything else is there.
std::optional<std::vector<long>> commandNumbers(std::string_view list) {
    std::vector<long> numbers;
    while (true) {
        // Without a further comma, substr takes the whole rest, and the loop ends after that item.
        const size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        long number = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), number);
        // The number has to fill the whole item: "12x" stops at the x, "+5" and " 5" do not start
        // with a digit, and a value too large for long gives an error. "1199,,1305" and a trailing
        // comma leave an empty item. One bad item discards the numbers before it too.
        if (item.empty() || error != std::errc() || end != item.data() + item.size() || number <= 0)
            return std::nullopt;
        numbers.push_back(number);
        if (comma == std::string_view::npos)
            return numbers;
        list.remove_prefix(comma + 1);
    }
}

} // namespace

tVornXArguments parseVornXArguments(const std::vector<std::string>& arguments) {
    tVornXArguments parsed;
    for (size_t i = 0; i < arguments.size() && parsed.error.empty(); ++i) {
        const std::string& argument = arguments[i];
        const bool takesValue =
            argument == "--data-folder" || argument == "--import-settings" || argument == "--choose";
        // This check lets the branches below step to the next word with ++i. The value is taken as
        // it stands, even when it begins with "--".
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
        else if (argument == "--choose") {
            const std::optional<std::vector<long>> commands = commandNumbers(arguments[++i]);
            // A repeated --choose adds to the list: "--choose 5 --choose 7,9" gives 5, 7, 9.
            if (commands)
                parsed.commandsToChoose.insert(parsed.commandsToChoose.end(), commands->begin(), commands->end());
            else
                parsed.error = "--choose takes command numbers separated by commas, not \"" + arguments[i] + "\"";
        } else if (argument.rfind("--", 0) == 0)
            parsed.error = "unknown argument \"" + argument + "\"";
        else
            parsed.filesToOpen.push_back(std::filesystem::absolute(argument));
    }
    return parsed;
}
