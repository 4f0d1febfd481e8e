#include "RoadDriver.h"

#include "app/CommandDispatch.h"
#include "app/VornXApplication.h"
#include "demo/DemoDataFolder.h"
#include "platform/devices/ProgramRunner.h"
#include "preferences/printers/InstalledProgramFolder.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "preferences/printers/SpoolerStart.h"
#include "printing/request/GeneralPrintHandler.h"
#include "printing/request/SittingMarks.h"
#include "settings/CanvasModel.h"
#include "settings/PrinterTypes.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/program/ApplicationFolder.h"

#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr short kQuitAlertID = 1000;
constexpr short kQuitAlertQuit = 2;
constexpr short kKeepHotFolderAlertID = 1054;
constexpr short kClearHotFolder = 2;

// The demo keeps the settings of both programs and the spooler's run data in its own folder,
// so following the road never changes the operator's own station.
void keepEverythingInDemoFolder(const fs::path& demo) {
    setenv("XDG_CONFIG_HOME", (demo / ".config").c_str(), 1);
    setenv("VORN_HOME", demo.c_str(), 1);
}

} // namespace

tDemoPrepareResult prepareDemoForPrograms(const fs::path& demoFolder) {
    keepEverythingInDemoFolder(demoFolder);
    return prepareDemoDataFolder(demoFolder);
}

namespace {

std::set<fs::path> visibleFilesIn(const fs::path& folder) {
    std::set<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with("."))
            files.insert(entry.path());
    return files;
}

// Runs the station's events and idle passes until `done`, or the time is up.
template <typename Done> bool runStationUntil(TApplication& station, Done done, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (station.IsClosed() || std::chrono::steady_clock::now() > end)
            return false;
        station.RunUntilIdle();
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

fs::path findSpooler(const tRoadOptions& options) {
    if (!options.spoolerProgram.empty())
        return options.spoolerProgram;
    const fs::path found = installedProgramPath(kSpoolerProgramName);
    return fs::exists(found) ? found : fs::path();
}

// The print the review window makes of the current canvas: canvas number n of the current
// printer, through a print request that spools its jobs.
short printCanvas(SInt16 canvasNumber) {
    const SInt16 printerType = getMyPrinterType();
    tNewCanvasSizesVersion14 canvas;
    if (!GetCurrentCanvas(printerType, canvasNumber) || !GetCanvas(printerType, canvasNumber, &canvas))
        return kPrintFailed;
    TGeneralPrintHandler request;
    request.PrintWhat(cPrint_Canvas, true, false);
    request.SetCanvasToPrint(&canvas, printerType);
    return request.Print();
}

std::string imageNameAt(const TVORNFileHandler& sitting, long position) {
    return std::string(sitting.GetImage(position)->GetFileSpec().name.text());
}

std::set<std::string> imageNamesOf(const TVORNFileHandler& sitting) {
    std::set<std::string> names;
    for (long position = 1; position <= sitting.GetNumberOfFiles(); ++position)
        names.insert(imageNameAt(sitting, position));
    return names;
}

// The sitting's images but the earlier ones, in list order.
std::vector<FSSpec> capturesOf(const TVORNFileHandler& sitting, const std::set<std::string>& earlier) {
    std::vector<FSSpec> captures;
    for (long position = 1; position <= sitting.GetNumberOfFiles(); ++position)
        if (!earlier.count(imageNameAt(sitting, position)))
            captures.push_back(sitting.GetImage(position)->GetFileSpec());
    return captures;
}

class CRoad {
public:
    explicit CRoad(const tRoadOptions& options) : fOptions(options) {}
    tRoadResult Run();

private:
    bool fail(const std::string& why) {
        fResult.failure = why;
        return false;
    }
    bool captureAndPrint(const tDemoDataFolder& demo, const fs::path& spooler);
    bool printJobs(const fs::path& spooler, const fs::path& spoolFolder);

    const tRoadOptions& fOptions;
    tRoadResult fResult;
};

tRoadResult CRoad::Run() {
    const tDemoPrepareResult prepared = prepareDemoForPrograms(fOptions.demoFolder);
    if (prepared.error != noErr) {
        fResult.failure = "the demo folder could not be prepared: " + prepared.failure;
        return fResult;
    }
    const tDemoDataFolder& demo = prepared.places;
    fResult.pagesFolder = demo.printedPages;
    const std::set<fs::path> pagesBefore = visibleFilesIn(demo.printedPages);
    const fs::path spooler = findSpooler(fOptions);
    if (spooler.empty()) {
        fResult.failure = "vorn-processor is not at " + installedProgramPlacesInWords(kSpoolerProgramName);
        return fResult;
    }
    // The station runs its spooler only from the folder of the installed programs.
    setenv("VORN_PROGRAM_DIR", spooler.parent_path().c_str(), 1);

    // The station asks for its spooler after each job; the road's wiring starts none, since the
    // road serves the spool folder itself when the print is over.
    if (!captureAndPrint(demo, spooler))
        return fResult;

    for (const fs::path& page : visibleFilesIn(demo.printedPages))
        if (!pagesBefore.count(page))
            fResult.pages.push_back(page);
    if (fResult.pages.empty())
        fResult.failure = "the spooler printed no page into " + demo.printedPages.string();
    fResult.ok = fResult.failure.empty();
    return fResult;
}

bool CRoad::captureAndPrint(const tDemoDataFolder& demo, const fs::path& spooler) {
    tStartupOptions startup;
    startup.dataFolder = demo.folder;
    startup.importSettings = demo.settingsFile;
    TVornXApplication station(startup);
    station.HandleEvent([&] { station.DoInitialState(); });
    if (station.StartupResult() == tStartupResult::anotherCopyRunning)
        return fail("another photo station runs on " + demo.folder.string());
    if (station.StartupResult() == tStartupResult::dataFolderUnusable)
        return fail(station.Station().Refusal());
    if (station.StartupResult() != tStartupResult::started)
        return fail("the settings " + demo.settingsFile.string() + " could not be imported");
    // The first commands: main window, input handler, and the sitting on the hot folder.
    station.RunUntilIdle();
    TVORNFileHandler* sitting = getCurrentInputHandler();
    if (!sitting || !sitting->IsStartSitting())
        return fail("the station started no sitting on the hot folder (see VornFenlarkLog.txt)");

    // A sitting of the same day goes on in its folder: what it holds already is not this run's.
    const std::set<std::string> earlier = imageNamesOf(*sitting);
    const size_t samples = visibleFilesIn(demo.samples).size();
    if (OSErr fed = feedHotFolder(demo.samples, demo.hotFolder); fed != noErr)
        return fail("the samples could not be put into the hot folder (error " + std::to_string(fed) + ")");
    const bool captured = runStationUntil(
        station, [&] { return sitting->GetNumberOfFiles() >= long(earlier.size() + samples); },
        std::chrono::seconds(fOptions.captureTimeoutSeconds));
    fResult.captures = sitting->GetNumberOfFiles() - long(earlier.size());
    if (!captured)
        return fail("only " + std::to_string(fResult.captures) + " of " + std::to_string(samples) +
                    " captures reached the sitting");

    // The operator marks this run's captures and prints the canvas once: it takes the marked
    // images over as many pages as they need.
    const std::vector<FSSpec> captures = capturesOf(*sitting, earlier);
    short printResult = kPrintFailed;
    station.HandleEvent([&] {
        markImagesExactly(*sitting, captures);
        printResult = printCanvas(fOptions.canvasNumber);
    });
    if (printResult != kPrintDone)
        return fail("canvas " + std::to_string(fOptions.canvasNumber) + " was not printed (result " +
                    std::to_string(printResult) + ")");
    const std::optional<fs::path> spoolFolder = spoolFolderPath();

    // The sitting ends, and the operator answers its question to clear the hot folder: the files
    // whose copies are safe in the sitting go, so that the next run's samples arrive as new
    // captures. Then the station quits.
    THeadlessAlerts::shared().queueAnswer(kKeepHotFolderAlertID, kClearHotFolder);
    station.HandleEvent([&] { station.DoMenuCommand(cReturnToMain); });
    THeadlessAlerts::shared().queueAnswer(kQuitAlertID, kQuitAlertQuit);
    station.HandleEvent([&] { station.DoMenuCommand(cQuit); });
    station.RunUntilIdle();
    if (!station.IsClosed())
        return fail("the station did not quit");
    if (!spoolFolder)
        return fail("the station has no spool folder");
    return printJobs(spooler, *spoolFolder);
}

bool CRoad::printJobs(const fs::path& spooler, const fs::path& spoolFolder) {
    // The spooler saves plain print to file into the print-to-file folder of its own settings:
    // the default one its start-up makes beside its run data, the demo folder.
    const vorn::tProgramResult run =
        vorn::runProgram({spooler.string(), "--headless", "--once", "--spool-folder", spoolFolder.string()});
    if (!run.started)
        return fail("vorn-processor could not be started: " + run.errorOutput);
    if (run.exitStatus != 0)
        return fail("vorn-processor ended with status " + std::to_string(run.exitStatus) + ": " + run.errorOutput);
    return true;
}

} // namespace

fs::path defaultDemoFolder() { return applicationFolder() / "demo"; }

tRoadResult runRoad(const tRoadOptions& options) { return CRoad(options).Run(); }
