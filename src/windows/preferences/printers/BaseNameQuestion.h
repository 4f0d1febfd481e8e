#pragma once
// The question before a print to file that names its files by a base name (window 1291): the
// base name shown in 'text', taken on OK; any other button keeps the old one and stops the
// print. The station's wiring installs it as the question of promptForBaseName.

#include "platform/framework/Views.h"
#include "platform/toolbox/PascalString.h"

#include <memory>

inline constexpr short kBaseNameWindowViewID = 1291;

// The window showing `baseName`, hidden; null when it cannot be made.
std::unique_ptr<TWindow> NewBaseNameWindow(const Str31& baseName);
// The name the window's field holds, cut to 31 characters.
Str31 TakeBaseName(TWindow& window);

// Poses the window on `baseName`: true with the name typed when closed with OK.
bool askPrintToFileBaseName(Str31& baseName);
