#pragma once
// A small file of the school data (an order, a log) read whole. Anything but a regular file in
// its place (a folder, a device) is a failure, never an exception.

#include <filesystem>
#include <string>

enum class WholeFileRead { read, missing, failed };

WholeFileRead readWholeFile(const std::filesystem::path& file, std::string* content);
