#pragma once
// Whether the operator can reach what the program handles, read from the sources and resources:
// the command numbers the handlers take (case labels and comparisons in functions that receive a
// command number), the ones something sends (menu items of the menus on a bar, the calls that
// post or perform a command, directly or through a function that passes its parameter on, and
// the functions that name a command for their caller), which commands some menu set-up enables,
// the identifiers a window's DoEvent answers against the views of its resources, the controls a
// resource turns off, and the texts that say an operation is missing.
//
// Each fault is a finding with a key that the lists of internal commands and known gaps name:
//   unposted <n>                     handled, and nothing sends it
//   unhandled <n>                    on a menu, and no handler takes it
//   never-enabled <n>                on a menu, and no set-up ever enables it
//   identifier '<id>' in <class>     the class's DoEvent answers it, and no view of its resources has it
//   missing-view <n>                 a window or view is made from a view resource that does not exist
//   disabled '<id>' in view <n>      off in its resource, and no code names it to turn it on
//   text <file>: <text>              says "Comes with …" or "not available in this version"

#include <filesystem>
#include <map>
#include <string>

struct tFinding {
    std::string key;
    std::string where; // the handler, menu item, view or file behind it
};

// Reads the project below `root` (its src, apps and resources folders).
std::map<std::string, tFinding> readReachabilityFindings(const std::filesystem::path& root);

// The entries of a list file: "<key> | <reason>" a line; blank lines and lines beginning with #
// are skipped. Key → reason; a line without a reason keeps an empty one.
std::map<std::string, std::string> readFindingList(const std::filesystem::path& file);
