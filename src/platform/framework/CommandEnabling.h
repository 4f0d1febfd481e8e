#pragma once
// Which menu commands are enabled, as the last menu set-up left them. A set-up pass starts with
// every command disabled and the target chain's DoSetupMenus enables the ones that apply; the
// menu bar (later) and a menu choice read the result. Event thread only.

#include "platform/framework/EventHandler.h"

void Enable(CommandNumber command, bool enable);
// Enable and set the item's check mark.
void EnableCheck(CommandNumber command, bool enable, bool check);

bool IsCommandEnabled(CommandNumber command);
bool IsCommandChecked(CommandNumber command);

// Disables every command and clears every check mark; the start of a set-up pass.
void DisableAllCommands();
