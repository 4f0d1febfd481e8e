#pragma once
// The folder that plays the part of the folder holding the application: the log files and the
// photo station's folder tree (FolderTree.h) lie in it. And the program's name in log lines.

#include <filesystem>
#include <string>

// $VORN_HOME when set, else $XDG_DATA_HOME/vorn, else ~/.local/share/vorn, or the folder set
// with setApplicationFolder. Created (with its parents) when missing.
std::filesystem::path applicationFolder();
// Points the application folder elsewhere (tests); an empty path goes back to the environment.
void setApplicationFolder(const std::filesystem::path& folder);

// The program's file name as log lines show it ("vorn-x", "vorn-processor"); each program's
// main sets it, and until then it is the file name of the running executable.
std::string programFileName();
void setProgramFileName(const std::string& name);
// The full path of the running executable.
std::filesystem::path programPath();
