#pragma once
// A disk of its own for a folder, as an external disk mounted on it: a tmpfs mounted in a mount
// namespace that only the calling process (and the children it starts afterwards) see. Meant for
// a child process just forked: both only make system calls and allocate nothing.

#include <filesystem>

// Puts the calling process into a mount namespace of its own (as root directly, else as root of
// a new user namespace) whose mounts no longer propagate to the parent's. False where this
// process may not, for a test to skip.
bool enterOwnMountNamespace();

// Mounts a small tmpfs on the existing folder; false when it cannot.
bool mountTmpfsOn(const std::filesystem::path& folder);

// A disk that refuses every write on the existing folder: mounted read-only, or one page big and
// filled (no space left on it); false when it cannot be had.
bool mountReadOnlyDiskOn(const char* folder);
bool mountFullDiskOn(const char* folder);
