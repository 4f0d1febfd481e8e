#pragma once
// Handing an address or a file to the desktop, which opens it with the program the user chose
// for it (a browser for a web page, a reader for the manual). How it is opened is installed: the
// windowed program installs the desktop's own handler, tests record what was asked; headless
// nothing opens.

#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Answers whether the desktop took the address.
using UrlOpener = std::function<bool(const std::string& address)>;
extern vorn::Installed<UrlOpener> gUrlOpener;

// Opens the address in the desktop's browser; an empty address does nothing. When no browser
// takes it (none installed, or headless) the operator is told, with the address.
void GotoURL(const std::string& address);

// Has the desktop open each file: paramErr for no file, ioErr when the desktop refused one
// (the files after it are not asked), else noErr.
OSErr FinderLaunch(const std::vector<std::filesystem::path>& files);
