#pragma once
// The user's own folders as the desktop names them: the XDG user folders, kept in
// "$XDG_CONFIG_HOME/user-dirs.dirs" (~/.config when that is unset or relative) as shell lines
// such as XDG_DESKTOP_DIR="$HOME/Schreibtisch". A home in another language names its desktop
// there, and a home that never had one has no ~/Desktop at all.

#include <filesystem>
#include <string_view>

// The folder one entry of a user-dirs file's text names ("XDG_DESKTOP_DIR"): "$HOME/…" under
// `home`, or an absolute path; the last well-formed line of the key counts. Empty when the key is missing or
// its value is neither.
std::filesystem::path userDirsEntry(std::string_view text, std::string_view key, const std::filesystem::path& home);

// The user's desktop folder: the user-dirs file's XDG_DESKTOP_DIR, else ~/Desktop. It may not
// exist yet. Empty without a home.
std::filesystem::path userDesktopFolder();
