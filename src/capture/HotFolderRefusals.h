#pragma once
// What the hot folder says of a file it does not take, so that the operator looks for the right
// fault: a picture cut off in its transfer, a picture of a kind the station does not read (named,
// "a GIF picture"), or a file that is no picture it can read.

#include <filesystem>
#include <string>

// The message for the file, which the hot folder refused; reads the file's first bytes.
std::string hotFolderRefusal(const std::filesystem::path& file);
