/*
 * Keeps two independent sets of command numbers, enabled and checked, in which absence means off,
 * so emptying both resets every command.
 */
#include "platform/framework/CommandEnabling.h"

#include <set>

namespace {

std::set<CommandNumber> gEnabled;
std::set<CommandNumber> gChecked;

} // namespace

void Enable(CommandNumber command, bool enable) {
    if (enable)
        gEnabled.insert(command);
    else
        gEnabled.erase(command);
}

// Disabling does not clear the mark: enable false with check true leaves a command disabled yet
// still checked.
void EnableCheck(CommandNumber command, bool enable, bool check) {
    Enable(command, enable);
    if (check)
        gChecked.insert(command);
    else
        gChecked.erase(command);
}

bool IsCommandEnabled(CommandNumber command) { return gEnabled.count(command) != 0; }

bool IsCommandChecked(CommandNumber command) { return gChecked.count(command) != 0; }

void DisableAllCommands() {
    gEnabled.clear();
    gChecked.clear();
}
