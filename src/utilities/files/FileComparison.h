#pragma once
// Whether two files hold the same bytes, read in blocks so that large images need little memory.

#include <filesystem>

// False when either file cannot be opened or read; callers treat "not proven equal" as different.
bool filesHaveSameBytes(const std::filesystem::path& first, const std::filesystem::path& second);
