#pragma once
// Where the local sockets of the photo station and its companion programs live: a folder of
// this user's alone in the runtime folder ($XDG_RUNTIME_DIR/vorn, or $VORN_RUNTIME_DIR/vorn for
// tests and unusual set-ups; /tmp/vorn-<uid> without either). Each program listens at
// "<program name>.socket" in it.

#include <filesystem>
#include <optional>
#include <string_view>

namespace vorn {

// Made with mode 0700 when missing; nullopt when it cannot be made, or when it is not a folder
// owned by this user that no one else may enter.
std::optional<std::filesystem::path> runtimeFolder();
// The socket of the program in it.
std::optional<std::filesystem::path> programSocketPath(std::string_view programName);

} // namespace vorn
