#pragma once
// What the hot folder says of a file it does not take, so that the operator looks for the right
// fault: a picture cut off in its transfer, a picture of a kind the station does not read (named,
// "a GIF picture"), a file that is no picture it can read, or, in a camera's hot folder, a file
// that is not the camera's.

#include <filesystem>
#include <string>

// The message for the file, which the hot folder refused; reads the file's first bytes.
std::string hotFolderRefusal(const std::filesystem::path& file);
// The message for a file a camera's hot folder refused by its name (UTF-8): it takes only the
// camera's own pictures, whose names begin with "IMG".
std::string cameraHotFolderNameRefusal(const std::string& name);
