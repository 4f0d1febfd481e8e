#pragma once
// The user's own folders: the home, the XDG base folders for settings and data, and the user
// folders as the desktop names them, kept in "$XDG_CONFIG_HOME/user-dirs.dirs" as shell lines
// such as XDG_DESKTOP_DIR="$HOME/Schreibtisch". A home in another language names its desktop
// there, and a home that never had one has no ~/Desktop at all.

#include <filesystem>
#include <string_view>

// $HOME, else the home the password entry names. Empty when neither names one.
std::filesystem::path homeFolder();

// Where settings go: $XDG_CONFIG_HOME, else ~/.config (the base-directory rules ignore a relative
// value). Empty without a home.
std::filesystem::path configHomeFolder();

// Where data goes: $XDG_DATA_HOME, else ~/.local/share, by the same rule.
std::filesystem::path dataHomeFolder();

// The folder one entry of a user-dirs file's text names ("XDG_DESKTOP_DIR"): "$HOME/…" under
// `home`, or an absolute path; the last well-formed line of the key counts. Empty when the key is missing or
// its value is neither.
std::filesystem::path userDirsEntry(std::string_view text, std::string_view key, const std::filesystem::path& home);

// The user's desktop folder: the user-dirs file's XDG_DESKTOP_DIR, else ~/Desktop. It may not
// exist yet. Empty without a home.
std::filesystem::path userDesktopFolder();
