#pragma once
// The photo station's command line: "[--headless] [--data-folder DIR] [--import-settings FILE]
// [--choose COMMAND[,COMMAND…]] [FILE|FOLDER…]", "--help". Without --headless the station opens
// its windows on a display. The files and folders named are opened for review once the station
// has started, as files the desktop opens with the program are. The commands of --choose are then
// chosen one after the other as menu items of the front window (a scripted start, a test from
// outside the program): a dimmed item is not chosen, and the log says what each choice did.

#include "app/PhotoStation.h"

#include <string>
#include <vector>

struct tVornXArguments {
    bool headless = false;
    bool showHelp = false;
    tStartupOptions startup;
    std::vector<std::filesystem::path> filesToOpen;
    std::vector<long> commandsToChoose;
    std::string error; // what was not understood; empty when all was
};

tVornXArguments parseVornXArguments(const std::vector<std::string>& arguments);

inline constexpr const char* kVornXUsage =
    "Usage: vorn-x [--headless] [--data-folder DIR] [--import-settings FILE] [--choose COMMAND[,COMMAND...]] "
    "[FILE|FOLDER...]\n";
