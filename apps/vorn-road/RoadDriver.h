#pragma once
// The road from capture to print, driven as an operator drives it and through the calls the
// windows will make: the headless photo station starts on a demo data folder with the demo's
// settings imported, the samples arrive in the hot folder as from a camera, the idle pass takes
// them into the sitting, the operator marks them and prints a canvas, and Vorn-Processor prints
// the jobs into the print-to-file folder.

#include "demo/DemoDataFolder.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <string>
#include <vector>

struct tRoadOptions {
    std::filesystem::path demoFolder;
    SInt16 canvasNumber = 1;
    // The spooler program; empty: beside this program (or in the build tree beside it).
    std::filesystem::path spoolerProgram;
    // How long the captures may take to reach the sitting.
    int captureTimeoutSeconds = 60;
};

struct tRoadResult {
    bool ok = false;
    std::string failure;                      // what stopped the road
    long captures = 0;                        // this run's captures that entered the sitting
    std::vector<std::filesystem::path> pages; // the pages this run printed, by name
    std::filesystem::path pagesFolder;
};

// The demo folder used without --demo-folder: "demo" in the run-data folder.
std::filesystem::path defaultDemoFolder();

// Keeps the programs' settings and run data in the demo folder (as the road does) and makes what
// the folder lacks: the folder the windowed photo station and the spooler are started on.
tDemoPrepareResult prepareDemoForPrograms(const std::filesystem::path& demoFolder);

// Runs the whole road with the road's wiring installed (Wiring.h); the demo folder is prepared
// first (only what is missing is made).
tRoadResult runRoad(const tRoadOptions& options);
